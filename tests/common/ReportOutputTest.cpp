// The painted outputs: fonts, the painter on an image, the PDF file, the preview window.
#include "common/ReportFonts.h"
#include "common/ReportPainter.h"
#include "common/ReportPdf.h"
#include "common/ui/CaptionWidth.h"
#include "common/ui/ReportDestinationDialog.h"
#include "common/ui/PreviewWait.h"
#include "common/ui/ReportPreview.h"
#include "common/ui/ReportServiceUi.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvi;

namespace {

ReportDocument pagesOfText(int pages) {
    ReportRecorder rec;
    for (int i = 0; i < pages; ++i) {
        rec.newPage();
        rec.setAttributes(ReportTextAttributes::font("Calibri", 9));
        rec.drawText("Hoja " + std::to_string(i + 1), {0, 0, 200, 15}, ReportAlign::Left);
        rec.drawRect({0, 20, 729, 60});
        rec.endPage();
    }
    rec.endDocument();
    return rec.document();
}

// The page count of a PDF written by Qt, from its page tree.
int pdfPageCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

}  // namespace

// Each font the reports name is drawn with a face of the same widths, loaded from its file
// whatever the machine's own font settings say.
TEST(ReportFontsTest, ReportFaceNamesAreDrawnWithFacesOfTheSameWidths) {
    struct Case {
        const char* name;
        const char* family;
        const char* boldFamily;
    } cases[] = {{"Calibri", "Carlito", "Carlito"},
                 {"calibri", "Carlito", "Carlito"},
                 {"", "Carlito", "Carlito"},
                 {"Tahoma", "Tahoma", "Liberation Sans"},  // Wine's bold Tahoma prints thin
                 {"taho", "Liberation Sans", "Liberation Sans"},
                 {"Arial", "Liberation Sans", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif", "Liberation Serif"},
                 {"Courier New", "Liberation Mono", "Liberation Mono"}};
    for (const auto& c : cases) {
        for (bool bold : {false, true}) {
            const QString family = QString::fromLatin1(bold ? c.boldFamily : c.family);
            EXPECT_EQ(ReportFamily(c.name, bold), family) << c.name;
            const QFontInfo drawn(ReportQFont(ReportTextAttributes::font(c.name, 12, bold), 1.0));
            EXPECT_EQ(drawn.family(), family) << c.name << " bold " << bold;
            EXPECT_EQ(drawn.bold(), bold) << c.name;
        }
    }
    EXPECT_EQ(ReportFamily("Verdana"), QStringLiteral("Verdana"));  // no stand-in: as named
}

// Widths in report units at the size the report names: 12 points are 16 units high, and a
// digit of Calibri is 0.507 of that.
TEST(ReportFontsTest, MeasuresTextsInReportUnits) {
    const ReportTextAttributes calibri12 = ReportTextAttributes::font("Calibri", 12);
    EXPECT_NEAR(ReportTextWidth(calibri12, "0"), 16 * 1038.0 / 2048, 0.01);
    EXPECT_NEAR(ReportTextWidth(calibri12, "2024"), 4 * ReportTextWidth(calibri12, "0"), 0.01);
    EXPECT_NEAR(ReportTextWidth(ReportTextAttributes::font("Calibri", 6), "2024"),
                ReportTextWidth(calibri12, "2024") / 2, 0.05);
    EXPECT_EQ(ReportTextWidth(calibri12, ""), 0.0);
}

TEST(ReportPainterTest, DrawsInReportUnitsInsideTheMargin) {
    ReportRecorder rec;
    rec.newPage();
    rec.drawRect({0, 0, 48, 48}, 0, {}, true, {255, 0, 0});
    rec.endDocument();
    const ReportDocument& doc = rec.document();

    // A 192 dpi image: two pixels per report unit, margin 16 units = 32 pixels.
    QImage image(1600, 2300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportPainter().paintPage(painter, doc, 0, 192.0);
    painter.end();
    EXPECT_EQ(image.pixelColor(32 + 48, 32 + 48), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));        // margin stays blank
    EXPECT_EQ(image.pixelColor(32 + 100, 32 + 48), QColor(Qt::white));  // past the box's right edge
}


// Each text is painted in the colour and size it was recorded with: the red text, the blue one
// after it, and a red one fitted smaller into a narrow box, which keeps the red of the text
// before it and ends inside its box.
TEST(ReportPainterTest, PaintsEachTextWithItsOwnAttributes) {
    const ReportTextAttributes red = ReportTextAttributes::font("Calibri", 20, true, {255, 0, 0});
    ReportRecorder rec;
    rec.setAttributes(red);
    rec.drawText("MMMM", {0, 0, 200, 30}, ReportAlign::Left);
    rec.setAttributes(ReportTextAttributes::font("Calibri", 20, true, {0, 0, 255}));
    rec.drawText("MMMM", {0, 40, 200, 70}, ReportAlign::Left);
    rec.setAttributes(red);
    rec.drawFittedText("MMMM", {0, 80, 30, 110}, ReportAlign::Left);
    rec.endDocument();
    const ReportDocument& doc = rec.document();

    QImage image(900, 400, QImage::Format_RGB32);  // 96 dpi: a pixel per report unit
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportPainter().paintPage(painter, doc, 0, 96.0);
    painter.end();
    // The colours painted between two rows, and the rightmost column painted there.
    struct Painted {
        bool red = false, blue = false;
        int right = -1;
    };
    const auto paintedIn = [&](int top, int bottom) {
        Painted p;
        for (int y = 16 + top; y < 16 + bottom; ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == QColor(Qt::white))
                    continue;
                p.red |= c.red() > 200 && c.blue() < 100;
                p.blue |= c.blue() > 200 && c.red() < 100;
                p.right = std::max(p.right, x - 16);
            }
        return p;
    };
    const Painted first = paintedIn(0, 30), second = paintedIn(40, 70), fitted = paintedIn(80, 110);
    EXPECT_TRUE(first.red && !first.blue);
    EXPECT_TRUE(second.blue && !second.red);
    EXPECT_TRUE(fitted.red && !fitted.blue);
    EXPECT_GT(first.right, 60);
    EXPECT_LE(fitted.right, 30);
}
// A text fitted smaller is painted level with the label beside it: the middle of its capitals
// at the height of the label's, not up at the top of its box.
TEST(ReportPainterTest, PaintsATextDrawnSmallerLevelWithTheLabelBesideIt) {
    ReportRecorder rec;
    rec.setAttributes(ReportTextAttributes::font("Calibri", 16));
    rec.drawFittedText("MMMM", {0, 10, 80, 34}, ReportAlign::Left);
    rec.drawFittedText(std::string(16, 'M'), {100, 10, 200, 34}, ReportAlign::Left);
    rec.endDocument();
    const ReportDocument& doc = rec.document();
    ASSERT_LT(doc.attributesOf(doc.pages[0].ops[1]).pointSize, 8);

    // 384 dpi: four pixels a report unit, the page's margin 64 pixels.
    constexpr int kScale = 4;
    QImage image(1000, 300, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(96.0 * kScale / 0.0254)));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportPainter().paintPage(painter, doc, 0, 96.0 * kScale);
    painter.end();
    // The middle of what is painted between two columns, in report units from the page's top.
    const auto inkMiddle = [&](int left, int right) {
        int top = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = (16 + left) * kScale; x < (16 + right) * kScale; ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    break;
                }
        EXPECT_GE(top, 0);
        return (top + bottom + 1) / 2.0 / kScale - 16;
    };
    const double label = inkMiddle(0, 80);
    EXPECT_GT(label, 10 + 4);
    EXPECT_NEAR(inkMiddle(100, 200), label, 1.0);
}

TEST(ReportPdfTest, WritesOnePdfPagePerReportPage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nomenclador.pdf"));
    ASSERT_TRUE(WriteReportPdf(pagesOfText(3), path.toStdString()));
    EXPECT_EQ(pdfPageCount(path), 3);
}

TEST(ReportPdfTest, RefusesAFileThatCannotBeWritten) {
    QTemporaryDir dir;
    EXPECT_FALSE(WriteReportPdf(pagesOfText(1), dir.filePath(QStringLiteral("no/such/folder/x.pdf")).toStdString()));
}

TEST(ReportDestinationDialogTest, OffersTheThreeDestinationsStartingOnScreen) {
    ReportDestinationDialog dialog(QStringLiteral("Nomenclador"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Nomenclador"));
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("cmbDestino"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Pantalla"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("Impresora"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("Archivo"));
    EXPECT_EQ(dialog.destination(), ReportDestination::Screen);
    list->setCurrentIndex(2);
    EXPECT_EQ(dialog.destination(), ReportDestination::File);
}

// Its title is the report's: the window is wide enough to show it whole.
TEST(ReportDestinationDialogTest, IsWideEnoughForTheReportsTitle) {
    for (const char* title : {"Presentación DDJJ", "Detalle de Operaciones", "Pago Adelantado"}) {
        ReportDestinationDialog dialog(QString::fromUtf8(title));
        dialog.adjustSize();
        EXPECT_GE(dialog.width(), CaptionWidth(dialog)) << title;
    }
}

// Of one size, so the window manager draws no resize handle under the buttons, and every
// widget whole inside it.
TEST(ReportDestinationDialogTest, IsOfOneSizeWithEveryWidgetInside) {
    for (const char* title : {"Constancia", "Pago Adelantado", "Detalle de Operaciones"}) {
        SCOPED_TRACE(title);
        ReportDestinationDialog dialog(QString::fromUtf8(title));
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        EXPECT_EQ(dialog.size(), dialog.minimumSize());
        for (QWidget* child : dialog.findChildren<QWidget*>()) {
            if (!child->isVisible())
                continue;
            const QRect inDialog(child->mapTo(&dialog, QPoint(0, 0)), child->size());
            EXPECT_TRUE(dialog.rect().contains(inDialog)) << child->metaObject()->className();
            EXPECT_GE(child->width(), child->minimumSizeHint().width()) << child->metaObject()->className();
        }
    }
}

TEST(ReportPreviewTest, StaysOpenAfterTheCallAndIsReportedUntilClosed) {
    EXPECT_FALSE(ReportPreviewIsOpen());
    OpenReportPreview(pagesOfText(2));
    QApplication::processEvents();
    EXPECT_TRUE(ReportPreviewIsOpen());
    CloseReportPreviews();
    QApplication::processEvents();
    EXPECT_FALSE(ReportPreviewIsOpen());
}

TEST(ReportPreviewTest, TheEndWaitsUntilTheLastPreviewCloses) {
    int ended = 0;
    WhenNoReportPreviewOpen([&] { ++ended; }, 10);
    EXPECT_EQ(ended, 1);  // nothing open: at once

    OpenReportPreview(pagesOfText(1));
    QApplication::processEvents();
    WhenNoReportPreviewOpen([&] { ++ended; }, 10);
    QTest::qWait(50);
    EXPECT_EQ(ended, 1);  // still waiting while the preview is open
    CloseReportPreviews();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended == 2; }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(ended, 2);  // and only once
}

// The end of the program hides every window but the previews and waits while one is open:
// a preview whose parent window was hidden is still open.
TEST(ReportPreviewTest, ThroughTheScreenDestinationOutlivesItsHiddenParent) {
    QWidget frame;
    frame.show();
    ScriptedDialogs dialogs;
    WidgetReportService service(&frame, dialogs, {}, ',', {});
    std::unique_ptr<ReportCanvas> canvas = service.startDocument(ReportDestination::Screen, ReportPageSetup{});
    ASSERT_NE(canvas, nullptr);
    canvas->newPage();
    canvas->drawText("Hoja 1", {0, 0, 200, 15}, ReportAlign::Left);
    canvas->endPage();
    EXPECT_FALSE(ReportPreviewIsOpen());
    canvas->endDocument();
    frame.hide();
    QApplication::processEvents();
    EXPECT_TRUE(ReportPreviewIsOpen());
    CloseReportPreviews();
    QApplication::processEvents();
    EXPECT_FALSE(ReportPreviewIsOpen());
}

TEST(WidgetReportServiceTest, BusyShowsTheHourglassUntilSetBack) {
    ScriptedDialogs dialogs;
    WidgetReportService service(nullptr, dialogs, {}, ',', {});
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        ReportBusyPointer hourglass(service);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    service.setBusy(false);  // nothing to set back: no harm
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The question for a PDF opens in the system's folder with the name the report gave its file,
// so one certificate does not offer the name of another.
TEST(WidgetReportServiceTest, TheFileDestinationAsksInTheSystemFolderWithTheDocumentsOwnName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("ddjj.pdf")).toStdString();
    ScriptedDialogs dialogs;
    WidgetReportService service(nullptr, dialogs, {}, ',', dir.path().toStdString());
    ReportPageSetup setup;
    setup.documentName = "Constancia";
    setup.fileName = "F-0185 A-1 Constancia 000151-2024";

    EXPECT_EQ(service.startDocument(ReportDestination::File, setup), nullptr);  // cancelled
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, "save");
    EXPECT_EQ(dialogs.shown()[0].text, "Constancia");
    EXPECT_EQ(dialogs.shown()[0].caption,
              dir.filePath(QStringLiteral("F-0185 A-1 Constancia 000151-2024.pdf")).toStdString());

    setup.fileName.clear();  // none given: the document's name
    EXPECT_EQ(service.startDocument(ReportDestination::File, setup), nullptr);
    EXPECT_EQ(dialogs.shown().back().caption, dir.filePath(QStringLiteral("Constancia.pdf")).toStdString());

    dialogs.nextSaveFile(path);
    auto canvas = service.startDocument(ReportDestination::File, setup);
    ASSERT_NE(canvas, nullptr);
    canvas->newPage();
    canvas->drawText("Hoja 1", {0, 0, 200, 15}, ReportAlign::Left);
    canvas->endPage();
    EXPECT_TRUE(canvas->endDocument());
    EXPECT_EQ(pdfPageCount(QString::fromStdString(path)), 1);
}
