/*
 * Checks RDETALLE, the operations detail report of one statement, by printing to the screen and
 * reading the finished document's texts, boxes, fonts and colours. Fixture helpers store agents,
 * statements, deeds, lines and operation codes, and print() renders the default statement. The
 * tests cover which deeds and lines appear and in what order. They also check how a grantor
 * operation's text gets its grantor count from the perceived amount, the code's fixed amount for
 * the deed's year and the line's exemption. Positions are derived from the kDetail* heights: on
 * the first page lines start below the heading, summary and column rows, and on later pages below
 * the heading alone.
 */
#include "PresentationFixture.h"
#include "presentation/OperationsDetail.h"
#include "presentation/StatementDeeds.h"

using namespace tarvi;
using namespace tarvi::test;
using namespace tarvi::presentation;

namespace {

// Top of the first operation line on page one; later pages start their lines at
// kDetailHeadingHeight.
constexpr int kFirstLineTop = kDetailHeadingHeight + kDetailSummaryHeight + kDetailColumnsHeight;

class OperationsDetailTest : public PresentationFixture {
protected:
    // Prints once and expects exactly one more finished document, then returns that last one.
    const ReportDocument& print(const StatementKey& key = kStatement) {
        // The count taken before printing keeps the check right when a test prints more than once.
        const std::size_t before = reports.finished().size();
        reports.nextDestination(ReportDestination::Screen);
        RDETALLE(tdb.ctx(), reports, key);
        EXPECT_EQ(reports.finished().size(), before + 1);
        return reports.finished().back().document;
    }

    // Every text of the document in drawing order.
    static std::vector<std::string> allTexts(const ReportDocument& doc) {
        // Page texts are collected in page order, so a position in this vector gives the drawing
        // order across the whole document.
        std::vector<std::string> all;
        for (const ReportPage& page : doc.pages)
            for (const std::string& t : page.texts())
                all.push_back(t);
        return all;
    }

    // The operation texts, in order: what stands in an operation line's description column,
    // whatever size it was drawn in.
    static std::vector<std::string> operationTexts(const ReportDocument& doc) {
        // Only the box's horizontal edges are matched, 165 to 464, so a description drawn in a
        // smaller font is still found.
        std::vector<std::string> out;
        for (const ReportPage& page : doc.pages)
            for (const ReportOp& op : page.ops)
                if (op.kind == ReportOp::Kind::Text && op.box.left == 165 && op.box.right == 464)
                    out.push_back(op.text);
        return out;
    }
};

// Deeds in force with lines come first, then the "Escrituras Desistidas" heading and the annulled
// deeds; the count covers every printed operation line, perceived or not, annulled or not.
TEST_F(OperationsDetailTest, DeedsInForceThenAnnulledDeedsAndTheCount) {
    addAgent("AG1", "gómez ana", 1);
    db::DeclaraRecord s = statement();
    s.decCantEsc = 4;
    s.decMontoDepositar = Money::fromUnits(500);
    addStatement(s);
    const db::PercabeRecord a1 = deed("A", 1);
    addDeed(a1);
    addLine(a1, 1, 5, "Compraventa", Money::fromUnits(100));
    addLine(a1, 2, 6, "HIPOTECA", Money::fromUnits(50), "N");
    addLine(a1, 3, 7, "LOCACION", Money::fromUnits(10), "S", 1);
    // A deed in force with no lines adds no line, while an annulled deed with none still gets a
    // deed line.
    addDeed(deed("A", 2));  // in force without lines: nothing
    const db::PercabeRecord b3 = deed("B", 3);
    addDeed(b3);
    addLine(b3, 1, 8, "MANDATO", Money::fromUnits(5));
    db::PercabeRecord a4 = deed("A", 4);
    a4.pCabAnula = "S";
    addDeed(a4);
    addLine(a4, 1, 9, "DONACION", Money{});
    db::PercabeRecord e5 = deed("E", 5);
    e5.pCabAnula = "S";
    e5.pCabFecha = Date(2024, 3, 9);
    addDeed(e5);
    // This deed belongs to the February statement, so its line OTRA must not appear.
    const db::PercabeRecord other = deed("A", 3, {"AG1", 2024, 2, 0});
    addDeed(other);
    addLine(other, 1, 5, "OTRA", Money::fromUnits(1));
    // A header never saved (its workstation stopped inside "Nueva Escritura") with its line:
    // none of the statement's deeds.
    db::PercabeRecord unsaved = deed("A", 6);
    // An empty date marks the header as never saved, so the deed and its line are left out.
    unsaved.pCabFecha = Date();
    addDeed(unsaved);
    addLine(unsaved, 1, 5, "SIN GRABAR", Money::fromUnits(7));

    const ReportDocument& doc = print();
    EXPECT_EQ(doc.setup.documentName, "Detalle de Operaciones");
    EXPECT_EQ(doc.setup.fileName, "Detalle de Operaciones AG1 2024-03-0");
    ASSERT_EQ(doc.pages.size(), 1u);
    const ReportPage& page = doc.pages[0];
    const int y = kDetailHeadingHeight;
    // The summary row: agent code, name in upper case, the statement's deed count and the amount
    // to deposit.
    EXPECT_EQ(TextIn(page, {96, y + 5, 175, y + 23}), "AG1");
    EXPECT_EQ(TextIn(page, {406, y + 5, 725, y + 23}), "GÓMEZ ANA");
    EXPECT_EQ(TextIn(page, {406, y + 28, 453, y + 46}), "4");
    EXPECT_EQ(TextIn(page, {646, y + 28, 725, y + 46}), "500,00");

    EXPECT_EQ(operationTexts(doc), (std::vector<std::string>{"Compraventa", "HIPOTECA", "LOCACION", "MANDATO",
                                                             "DONACION"}));
    const std::vector<std::string> all = allTexts(doc);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Escrituras Desistidas"), 1);
    auto at = [&](const std::string& t) { return std::find(all.begin(), all.end(), t) - all.begin(); };
    EXPECT_LT(at("MANDATO"), at("Escrituras Desistidas"));
    EXPECT_LT(at("Escrituras Desistidas"), at("DONACION"));
    // The first line: date, perceived, base, rate, deed, perceives.
    const int l = kFirstLineTop;
    // The first line's columns; 100,00 perceived is 1,000 per cent of the 10000,00 base.
    EXPECT_EQ(TextIn(page, {104, l + 7, 159, l + 19}), "05/03/2024");
    EXPECT_EQ(TextIn(page, {666, l + 7, 725, l + 19}), "100,00");
    EXPECT_EQ(TextIn(page, {531, l + 7, 620, l + 19}), "10000,00");
    EXPECT_EQ(TextIn(page, {621, l + 7, 660, l + 19}), "1,000");
    EXPECT_EQ(TextIn(page, {8, l + 7, 97, l + 19}), "A-1-2024-0");
    EXPECT_EQ(TextIn(page, {496, l + 7, 505, l + 19}), "S");
    // The annulled deed without lines: its deed line after the heading block and DONACION.
    const int deedLine = l + 4 * kDetailLineHeight + kDetailAnnulledHeight + kDetailLineHeight;
    EXPECT_EQ(TextIn(page, {8, deedLine + 7, 97, deedLine + 19}), "E-5-2024-0");
    EXPECT_EQ(TextIn(page, {104, deedLine + 7, 159, deedLine + 19}), "09/03/2024");
    // The totals row sits one line below: the count 5 covers all five operation lines.
    const int totals = deedLine + kDetailLineHeight;
    EXPECT_EQ(TextIn(page, {162, totals + 1, 193, totals + 19}), "5");
    EXPECT_EQ(TextIn(page, {8, totals + 1, 156, totals + 19}), "Cantidad Operaciones");
}

// The count is the perceived amount over the code's fixed amount for the deed's year, rounded half
// to even: 2023 gives 120 / 40 = 3 and 2017 gives 75 / 30 = 2.5, which becomes 2. Years before
// 2015 use the code's base amount of 10, 2015 uses the 2016 amount, and years after 2024 use the
// 2024 amount.
TEST_F(OperationsDetailTest, GrantorTexts) {
    addCode(20, Money::fromUnits(10),
            {{2015, Money::fromUnits(999)}, {2016, Money::fromUnits(20)}, {2017, Money::fromUnits(30)},
             {2023, Money::fromUnits(40)}, {2024, Money::fromUnits(50)}});
    // Code 21 has a zero fixed amount and code 22 is never added; both print the description
    // alone.
    addCode(21, Money{});  // every fixed amount 0
    addCode(5, Money::fromUnits(10));
    const std::string accented = "Cesión de acciones y derechos hereditarios ñandú áéíóú ÁÉÍÓÚ Ñ más texto aquí";
    struct Case {
        int code;
        int deedYear;
        Money perceived;
        std::string description;
        std::string text;
    } cases[] = {
        {20, 2014, Money::fromUnits(10), "Poder", "Poder(1 otorgante)"},
        {20, 2015, Money::fromUnits(60), "Poder", "Poder(3 otorgantes)"},  // 2015 divides by OperaFijo2016
        {20, 2016, Money::fromUnits(20), "Poder", "Poder(1 otorgante)"},
        {20, 2023, Money::fromUnits(120), "Poder", "Poder(3 otorgantes)"},
        {20, 2030, Money::fromUnits(100), "Poder", "Poder(2 otorgantes)"},  // later years: OperaFijo2024
        {20, 2017, Money::fromUnits(45), "Poder", "Poder(2 otorgantes)"},   // 1.5: to even
        {20, 2017, Money::fromUnits(75), "Poder", "Poder(2 otorgantes)"},   // 2.5: to even
        {20, 2017, Money::fromRaw(750001), "Poder", "Poder(3 otorgantes)"}, // just over a half
        {20, 2014, Money::fromUnits(1230), "Poder", "Poder(12 otorgantes)"},// 123 keeps two digits
        {21, 2020, Money::fromUnits(10), "Poder", "Poder"},                 // fixed amount 0
        {22, 2020, Money::fromUnits(10), "Poder", "Poder"},                 // code absent
        {5, 2020, Money::fromUnits(10), "  Otro  ", "Otro"},
        {20, 2014, Money::fromUnits(20), accented, LeftChars(accented, 60) + "(2 otorgantes)"},
        // Wider than its column at the line's size: drawn smaller, and still one of the lines.
        {20, 2014, Money::fromUnits(20), std::string(36, 'M'), std::string(36, 'M') + "(2 otorgantes)"},
    };
    // Each case gets its own deed number, so the expected texts follow case order.
    int number = 0;
    for (const Case& c : cases) {
        db::PercabeRecord d = deed("A", ++number);
        d.pCabAno = c.deedYear;
        addDeed(d);
        addLine(d, 1, c.code, c.description, c.perceived);
    }
    const ReportDocument& doc = print();
    const std::vector<std::string> texts = operationTexts(doc);
    // Per the cases, descriptions are trimmed, cut to 60 characters before the grantor suffix, and
    // a count of 123 prints as 12.
    ASSERT_EQ(texts.size(), std::size(cases));
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i], cases[i].text) << i;
    const ReportOp* wide = doc.pages.at(0).findText(cases[std::size(cases) - 1].text);
    ASSERT_NE(wide, nullptr);
    // The 36-M text does not fit its column at the normal size, so it is drawn below 7 points.
    EXPECT_LT(doc.attributesOf(*wide).pointSize, 7);
}

// The tax of a grantor operation is the grantors times the fixed amount less the line's
// exemption per cent (taken in floating point and rounded to the ten-thousandth, as the entry
// computes it); the count printed takes that exemption back out.
TEST_F(OperationsDetailTest, GrantorCountTakesTheLinesExemptionBackOut) {
    // A grantor costs 1234.56 in 2024 and 10.00 in earlier years.
    addCode(20, Money::fromUnits(10), {{2024, Money::fromRaw(12345600)}});  // 1234.56 in 2024
    const Money fixed2024 = Money::fromRaw(12345600);
    // Mirrors the entry's tax: the full amount less its exemption, taken in floating point. For 3
    // grantors at 50 % this gives 1851.84, which over the full 1234.56 would be 1.5 and round to 2
    // rather than 3.
    const auto taxOf = [](Money fixed, int grantors, double perCent) {
        const Money computed = fixed * grantors;
        return computed - Money::fromDouble(computed.toDouble() * (perCent / 100));
    };
    struct Case {
        int deedYear;
        Money perceived;
        Money exemptPerCent;
        std::string text;
    } cases[] = {
        {2024, taxOf(fixed2024, 3, 0), Money{}, "Poder(3 otorgantes)"},
        {2024, taxOf(fixed2024, 3, 50), Money::fromUnits(50), "Poder(3 otorgantes)"},  // not 2
        {2024, taxOf(fixed2024, 1, 50), Money::fromUnits(50), "Poder(1 otorgante)"},
        {2024, taxOf(fixed2024, 4, 25), Money::fromUnits(25), "Poder(4 otorgantes)"},
        {2024, taxOf(fixed2024, 7, 33.33), Money::fromRaw(333300), "Poder(7 otorgantes)"},
        {2024, taxOf(fixed2024, 12, 80), Money::fromUnits(80), "Poder(12 otorgantes)"},
        {2024, taxOf(fixed2024, 2, 99.99), Money::fromRaw(999900), "Poder(2 otorgantes)"},
        // Halves go to the even neighbour: 10.00 less 50 % is 5.00 a grantor.
        {2014, Money::fromRaw(125000), Money::fromUnits(50), "Poder(2 otorgantes)"},  // 2.5
        {2014, Money::fromRaw(175000), Money::fromUnits(50), "Poder(4 otorgantes)"},  // 3.5
        {2014, Money::fromRaw(175001), Money::fromUnits(50), "Poder(4 otorgantes)"},  // just over
        {2014, Money::fromRaw(124999), Money::fromUnits(50), "Poder(2 otorgantes)"},  // just under
        // Nothing is left to count by when the whole tax is exempt.
        {2024, Money{}, Money::fromUnits(100), "Poder"},
    };
    // Every case uses code 20 with its own exemption, so the count divides by the fixed amount
    // reduced by that per cent. For 2014 at 50 % this is 5.00, so 12.50 gives 2.5, rounded to 2,
    // and 17.50 gives 3.5, rounded to 4.
    int number = 0;
    for (const Case& c : cases) {
        db::PercabeRecord d = deed("A", ++number);
        d.pCabAno = c.deedYear;
        addDeed(d);
        addLine(d, 1, 20, "Poder", c.perceived, "S", 0, c.exemptPerCent);
    }
    const std::vector<std::string> texts = operationTexts(print());
    ASSERT_EQ(texts.size(), std::size(cases));
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i], cases[i].text) << i;
}

TEST_F(OperationsDetailTest, LinesFillPagesUnderTheirHeadingWithAFooterOnEach) {
    // Page one holds the lines that fit below kFirstLineTop and page two those below the heading
    // alone; filling both exactly pushes the totals row onto a third page.
    const int L = pageLength();
    const int onPageOne = (L - kFirstLineTop) / kDetailLineHeight;
    const int onPageTwo = (L - kDetailHeadingHeight) / kDetailLineHeight;
    const db::PercabeRecord d = deed("A", 1);
    addDeed(d);
    for (int n = 1; n <= onPageOne + onPageTwo; ++n)
        addLine(d, n, 5, "OPERACION " + std::to_string(n), Money::fromUnits(1));

    const ReportDocument& doc = print();
    ASSERT_EQ(doc.pages.size(), 3u);  // the totals follow on a third page
    std::vector<int> pageOneTops, pageTwoTops;
    for (int n = 0; n < onPageOne; ++n)
        pageOneTops.push_back(kFirstLineTop + n * kDetailLineHeight);
    for (int n = 0; n < onPageTwo; ++n)
        pageTwoTops.push_back(kDetailHeadingHeight + n * kDetailLineHeight);
    EXPECT_EQ(RectTops(doc.pages[0], 26), pageOneTops);
    EXPECT_EQ(RectTops(doc.pages[1], 26), pageTwoTops);
    // Later pages repeat the heading but not the column titles.
    EXPECT_EQ(doc.pages[1].findText("Nº Escritura"), nullptr);
    EXPECT_EQ(TextIn(doc.pages[2], {8, kDetailHeadingHeight + 1, 156, kDetailHeadingHeight + 19}),
              "Cantidad Operaciones");

    // A page whose content ends exactly at L has its footer there, the others at L + 1.
    const int pageTwoEnd = kDetailHeadingHeight + onPageTwo * kDetailLineHeight;
    // Only page two can end exactly at L, when its lines fill it to the last unit; the other pages
    // put the footer at L + 1.
    const int footerTops[] = {L + 1, pageTwoEnd == L ? L : L + 1, L + 1};
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        SCOPED_TRACE(p);
        const ReportPage& page = doc.pages[p];
        // Every page carries its number, the print date, the footer text and the two coloured
        // titles.
        EXPECT_EQ(TextIn(page, {678, 33, 725, 51}), std::to_string(p + 1));
        EXPECT_EQ(TextIn(page, {650, 6, 725, 24}), "14/03/2024");
        const int f = footerTops[p];
        EXPECT_EQ(TextIn(page, {8, f + 3, 367, f + 15}), "Aplicativo TARVI - Versión 1.12");
        EXPECT_EQ(doc.attributesOf(*page.findText("ESCRIBANOS PÚBLICOS")).color, (ReportColor{0, 0, 128}));
        EXPECT_EQ(doc.attributesOf(*page.findText("Detalle de Operaciones")).color, (ReportColor{0, 0, 192}));
    }
}

// With no deeds, the agent name is blank, the amount is 0,00, the count 0 stands on the first
// line's row and no annulled heading is drawn.
TEST_F(OperationsDetailTest, AStatementWithoutDeedsIsOnePageWithTheCountZero) {
    const ReportDocument& doc = print();
    ASSERT_EQ(doc.pages.size(), 1u);
    const ReportPage& page = doc.pages[0];
    EXPECT_EQ(TextIn(page, {406, kDetailHeadingHeight + 5, 725, kDetailHeadingHeight + 23}), "");
    EXPECT_EQ(TextIn(page, {646, kDetailHeadingHeight + 28, 725, kDetailHeadingHeight + 46}), "0,00");
    EXPECT_EQ(TextIn(page, {162, kFirstLineTop + 1, 193, kFirstLineTop + 19}), "0");
    EXPECT_EQ(page.findText("Escrituras Desistidas"), nullptr);
}

}  // namespace
