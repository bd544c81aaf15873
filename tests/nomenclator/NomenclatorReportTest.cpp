/*
 * Tests RNOMENCLA, which prints the nomenclator through a ScriptedReports service that scripts the
 * destination and records captions, starts, hourglass changes and finished documents. Each
 * finished document is a list of pages of drawing ops placed in exact boxes. The helpers find the
 * code blocks by their 256-high frames and find texts by their exact box. The tests pin page
 * breaks, page headers and footers, ordering, value formatting, PDF output and the rule that every
 * text fits its box.
 */
#include "NomenclatorTestData.h"
#include "support/ReportFit.h"
#include "support/TestDatabase.h"
#include "common/ReportPdf.h"
#include "common/ReportService.h"
#include "nomenclator/NomenclatorReport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvi;
using namespace tarvi::nomenclator;
using namespace tarvi::test;

namespace {

class NomenclatorReportTest : public ::testing::Test {
protected:
    // A fixed today gives the file name date 2024-03-14 and the header date 14/03/2024.
    NomenclatorReportTest() { tdb.ctx().today = [] { return Date(2024, 3, 14); }; }

    // Prints and returns the finished document.
    const ReportDocument& print(ReportDestination destination = ReportDestination::Screen) {
        // The destination must be queued before RNOMENCLA asks; with none queued, the print is
        // cancelled.
        reports.nextDestination(destination);
        RNOMENCLA(tdb.ctx(), reports);
        EXPECT_EQ(reports.finished().size(), 1u);
        return reports.finished().back().document;
    }

    // Tops of the code blocks (frames 256 high) on a page.
    static std::vector<int> blockTops(const ReportPage& page) {
        // Only code blocks are drawn as rectangles exactly 256 high, so their tops give one entry
        // per printed code.
        std::vector<int> tops;
        for (const auto& op : page.ops)
            if (op.kind == ReportOp::Kind::Rect && op.box.bottom - op.box.top == 256)
                tops.push_back(op.box.top);
        return tops;
    }

    // Matching is on the exact box, so an op shifted by one unit is not found and null is
    // returned.
    static const ReportOp* textAt(const ReportPage& page, ReportBox box) {
        for (const auto& op : page.ops)
            if (op.kind == ReportOp::Kind::Text && op.box == box)
                return &op;
        return nullptr;
    }

    TestDatabase tdb;
    // The comma given here is the decimal separator the values test expects in printed amounts.
    ScriptedReports reports{','};
};

}  // namespace

TEST_F(NomenclatorReportTest, CancellingTheDestinationPrintsNothing) {
    InsertNomenclatorRow(tdb.db(), SampleRow(1, "UNO"));
    // With no destination queued, only the caption is offered, nothing starts and the pointer
    // never changes.
    RNOMENCLA(tdb.ctx(), reports);
    EXPECT_EQ(reports.captions(), (std::vector<std::string>{"Nomenclador"}));
    EXPECT_EQ(reports.started(), 0);
    EXPECT_TRUE(reports.finished().empty());
    EXPECT_TRUE(reports.busyChanges().empty());
}

TEST_F(NomenclatorReportTest, ADocumentThatCannotBeSetUpEndsWithoutOutput) {
    InsertNomenclatorRow(tdb.db(), SampleRow(1, "UNO"));
    reports.nextDestination(ReportDestination::Printer);
    // The start fails after a destination is chosen, so the document counts as started but never
    // finishes or shows the hourglass.
    reports.failNextStart();
    RNOMENCLA(tdb.ctx(), reports);
    EXPECT_EQ(reports.started(), 1);
    EXPECT_TRUE(reports.finished().empty());
    EXPECT_TRUE(reports.busyChanges().empty());
}

TEST_F(NomenclatorReportTest, DrawsUnderTheHourglassAndEndsWithTheNormalPointer) {
    InsertNomenclatorRow(tdb.db(), SampleRow(1, "UNO"));
    print();
    // The hourglass is still on when the document finishes and is turned off afterwards.
    EXPECT_TRUE(reports.finished().back().busyAtEnd);
    EXPECT_EQ(reports.busyChanges(), (std::vector<bool>{true, false}));
}

TEST_F(NomenclatorReportTest, BlocksBreakPagesAtTheBottomLimit) {
    for (int code = 1; code <= 7; ++code)
        InsertNomenclatorRow(tdb.db(), SampleRow(code, "CONCEPTO " + std::to_string(code)));
    const ReportDocument& doc = print();
    EXPECT_EQ(doc.setup.documentName, "Nomenclador");
    EXPECT_EQ(doc.setup.fileName, "Nomenclador de Operaciones 2024-03-14");
    EXPECT_EQ(NomenclatorPageBottom(doc.setup.pageHeight()), 1005);
    // With a bottom of 1005 and blocks 257 apart, page 1 fits tops 225, 482 and 739, because a
    // fourth block at 996 would end at 1252. Later pages start at 61 and also fit three, so seven
    // codes need three pages.
    ASSERT_EQ(doc.pages.size(), 3u);
    // Page 1: header to 61, column header 164, then blocks of 257 while they end by 1005.
    EXPECT_EQ(blockTops(doc.pages[0]), (std::vector<int>{225, 482, 739}));
    EXPECT_EQ(blockTops(doc.pages[1]), (std::vector<int>{61, 318, 575}));
    EXPECT_EQ(blockTops(doc.pages[2]), (std::vector<int>{61}));
}

TEST_F(NomenclatorReportTest, ColumnHeaderOnlyOnTheFirstPageAndFooterOnEvery) {
    for (int code = 1; code <= 4; ++code)
        InsertNomenclatorRow(tdb.db(), SampleRow(code, "C" + std::to_string(code)));
    const ReportDocument& doc = print();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_NE(doc.pages[0].findText("Nº Oper"), nullptr);
    // Year column headings stop at 2023.
    EXPECT_NE(doc.pages[0].findText("Importe Mínimo2023"), nullptr);
    EXPECT_EQ(doc.pages[0].findText("Importe Mínimo2024"), nullptr);
    EXPECT_EQ(doc.pages[1].findText("Nº Oper"), nullptr);

    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        const ReportPage& page = doc.pages[p];
        // The footer carries the SISTEMA description at 8 points on each page.
        const ReportOp* footer = textAt(page, {8, 1009, 367, 1021});
        ASSERT_NE(footer, nullptr) << p;
        EXPECT_EQ(footer->text, "Aplicativo TARVI - Versión 1.12");
        EXPECT_EQ(doc.attributesOf(*footer).pointSize, 8);
        // The page number is right-aligned and placed just below the header date.
        const ReportOp* number = textAt(page, {678, 33, 713, 46});
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text, std::to_string(p + 1));
        EXPECT_EQ(number->align, ReportAlign::Right);
        EXPECT_EQ(textAt(page, {650, 6, 707, 19})->text, "14/03/2024");
        EXPECT_NE(page.findText("Nomenclador de Operaciones"), nullptr);
        // This text appears on every page and is drawn in dark blue.
        EXPECT_EQ(doc.attributesOf(*page.findText("ESCRIBANOS PÚBLICOS")).color, (ReportColor{0, 0, 128}));
        EXPECT_EQ(page.count(ReportOp::Kind::Picture), 1);
    }
}

TEST_F(NomenclatorReportTest, FooterIsTheDescriptionOfTheLastVersionRowAboveZero) {
    tdb.exec("DELETE FROM SISTEMA");
    // Of rows 0, 2 and 7, row 0 is ignored and the last row above zero, 7, gives the footer.
    tdb.exec("INSERT INTO SISTEMA (SistemaNro, SistemaDescrip) VALUES (0, 'CERO'), (2, 'DOS'), (7, 'SIETE')");
    const ReportDocument& doc = print();
    const ReportOp* footer = textAt(doc.pages[0], {8, 1009, 367, 1021});
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->text, "SIETE");
}

TEST_F(NomenclatorReportTest, AnEmptyNomenclatorPrintsOnePageWithHeaders) {
    tdb.exec("DELETE FROM SISTEMA");
    // With no codes and no SISTEMA rows, the single page still has its headers and an empty
    // footer.
    const ReportDocument& doc = print();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_NE(doc.pages[0].findText("Nº Oper"), nullptr);
    EXPECT_TRUE(blockTops(doc.pages[0]).empty());
    const ReportOp* footer = textAt(doc.pages[0], {8, 1009, 367, 1021});
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->text, "");
}

TEST(NomenclatorPageBottomTest, NeverBelowTheLimitOf1005) {
    // The bottom is the height minus 45, capped at 1005: 1000 gives 955, 1049 gives 1004, and both
    // 1050 and 1122 give 1005.
    const std::pair<int, int> cases[] = {{1000, 955}, {1049, 1004}, {1050, 1005}, {1122, 1005}};
    for (const auto& [height, bottom] : cases)
        EXPECT_EQ(NomenclatorPageBottom(height), bottom) << height;
}

TEST_F(NomenclatorReportTest, CodesInConceptOrderSkippingCodesBelowOne) {
    // Blocks follow concept order ALFA, LOCAL, ZETA rather than code order, and codes 0 and -2 are
    // left out.
    InsertNomenclatorRow(tdb.db(), SampleRow(3, "ZETA"));
    InsertNomenclatorRow(tdb.db(), SampleRow(8, "ALFA"));
    InsertNomenclatorRow(tdb.db(), SampleRow(9500, "LOCAL"));
    InsertNomenclatorRow(tdb.db(), SampleRow(0, "CERO"));
    InsertNomenclatorRow(tdb.db(), SampleRow(-2, "NEGATIVO"));
    const ReportDocument& doc = print();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(blockTops(doc.pages[0]).size(), 3u);
    EXPECT_EQ(textAt(doc.pages[0], {34, 230, 273, 243})->text, "ALFA");
    EXPECT_EQ(textAt(doc.pages[0], {34, 487, 273, 500})->text, "LOCAL");
    EXPECT_EQ(textAt(doc.pages[0], {34, 744, 273, 757})->text, "ZETA");
    EXPECT_EQ(doc.pages[0].findText("CERO"), nullptr);
    EXPECT_EQ(doc.pages[0].findText("NEGATIVO"), nullptr);
}

TEST_F(NomenclatorReportTest, ValuesUseTheSystemDecimalSeparatorAndTheirPictures) {
    // The concept is stored in lower case to show that it prints in upper case.
    NomenclatorRow row = SampleRow(19, "compraventa");
    // A 103-character calculation prints as a 100-character line followed by the last three
    // characters on the next line.
    row.calculo = std::string(100, 'a') + "Bcd";
    row.year(2016).alic = Money::fromRaw(123);  // 0.0123 shows three decimals
    InsertNomenclatorRow(tdb.db(), row);
    const ReportDocument& doc = print();
    const ReportPage& page = doc.pages[0];
    // This is the first block's top on page 1, as in the page-break test.
    const int y = 225;
    struct Case {
        ReportBox box;
        std::string text;
    } cases[] = {
        {{4, y + 5, 27, y + 18}, "19"},
        {{34, y + 5, 273, y + 18}, "COMPRAVENTA"},
        {{340, y + 5, 375, y + 18}, "0,0125"},
        {{441, y + 5, 482, y + 18}, "50,00"},
        {{560, y + 5, 601, y + 18}, "7,00"},
        {{677, y + 5, 682, y + 18}, "1"},
        {{340, y + 23, 369, y + 36}, "0,010"},          // 2015 rate
        {{441, y + 23, 482, y + 36}, "119,00"},         // 2015 minimum
        {{560, y + 23, 601, y + 36}, "10,50"},          // 2015 fixed amount
        {{340, y + 42, 369, y + 55}, "0,012"},          // 2016 rate, cut to three decimals
        {{442, y + 99, 501, y + 112}, "519,00"},        // 2019 minimum, wide picture
        {{561, y + 99, 620, y + 112}, "50,50"},         // 2019 fixed amount
        {{343, y + 165, 378, y + 178}, "0,0900"},       // 2023 rate, four decimals
        {{444, y + 165, 503, y + 178}, "919,00"},
        {{4, y + 183, 303, y + 196}, "LEY 19"},
        {{320, y + 183, 709, y + 196}, "ART 19"},
        {{4, y + 202, 603, y + 215}, "DESCRIPCION 19"},
        {{4, y + 220, 603, y + 233}, std::string(100, 'a')},
        {{4, y + 238, 603, y + 251}, "Bcd"},            // the calculation text as stored
    };
    // Boxes are matched exactly, and every value box is 13 high.
    for (const auto& c : cases) {
        const ReportOp* op = textAt(page, c.box);
        ASSERT_NE(op, nullptr) << c.text;
        EXPECT_EQ(op->text, c.text);
    }
    // The 2024 values are not printed.
    EXPECT_EQ(page.findText("1019,00"), nullptr);
    EXPECT_EQ(page.findText("100,50"), nullptr);
}

TEST_F(NomenclatorReportTest, WritesAPdfWithOnePagePerReportPage) {
    for (int code = 1; code <= 7; ++code)
        InsertNomenclatorRow(tdb.db(), SampleRow(code, "CONCEPTO " + std::to_string(code)));
    const ReportDocument& doc = print(ReportDestination::File);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Nomenclador.pdf"));
    // The document printed to File is then written out by WriteReportPdf.
    ASSERT_TRUE(WriteReportPdf(doc, path.toStdString()));
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(pdf.readAll());
    // The lookahead skips the /Pages tree node and counts only page objects: three for seven
    // codes, as in the page-break test.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 3);
}

// A code with every text as long as its field holds and every amount at the full width of its
// picture: every text inside its box, nothing running into a rule, a picture or a text.
TEST_F(NomenclatorReportTest, EveryTextLiesInsideItsBox) {
    nomenclator::NomenclatorRow r = SampleRow(9999, "CESIÓN DE DERECHOS HEREDITARIOS ONEROSA");
    r.descrip = "COMPRAVENTA DE INMUEBLE URBANO CON CESIÓN DE DERECHOS Y ACCIONES HEREDITARIAS SOBRE EL ÁREA";
    r.calculo = "Base imponible por alícuota con mínimo; para inmuebles, el mayor entre valuación fiscal y precio "
                "de la operación, por la alícuota del año de la escritura y el importe fijo por cada otorgante";
    r.norma1 = "LEY IMPOSITIVA 2024 ART. 25 INC. 3 APARTADO B";
    r.norma2 = "CÓDIGO TRIBUTARIO PROVINCIAL ART. 230 INCISO 12 APARTADO C";
    r.alic = M("0.0125");
    r.minimo = M("9999.99");
    r.impFijo = M("9999.99");
    for (int y = nomenclator::NomenclatorRow::kFirstYear; y <= nomenclator::NomenclatorRow::kLastYear; ++y) {
        r.year(y).alic = M("0.0125");
        // From 2019 on, the amounts are given the longer value that fits the wider picture those
        // years use.
        r.year(y).minimo = M(y >= 2019 ? "9999999.99" : "9999.99");
        r.year(y).fijo = M(y >= 2019 ? "9999999.99" : "9999.99");
    }
    InsertNomenclatorRow(tdb.db(), r);
    const ReportDocument& doc = print();
    // Both helpers return the texts that break the rule, so an empty list means everything fits.
    EXPECT_EQ(TextsWiderThanTheirBoxes(doc), std::vector<std::string>{});
    EXPECT_EQ(TextsRunningIntoOthers(doc), std::vector<std::string>{});
}
