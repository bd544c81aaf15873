#include "common/ReportFonts.h"
#include "common/ReportRecorder.h"
#include "common/ReportService.h"
#include "common/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvi;

TEST(ReportRecorderTest, A4PrintablePageInReportUnits) {
    ReportPageSetup setup;
    EXPECT_EQ(setup.pageWidth(), 761);
    EXPECT_EQ(setup.pageHeight(), 1090);
    setup.portrait = false;
    EXPECT_EQ(setup.pageWidth(), 1090);
}

TEST(ReportRecorderTest, PageLengthFromVerticalValueAndLineHeight) {
    struct Case {
        int v, h;
        bool advance;
        int expected;
    } cases[] = {
        {1090, 15, false, 1005},  // 1090 >= 70 * 15: 67 lines
        {1049, 15, false, 1004},  // below 70 lines: v - 3h
        {1090, 19, false, 1033},  // 1090 < 1330: v - 57
        {1400, 19, false, 1273},
        {1090, 19, true, 1033},   // 1090 < 60 * 19 = 1140
        {1200, 19, true, 1083},   // 57 lines
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportPageLength(c.v, c.h, c.advance), c.expected) << c.v << " " << c.h;
}

TEST(ReportRecorderTest, RecordsOperationsPerPageWithAttributesInForce) {
    ReportRecorder rec;
    rec.newPage();
    rec.setAttributes(ReportTextAttributes::font("Calibri", 9, true, {0, 0, 192}));
    rec.drawText("uno", {1, 2, 30, 15}, ReportAlign::Right);
    rec.drawRect({0, 0, 729, 60});
    rec.newPage();
    rec.drawText("dos", {4, 5, 6, 7}, ReportAlign::Left);
    rec.drawLine(0, 10, 100, 10, 2, {255, 0, 0});
    rec.drawPicture(".\\Logo11.jpg", {6, 5, 51, 56});
    rec.endPage();
    rec.endDocument();

    const ReportDocument& doc = rec.document();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_TRUE(doc.ended);
    const ReportOp* uno = doc.pages[0].findText("uno");
    ASSERT_NE(uno, nullptr);
    EXPECT_EQ(uno->box, (ReportBox{1, 2, 30, 15}));
    EXPECT_EQ(uno->align, ReportAlign::Right);
    EXPECT_EQ(doc.attributesOf(*uno).fontName, "Calibri");
    EXPECT_TRUE(doc.attributesOf(*uno).bold);
    EXPECT_EQ(doc.attributesOf(*uno).color, (ReportColor{0, 0, 192}));
    // The attributes stay in force on the next page.
    EXPECT_EQ(doc.attributesOf(*doc.pages[1].findText("dos")).fontName, "Calibri");
    EXPECT_EQ(doc.pages[1].count(ReportOp::Kind::Line), 1);
    EXPECT_EQ(doc.pages[1].count(ReportOp::Kind::Picture), 1);
}

// A text that must show whole keeps its size when it fits its box (or passes it by no more than
// the faces' allowance); a wider one is recorded whole in the largest quarter-point size that
// fits the box, and the attributes in force stay for the texts after it.
TEST(ReportRecorderTest, AFittedTextWiderThanItsBoxIsRecordedWholeInASmallerSize) {
    const ReportTextAttributes calibri12 = ReportTextAttributes::font("Calibri", 12);
    const std::string name = "WAGNER MUÑOZ DE MONTEMAYOR, MÓNICA WANDA";
    const double width = ReportTextWidth(calibri12, name);
    struct Case {
        int room;
        bool shrinks;
    } cases[] = {
        {int(std::ceil(width)) + 10, false},
        {int(std::ceil(width)), false},
        {int(std::ceil(width - kReportFitAllowance)), false},
        {int(std::floor(width - kReportFitAllowance)) - 1, true},
        {int(width * 0.8), true},
        {int(width * 0.5), true},
        {int(width * 0.45), true},  // 5.25 points: just above the floor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        ReportRecorder r;
        r.setAttributes(calibri12);
        const int right = 100 + c.room;
        r.drawFittedText(name, {100, 10, right, 28}, ReportAlign::Left);
        r.drawFittedText("Nombre", {100, 30, 200, 48}, ReportAlign::Left);
        const ReportOp& fitted = r.document().pages[0].ops[0];
        EXPECT_EQ(fitted.text, name);
        EXPECT_EQ(fitted.box, (ReportBox{100, 10, right, 28}));
        const double size = r.document().attributesOf(fitted).pointSize;
        if (!c.shrinks) {
            EXPECT_EQ(size, 12);
        } else {
            EXPECT_LT(size, 12);
            EXPECT_EQ(size * 4, std::floor(size * 4));  // quarter points
            ReportTextAttributes drawn = calibri12;
            drawn.pointSize = size;
            EXPECT_LE(ReportTextWidth(drawn, name), right - 100);
            // Not much smaller than the box asks for: the faces' widths go nearly with the size.
            EXPECT_GT(size, 12.0 * c.room / width - 0.75);
        }
        EXPECT_EQ(r.document().attributesOf(r.document().pages[0].ops[1]), calibri12);
    }
    // The reset state's size is the usual 10 points.
    ReportRecorder r;
    r.drawFittedText(name, {0, 0, 50, 18}, ReportAlign::Right);
    EXPECT_GT(r.document().attributesOf(r.document().pages[0].ops[0]).pointSize, 0);
    EXPECT_LT(r.document().attributesOf(r.document().pages[0].ops[0]).pointSize, 10);
}

// The size is kept exactly up to where the text's own width passes its box by the allowance, in
// every face: for texts of wide letters, of letters whose shapes reach past their advances at
// the end of a line, of figures and spaces, and for texts with letters beyond Latin-1.
TEST(ReportRecorderTest, AFittedTextKeepsItsSizeExactlyAsFarAsItsWidthAllows) {
    const char* faces[] = {"Calibri", "Tahoma", "Arial", "Times New Roman", "Courier New", ""};
    const char* texts[] = {"WWWWWWWWWW", "MMMMMMMM", "ÆÆÆÆÆÆ", "@@@@@@@@", "ÑÓ WÆ Mm", "fffff", "Wf",
                           "1.234.567,89  ", " $ 0,00", "W—W—W—", "W\tW"};
    for (const char* face : faces)
        for (const bool bold : {false, true})
            for (const bool italic : {false, true})
                for (const char* text : texts) {
                    SCOPED_TRACE(std::string(face) + (bold ? " bold" : "") + (italic ? " italic" : "") + " " + text);
                    ReportTextAttributes a = ReportTextAttributes::font(face, 11, bold);
                    a.italic = italic;
                    const double own = a.pointSize;
                    const double width = ReportTextWidth(a, text);
                    const int fits = int(std::ceil(width - kReportFitAllowance));
                    EXPECT_EQ(FittingPointSize(a, text, fits), own);
                    EXPECT_LT(FittingPointSize(a, text, fits - 1), own);
                }
}

// No text is drawn smaller than the floor. One that does not fit its box even there is drawn
// there whole, past its box, when it is a figure or a name; a description may give way at its
// end ("…"), so that it ends inside its box, with what follows it (a count) whole.
TEST(ReportRecorderTest, ATextThatDoesNotFitAtTheFloorIsDrawnWholeOrItsDescriptionShortened) {
    const ReportTextAttributes calibri12 = ReportTextAttributes::font("Calibri", 12);
    ReportTextAttributes floor = calibri12;
    floor.pointSize = kReportFitFloor;
    const std::string ellipsis = "\u2026";
    const std::string amount = "9999999999999,99";
    const std::string description = "MANDAMIENTO WARRANT MÚLTIPLE SOBRE MAQUINARIA DE MÓNICA WANDA";
    const std::string count = "(10 otorgantes)";
    enum class Drawn { Whole, Shortened, CountAlone };
    struct Case {
        std::string text;
        std::size_t elidable;
        int room;
        Drawn drawn;
    } cases[] = {
        {amount, 0, 30, Drawn::Whole},
        {description, 0, 120, Drawn::Whole},  // a name is never shortened either
        {description, description.size(), 120, Drawn::Shortened},
        {description + count, description.size(), 160, Drawn::Shortened},
        {description + count, description.size(), 30, Drawn::CountAlone},  // the count alone is wider
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.room));
        ReportRecorder r;
        r.setAttributes(calibri12);
        r.drawFittedText(c.text, {100, 10, 100 + c.room, 28}, ReportAlign::Left, c.elidable);
        const ReportOp& op = r.document().pages[0].ops[0];
        EXPECT_EQ(r.document().attributesOf(op).pointSize, kReportFitFloor);
        EXPECT_EQ(op.box, (ReportBox{100, 10, 100 + c.room, 28}));
        const std::string tail = c.text.substr(c.elidable);
        switch (c.drawn) {
        case Drawn::Whole:
            EXPECT_EQ(op.text, c.text);
            EXPECT_GT(ReportTextWidth(floor, op.text), c.room);
            break;
        case Drawn::CountAlone:
            EXPECT_EQ(op.text, ellipsis + tail);
            break;
        case Drawn::Shortened: {
            ASSERT_TRUE(op.text.ends_with(ellipsis + tail)) << op.text;
            const std::string kept = op.text.substr(0, op.text.size() - ellipsis.size() - tail.size());
            EXPECT_GT(kept.size(), 10u);
            EXPECT_TRUE(c.text.starts_with(kept)) << op.text;
            EXPECT_NE(kept.back(), ' ');
            EXPECT_LE(ReportTextWidth(floor, op.text), c.room);
            // Kept up to the next letter, it would not fit.
            const std::u32string chars = DecodeUtf8(c.text);
            std::size_t next = DecodeUtf8(kept).size();
            while (chars[next] == U' ')
                ++next;
            const std::string more = LeftChars(c.text, next + 1);
            EXPECT_GT(ReportTextWidth(floor, more + ellipsis + tail), c.room);
            break;
        }
        }
    }
    // A description that fits above the floor is drawn whole, only smaller.
    ReportRecorder r;
    r.setAttributes(calibri12);
    r.drawFittedText(description, {0, 0, 300, 18}, ReportAlign::Left, description.size());
    EXPECT_EQ(r.document().pages[0].ops[0].text, description);
    EXPECT_GT(r.document().attributesOf(r.document().pages[0].ops[0]).pointSize, kReportFitFloor);
}

// The fit never goes below the floor however narrow the room; a face set smaller than the floor
// keeps its own size.
TEST(ReportRecorderTest, TheFitStopsAtTheFloor) {
    const std::string wide = "WAGNER MUÑOZ DE MONTEMAYOR, MÓNICA WANDA";
    for (const double own : {7.0, 10.0, 20.0})
        for (const int room : {0, 1, 20, 60, 120}) {
            SCOPED_TRACE(std::to_string(own) + " in " + std::to_string(room));
            const ReportTextAttributes a = ReportTextAttributes::font("Calibri", own);
            EXPECT_EQ(FittingPointSize(a, wide, room), kReportFitFloor);
            EXPECT_FALSE(ReportTextFitter(a).fit(wide, room).fits);
        }
    const ReportTextAttributes tiny = ReportTextAttributes::font("Calibri", 4);
    EXPECT_EQ(FittingPointSize(tiny, wide, 10), 4);
}

// A text drawn smaller is centred where its line at its own size would be: it comes down by half
// the height it gave up, so it stands level with the labels beside it; a text of its own size
// stays at its box's top.
TEST(ReportRecorderTest, ATextDrawnSmallerIsCentredOnTheLineOfItsOwnSize) {
    const ReportTextAttributes calibri12 = ReportTextAttributes::font("Calibri", 12);
    ReportRecorder r;
    r.setAttributes(calibri12);
    r.drawFittedText("Nombre", {0, 10, 60, 28}, ReportAlign::Left);
    r.drawFittedText("WAGNER MUÑOZ DE MONTEMAYOR, MÓNICA WANDA", {70, 10, 200, 28}, ReportAlign::Left);
    const ReportDocument& doc = r.document();
    const ReportOp& label = doc.pages[0].ops[0];
    const ReportOp& shrunk = doc.pages[0].ops[1];
    EXPECT_EQ(label.lineDrop, 0);
    const ReportTextAttributes& drawn = doc.attributesOf(shrunk);
    ASSERT_LT(drawn.pointSize, 12);
    EXPECT_GT(shrunk.lineDrop, 0);
    EXPECT_NEAR(shrunk.lineDrop + ReportLineHeight(drawn) / 2, ReportLineHeight(calibri12) / 2, 0.01);
    // The line's height goes with the size, to the whole unit the face's measures are rounded to.
    EXPECT_NEAR(ReportLineHeight(drawn), ReportLineHeight(calibri12) * drawn.pointSize / 12, 1.0);
}

// Once the document has gone to its destination, nothing more is drawn into it, and a recorder
// that handed its document over keeps no place in the table that went with it: the draws after
// the end are left out, whatever attributes they were set with.
TEST(ReportRecorderTest, NothingIsDrawnAfterTheEnd) {
    for (const bool handOver : {true, false}) {
        SCOPED_TRACE(handOver ? "handed over" : "kept");
        ReportRecorder rec;
        ReportDocument taken;
        if (handOver)
            rec.onHandOver([&](ReportDocument&& doc) {
                taken = std::move(doc);
                return true;
            });
        rec.setAttributes(ReportTextAttributes::font("Calibri", 12));
        rec.drawFittedText("WAGNER MUÑOZ DE MONTEMAYOR", {0, 0, 40, 18}, ReportAlign::Left);
        rec.setAttributes(ReportTextAttributes::font("Tahoma", 9, true));
        rec.drawText("uno", {0, 20, 40, 38}, ReportAlign::Left);
        ASSERT_TRUE(rec.endDocument());
        const ReportDocument& delivered = handOver ? taken : rec.document();
        ASSERT_EQ(delivered.pages.size(), 1u);
        const std::size_t styles = delivered.textStyles.size();
        EXPECT_EQ(styles, 4u);  // the reset state, 12, its smaller size, Tahoma

        rec.drawText("dos", {0, 40, 40, 58}, ReportAlign::Left);
        rec.drawFittedText("WAGNER MUÑOZ DE MONTEMAYOR", {0, 60, 40, 78}, ReportAlign::Left);
        rec.setAttributes(ReportTextAttributes::font("Arial", 20));
        rec.drawFittedText("WAGNER MUÑOZ DE MONTEMAYOR", {0, 80, 40, 98}, ReportAlign::Left);
        rec.newPage();
        rec.drawRect({0, 0, 10, 10});
        rec.drawLine(0, 0, 10, 10);
        rec.drawPicture(".\\Logo11.jpg", {0, 0, 10, 10});
        rec.endPage();
        EXPECT_TRUE(rec.endDocument());

        EXPECT_EQ(delivered.pages.size(), 1u);
        EXPECT_EQ(delivered.pages[0].texts(), (std::vector<std::string>{"WAGNER MUÑOZ DE MONTEMAYOR", "uno"}));
        EXPECT_EQ(delivered.textStyles.size(), styles);
        if (handOver) {
            EXPECT_TRUE(rec.document().pages.empty());
            EXPECT_EQ(rec.document().textStyles, std::vector<ReportTextAttributes>{ReportTextAttributes{}});
        }
    }
}

TEST(ReportRecorderTest, DrawingBeforeAnyPageStartsOne) {
    ReportRecorder rec;
    rec.drawText("x", {}, ReportAlign::Left);
    EXPECT_EQ(rec.document().pages.size(), 1u);
}

TEST(ReportRecorderTest, DeliversTheDocumentOnce) {
    ReportRecorder rec;
    int delivered = 0;
    rec.onEnd([&](const ReportDocument& doc) {
        ++delivered;
        EXPECT_EQ(doc.pages.size(), 1u);
    });
    rec.newPage();
    rec.endPage();
    rec.endDocument();
    rec.endDocument();
    EXPECT_EQ(delivered, 1);
}

// A destination that keeps the document (the preview) gets the recorded pages themselves, once.
TEST(ReportRecorderTest, HandsTheDocumentOverOnceWithoutCopyingIt) {
    ReportRecorder rec;
    ReportDocument taken;
    int delivered = 0;
    rec.onHandOver([&](ReportDocument&& doc) {
        ++delivered;
        taken = std::move(doc);
        return true;
    });
    rec.drawText("uno", {}, ReportAlign::Left);
    rec.endPage();
    rec.newPage();
    rec.drawText("dos", {}, ReportAlign::Left);
    const ReportOp* recorded = &rec.document().pages[1].ops[0];
    EXPECT_TRUE(rec.endDocument());
    EXPECT_TRUE(rec.endDocument());
    EXPECT_EQ(delivered, 1);
    ASSERT_EQ(taken.pages.size(), 2u);
    EXPECT_TRUE(taken.ended);
    EXPECT_EQ(taken.pages[0].texts(), std::vector<std::string>{"uno"});
    EXPECT_EQ(&taken.pages[1].ops[0], recorded) << "the pages were copied";
    EXPECT_TRUE(rec.document().pages.empty());
}

TEST(ScriptedReportsTest, CancelsWhenNothingQueuedAndKeepsFinishedDocuments) {
    ScriptedReports reports('.');
    ReportDestination d{};
    EXPECT_FALSE(reports.chooseDestination("Titulo", d));
    reports.nextDestination(ReportDestination::File);
    ASSERT_TRUE(reports.chooseDestination("Titulo", d));
    EXPECT_EQ(d, ReportDestination::File);
    EXPECT_EQ(reports.captions().size(), 2u);

    auto canvas = reports.startDocument(d, {});
    ASSERT_NE(canvas, nullptr);
    canvas->newPage();
    canvas->endDocument();
    ASSERT_EQ(reports.finished().size(), 1u);
    EXPECT_EQ(reports.finished()[0].destination, ReportDestination::File);

    reports.failNextStart();
    EXPECT_EQ(reports.startDocument(d, {}), nullptr);
    EXPECT_EQ(reports.decimalSeparator(), '.');
}

TEST(ScriptedReportsTest, EndingADocumentTellsWhetherItReachedItsDestination) {
    ScriptedReports reports;
    for (bool fail : {false, true, false}) {
        if (fail)
            reports.failNextDelivery();
        auto canvas = reports.startDocument(ReportDestination::Printer, {});
        ASSERT_NE(canvas, nullptr);
        canvas->newPage();
        EXPECT_EQ(canvas->endDocument(), !fail);
        EXPECT_EQ(canvas->endDocument(), !fail);  // asked again: the same answer, no second delivery
        EXPECT_EQ(reports.finished().back().delivered, !fail);
    }
    EXPECT_EQ(reports.finished().size(), 3u);
}
