#include "common/ui/ReportPreview.h"

#include <QList>
#include <memory>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QPrinter>

namespace tarvi {

namespace {

// The previews still on screen; a closed preview deletes itself and drops out.
QList<QPointer<QPrintPreviewDialog>>& openPreviews() {
    static QList<QPointer<QPrintPreviewDialog>> previews;
    previews.removeAll(nullptr);
    return previews;
}

}  // namespace

void OpenReportPreview(ReportDocument doc, ReportPictureResolver resolver, QWidget* parent) {
    auto* dialog = new QPrintPreviewDialog(parent, Qt::Window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setWindowTitle(QString::fromStdString(doc.setup.documentName));
    QPrinter* printer = dialog->printer();
    printer->setFullPage(true);
    printer->setDocName(QString::fromStdString(doc.setup.documentName));
    printer->setCopyCount(doc.setup.copies);
    ApplyReportPaper(*printer, doc.setup);

    // The window holds the document: the report that made it is gone by the time it paints.
    auto painter = std::make_shared<ReportPainter>(std::move(resolver));
    auto kept = std::make_shared<const ReportDocument>(std::move(doc));
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [painter, kept](QPrinter* target) { painter->paintDocument(*target, *kept); });
    openPreviews().append(dialog);
    // A page-high window, but never taller or wider than the screen: its title bar stays in sight.
    QSize size(900, 1000);
    if (const QScreen* screen = dialog->screen()) {
        const QRect room = screen->availableGeometry();
        size = size.boundedTo(room.size() * 9 / 10);
        dialog->resize(size);
        dialog->move(room.center() - QPoint(size.width() / 2, size.height() / 2));
    } else {
        dialog->resize(size);
    }
    dialog->show();
}

bool ReportPreviewIsOpen() {
    for (const auto& preview : openPreviews())
        if (preview && preview->isVisible())
            return true;
    return false;
}

void CloseReportPreviews() {
    const auto previews = openPreviews();
    for (const auto& preview : previews)
        if (preview)
            preview->close();
}

}  // namespace tarvi
