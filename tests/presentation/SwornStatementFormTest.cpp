/*
 * Checks the sworn statement form that RDDJJ lays out, by reading texts back from exact boxes on
 * the finished pages. Each test seeds locality, agent, statement and deed rows through the
 * fixture, then calls print(), which sends one run to the screen and returns the document it
 * finished. Block tops are built from the fixture's heading, presentation, period, payment and
 * closing heights, so the boxes follow the blocks when those heights change. The cases cover which
 * deeds a protocol range counts, the payments detail, when the banner and the payment heading
 * appear, paging, a statement that is not found, totals brought up to date before printing, and a
 * refusal when another connection holds the file.
 */
#include "PresentationFixture.h"
#include "presentation/StatementDeeds.h"
#include "presentation/SwornStatementForm.h"
#include "support/OneRefusal.h"
#include "db/Recordset.h"
#include "statements/StatementTotals.h"

using namespace tarvi;
using namespace tarvi::test;
using namespace tarvi::presentation;

namespace {

// The presentation block sits right under the form heading and the period block under it.
// kAfterPeriod is where page one goes on: the payment heading when there is one, otherwise the
// closing block.
constexpr int kPresentationTop = kFormHeadingHeight;
constexpr int kPeriodTop = kPresentationTop + kFormPresentationHeight;
constexpr int kAfterPeriod = kPeriodTop + kFormPeriodHeight;

class SwornStatementFormTest : public PresentationFixture {
protected:
    // The destination is chosen again before each call. The expectation that exactly one document
    // was added shows that a single call finished a single document, so back() is the document of
    // this call.
    const ReportDocument& print(const StatementKey& key = kStatement) {
        // Taken before the call so that documents from earlier prints in the same test do not
        // count.
        const std::size_t before = reports.finished().size();
        reports.nextDestination(ReportDestination::Screen);
        RDDJJ(tdb.ctx(), reports, key);
        EXPECT_EQ(reports.finished().size(), before + 1);
        return reports.finished().back().document;
    }

    // The statement of the fixture with deeds of A, B and E, an annulled one, two slips and a
    // deed of another statement of the agent.
    void addFixtureStatement() {
        // The padded name comes out trimmed in "Villa María, 14/03/24", and the lower-case agent
        // name below is printed as "PÉREZ JUAN".
        addLocality(7, "  Villa María  ");
        addAgent("AG1", "pérez juan", 7);
        db::DeclaraRecord s = statement();
        s.decFecVenc = Date(2024, 4, 15);
        // Certificates 100 to 104, with 5 issued and 1 annulled, are printed in that order on the
        // row at kPeriodTop + 101.
        s.decNroConsP = 100;
        s.decNroConsU = 104;
        s.decConsEmitidas = 5;
        s.decConsAnuladas = 1;
        // Prints as 1234,50 in the closing block. The deposit of 9345000 raw is this total less
        // the advance of 300, and it prints as 934,50.
        s.decTotalPercibido = Money::fromRaw(12345000);
        s.decPagosAdelan = Money::fromUnits(300);
        s.decMontoDepositar = Money::fromRaw(9345000);
        // Presented: the form prints the figures it was presented with, not ones recomputed.
        s.decPresentada = 1;
        addStatement(s);

        // The only deed with a full payment: slip, date and liquidation 55/2024 all show on its
        // payment line.
        db::PercabeRecord a10 = deed("A", 10);
        a10.pCabBoleta = 100;
        a10.pCabTotalSel = Money::fromUnits(200);
        a10.pCabBolFPago = Date(2024, 3, 10);
        a10.pCabBolImporte = a10.pCabTotalSel;
        a10.pCabBolNLiq = 55;
        a10.pCabBolALiq = 2024;
        addDeed(a10);
        db::PercabeRecord a12 = deed("A", 12);
        // Annulled, yet it still falls in protocol A's range and adds the 1 in the annulled
        // column.
        a12.pCabAnula = "S";
        addDeed(a12);
        db::PercabeRecord a11 = deed("A", 11);
        // A deed year of 2023 does not keep it out of this statement's protocol A count.
        a11.pCabEsAno = 2023;
        addDeed(a11);
        db::PercabeRecord b5 = deed("B", 5);
        b5.pCabBoleta = 101;
        b5.pCabTotalSel = Money::fromUnits(100);
        // Has a slip but no payment date or liquidation, so its line prints an empty date and 0
        // and 0.
        addDeed(b5);
        // Gives protocol E its own row, 7 to 7, but no payment line because it has no slip.
        addDeed(deed("E", 7));
        // A 14: a header never saved (its workstation stopped inside "Nueva Escritura"), with
        // the count and total of the line stored: none of the statement's deeds.
        db::PercabeRecord a14 = deed("A", 14);
        // The empty date is what marks the header as never saved. The count and total on it must
        // not reach the counts.
        a14.pCabFecha = Date();
        a14.pCabCantOper = 1;
        a14.pCabTotalSel = Money::fromUnits(40);
        addDeed(a14);
        // Belongs to the same agent's month 2 statement. Its number 13 and slip 200 must not
        // appear on this form.
        db::PercabeRecord other = deed("A", 13, {"AG1", 2024, 2, 0});
        other.pCabBoleta = 200;
        addDeed(other);
    }
};

// The period rows at kPeriodTop + 203, + 240 and + 277 are protocols A, B and E, each giving first
// number, last number, count and annulled count.
TEST_F(SwornStatementFormTest, PresentationPeriodAndProtocolCounts) {
    addFixtureStatement();
    const ReportDocument& doc = print();
    EXPECT_EQ(doc.setup.documentName, "Presentación DDJJ");
    // The file name is built from the agent and the key's year, month and sequence.
    EXPECT_EQ(doc.setup.fileName, "F-0184 AG1 2024-03-0");
    EXPECT_EQ(reports.captions(), (std::vector<std::string>{"Presentación DDJJ"}));
    const ReportPage& page = doc.pages[0];
    const int p = kPresentationTop;
    const int q = kPeriodTop;
    struct Case {
        ReportBox box;
        std::string text;
    } cases[] = {
        {{364, p + 4, 467, p + 22}, "Original"},
        {{471, p + 4, 484, p + 22}, ""},
        {{102, p + 36, 181, p + 54}, "AG1"},
        {{596, p + 36, 699, p + 54}, "20-12345678-6"},
        {{155, p + 64, 474, p + 82}, "PÉREZ JUAN"},
        {{102, p + 92, 125, p + 110}, "45"},
        {{672, p + 92, 699, p + 110}, "T"},
        {{102, q + 8, 117, q + 26}, "3"},
        {{132, q + 8, 163, q + 26}, "2024"},
        {{176, q + 8, 183, q + 26}, "0"},
        {{624, q + 8, 699, q + 26}, "15/04/2024"},
        {{145, q + 101, 192, q + 119}, "100"},
        {{274, q + 101, 321, q + 119}, "104"},
        {{406, q + 101, 437, q + 119}, "5"},
        {{528, q + 101, 559, q + 119}, "1"},
        // Protocol A: 10 (2024), 11 (2023), 12 (annulled) in number order; the other statement's 13
        // and the never-saved 14 are left out.
        {{145, q + 203, 192, q + 221}, "10"},
        {{274, q + 203, 321, q + 221}, "12"},
        {{406, q + 203, 453, q + 221}, "3"},
        {{528, q + 203, 559, q + 221}, "1"},
        {{145, q + 240, 192, q + 258}, "5"},
        {{274, q + 240, 321, q + 258}, "5"},
        {{406, q + 240, 453, q + 258}, "1"},
        {{528, q + 240, 559, q + 258}, "0"},
        {{146, q + 277, 193, q + 295}, "7"},
        {{275, q + 277, 322, q + 295}, "7"},
        {{407, q + 277, 454, q + 295}, "1"},
        {{529, q + 277, 560, q + 295}, "0"},
    };
    // The text is streamed so that a failing case is named in the output.
    for (const auto& c : cases)
        EXPECT_EQ(TextIn(page, c.box), c.text) << c.text;
    // Besides its text, the CUIT is checked to be right aligned in its box.
    EXPECT_EQ(page.findText("20-12345678-6")->align, ReportAlign::Right);
    EXPECT_EQ(doc.attributesOf(*page.findText("Constancias de Percepción")).fontName, "Tahoma");
    // Font names are compared exactly, so this heading's short name must be kept as it stands.
    EXPECT_EQ(doc.attributesOf(*page.findText("Escrituras")).fontName, "taho");
}

TEST_F(SwornStatementFormTest, PaymentsClosingAndPlaceAndDate) {
    addFixtureStatement();
    const ReportDocument& doc = print();
    // Texts from all pages are joined in page order, so a label and the values after it can be
    // followed across a page break.
    std::vector<std::string> all;
    for (const ReportPage& page : doc.pages)
        for (const std::string& t : page.texts())
            all.push_back(t);
    // Returns the count texts that follow the first match of the label. If the label is missing,
    // or fewer than count texts follow it, the result is empty. For example, a label that is the
    // last text leaves end − it = 1, which is not more than any count of 1 or more.
    auto after = [&](const std::string& label, std::size_t count) {
        auto it = std::find(all.begin(), all.end(), label);
        EXPECT_NE(it, all.end()) << label;
        if (it == all.end() || all.end() - it <= static_cast<std::ptrdiff_t>(count))
            return std::vector<std::string>{};
        return std::vector<std::string>(it + 1, it + 1 + static_cast<std::ptrdiff_t>(count));
    };
    // The slips of the statement's deeds in deed order; an unpaid one has no date, a liquidation of 0 prints 0/0.
    const std::vector<std::string> payments = after("Detalle de Pagos Anticipados", 14);
    // Each slip gives seven texts: deed id, slip, amount, payment date, liquidation number,
    // liquidation year and "/". For B-5 the date is empty and the liquidation is 0/0.
    EXPECT_EQ(payments, (std::vector<std::string>{"A-10-2024-0", "100", "200,00", "10/03/2024", "55", "2024", "/",
                                                  "B-5-2024-0", "101", "100,00", "", "0", "0", "/"}));
    EXPECT_EQ(std::count(all.begin(), all.end(), "A-13-2024-0"), 0);
    // The closing figures in order are deposit, advance and total, as presented with the
    // statement.
    EXPECT_EQ(after("Firma del Agente", 3), (std::vector<std::string>{"934,50", "300,00", "1234,50"}));
    EXPECT_EQ(after("El que suscribe", 1), (std::vector<std::string>{"PÉREZ JUAN"}));
    // The trimmed place and the date are joined by a comma, with a two-digit year.
    EXPECT_EQ(after("Lugar y Fecha", 1), (std::vector<std::string>{"Villa María, 14/03/24"}));
    // No banner, because the amount to deposit is positive.
    EXPECT_EQ(std::count(all.begin(), all.end(), "* * *    S I N    M O V I M I E N T O    * * *"), 0);
}

// From the cases, the banner appears only for a found statement of sequence 0 whose deposit is not
// above zero: a raw 1 already hides it. The payment heading needs a nonzero advance, and a payment
// line needs both the advance and a slip on the deed.
TEST_F(SwornStatementFormTest, BannerAndPaymentHeadingConditions) {
    struct Case {
        int sequence;
        bool found;
        Money toDeposit;
        Money advance;
        int slip;  // slip number of the statement's one deed
        bool banner;
        bool paymentHeading;
        int paymentLines;
    } cases[] = {
        {0, true, Money{}, Money{}, 0, true, false, 0},
        {0, true, Money::fromUnits(-5), Money{}, 0, true, false, 0},
        {0, true, Money::fromRaw(1), Money{}, 0, false, false, 0},
        {1, true, Money{}, Money{}, 0, false, false, 0},           // a rectification never
        {0, false, Money{}, Money{}, 0, false, false, 0},          // not found
        {0, true, Money{}, Money::fromUnits(50), 0, true, true, 0}, // heading without lines
        {0, true, Money::fromUnits(9), Money{}, 7, false, false, 0},// slips without advance
        {2, true, Money::fromUnits(9), Money::fromUnits(1), 7, false, true, 1},
    };
    // Each case gets its own 2023 month, so its statement and deed rows do not mix with those of
    // the other cases.
    int month = 0;
    for (const Case& c : cases) {
        const StatementKey key{"AG1", 2023, ++month, c.sequence};
        if (c.found) {
            db::DeclaraRecord s = statement(key);
            s.decMontoDepositar = c.toDeposit;
            s.decPagosAdelan = c.advance;
            s.decPresentada = 1;  // printed with these figures, not recomputed ones
            addStatement(s);
        }
        // The deed is added even when no statement row exists, so the not-found case still has a
        // deed under its key.
        db::PercabeRecord d = deed("A", month, key);
        d.pCabBoleta = c.slip;
        addDeed(d);
        const ReportDocument& doc = print(key);
        const ReportPage& page = doc.pages[0];
        SCOPED_TRACE(month);
        EXPECT_EQ(page.findText("* * *    S I N    M O V I M I E N T O    * * *") != nullptr, c.banner);
        EXPECT_EQ(page.findText("Detalle de Pagos Anticipados") != nullptr, c.paymentHeading);
        const std::vector<std::string> texts = page.texts();
        // Counts how often the deed's id text appears, which equals its number of payment lines.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), DeedText(d)), c.paymentLines);
    }
}

TEST_F(SwornStatementFormTest, ClosingBlockMovesToASecondPageWithItsHeadingAndEveryPageHasItsFooter) {
    const int L = pageLength();
    const int afterHeading = kAfterPeriod + kFormPaymentHeadingHeight;
    // The number of payment lines that still leaves room for the closing block on page one. For
    // instance, with 400 units left after the heading, a closing of 300 and lines of 20, 5 lines
    // fit and a 6th pushes the closing block to page two.
    const int fitWithClosing = (L - afterHeading - kFormClosingHeight) / kFormPaymentLineHeight;
    for (int lines : {fitWithClosing, fitWithClosing + 1}) {
        // Each run has its own month, and deed numbers of 100 × month + n stay unique across both
        // runs.
        const StatementKey key{"AG1", 2022, lines + 1, 0};
        db::DeclaraRecord s = statement(key);
        s.decPagosAdelan = Money::fromUnits(1);
        s.decMontoDepositar = Money::fromUnits(1);
        s.decPresentada = 1;  // printed with these figures, not recomputed ones
        addStatement(s);
        for (int n = 1; n <= lines; ++n) {
            db::PercabeRecord d = deed("A", 100 * key.month + n, key);
            d.pCabBoleta = n;
            addDeed(d);
        }
        const ReportDocument& doc = print(key);
        SCOPED_TRACE(lines);
        const bool fits = lines == fitWithClosing;
        ASSERT_EQ(doc.pages.size(), fits ? 1u : 2u);
        const ReportPage& last = doc.pages.back();
        // On page one the closing block follows the last line. On page two it starts right under
        // the form heading, with no payment heading before it.
        const int closingTop = fits ? afterHeading + lines * kFormPaymentLineHeight : kFormHeadingHeight;
        EXPECT_EQ(TextIn(last, {268, closingTop + 153, 365, closingTop + 171}), "El que suscribe");
        EXPECT_NE(last.findText("F-0184"), nullptr);
        // Every page ends in its footer rule and the version text, the first of two pages too.
        for (std::size_t n = 0; n < doc.pages.size(); ++n) {
            SCOPED_TRACE(n);
            const ReportPage& page = doc.pages[n];
            // The footer is a horizontal rule one unit below the page length, spanning 0 to 724.
            const bool rule = std::any_of(page.ops.begin(), page.ops.end(), [&](const ReportOp& op) {
                return op.kind == ReportOp::Kind::Line && op.box == ReportBox{0, L + 1, 724, L + 1};
            });
            EXPECT_TRUE(rule);
            EXPECT_EQ(TextIn(page, {14, L + 4, 373, L + 16}), "Aplicativo TARVI - Versión 1.12");
        }
    }
}

TEST_F(SwornStatementFormTest, PaymentLinesGoOnWithoutTheirHeading) {
    const int L = pageLength();
    const int firstLine = kAfterPeriod + kFormPaymentHeadingHeight;
    // The number of lines that fill page one below the payment heading. One more deed is added so
    // that exactly one line goes on to page two.
    const int onPageOne = (L - firstLine) / kFormPaymentLineHeight;
    db::DeclaraRecord s = statement();
    s.decPagosAdelan = Money::fromUnits(1);
    s.decMontoDepositar = Money::fromUnits(1);  // no banner
    s.decPresentada = 1;                        // printed with these figures, not recomputed ones
    addStatement(s);
    for (int n = 1; n <= onPageOne + 1; ++n) {
        db::PercabeRecord d = deed("B", n);
        d.pCabBoleta = n;
        addDeed(d);
    }
    const ReportDocument& doc = print();
    ASSERT_EQ(doc.pages.size(), 2u);
    // Page one is filled: its last line top is the first line top plus onPageOne − 1 line heights.
    EXPECT_EQ(RectTops(doc.pages[0], 27).back(), firstLine + (onPageOne - 1) * kFormPaymentLineHeight);
    const std::string lastDeed = "B-" + std::to_string(onPageOne + 1) + "-2024-0";
    // The overflowing line starts right under the form heading of page two.
    EXPECT_EQ(TextIn(doc.pages[1], {12, kFormHeadingHeight + 4, 131, kFormHeadingHeight + 22}), lastDeed);
    EXPECT_EQ(doc.pages[1].findText("Detalle de Pagos Anticipados"), nullptr);
    EXPECT_EQ(doc.pages[1].findText("Nro Boleta"), nullptr);
}

TEST_F(SwornStatementFormTest, StatementNotFound) {
    addLocality(7, "Villa María");
    addAgent("AG1", "PEREZ", 7);
    const int c = kFormHeadingHeight;
    {
        // Sequence 0: heading and the closing block alone, with totals 0 and no name or place.
        const ReportDocument& doc = print({"AG1", 2020, 1, 0});
        ASSERT_EQ(doc.pages.size(), 1u);
        const ReportPage& page = doc.pages[0];
        EXPECT_EQ(page.findText("Presentación :"), nullptr);
        EXPECT_EQ(TextIn(page, {268, c + 153, 365, c + 171}), "El que suscribe");
        EXPECT_EQ(TextIn(page, {372, c + 153, 691, c + 171}), "");
        EXPECT_EQ(TextIn(page, {109, c + 272, 508, c + 290}), "");
        EXPECT_EQ(TextIn(page, {620, c + 110, 699, c + 128}), "0,00");
    }
    {
        // A rectification: presentation and period blocks with the key's agent and period only.
        const ReportDocument& doc = print({"AG1", 2020, 1, 2});
        ASSERT_EQ(doc.pages.size(), 1u);
        const ReportPage& page = doc.pages[0];
        const int p = kPresentationTop;
        const int q = kPeriodTop;
        EXPECT_EQ(TextIn(page, {364, p + 4, 467, p + 22}), "");
        EXPECT_EQ(TextIn(page, {102, p + 36, 181, p + 54}), "AG1");
        EXPECT_EQ(TextIn(page, {596, p + 36, 699, p + 54}), "0");
        EXPECT_EQ(TextIn(page, {155, p + 64, 474, p + 82}), "");
        EXPECT_EQ(TextIn(page, {176, q + 8, 183, q + 26}), "2");
        EXPECT_EQ(TextIn(page, {624, q + 8, 699, q + 26}), "");
        EXPECT_EQ(TextIn(page, {145, q + 203, 192, q + 221}), "0");
        EXPECT_EQ(TextIn(page, {268, kAfterPeriod + 153, 365, kAfterPeriod + 171}), "El que suscribe");
        // No banner for a rectification, even with a zero deposit.
        EXPECT_EQ(page.findText("* * *    S I N    M O V I M I E N T O    * * *"), nullptr);
    }
}

// "Genera DDJJ" recomputed 1 500.00; another workstation then saves a line of 500.00 on the deed;
// "Imprime Formulario" prints what "Genera Archivo" writes: 2 000.00, stored as well.
TEST_F(SwornStatementFormTest, PrintsTheTotalsBroughtUpToDateAsTheFileHasThem) {
    addLocality(7, "Villa María");
    addAgent("AG1", "PEREZ", 7);
    addStatement(statement());
    db::PercabeRecord a10 = deed("A", 10);
    a10.pCabTotalSel = Money::fromUnits(1500);
    addDeed(a10);
    // Stores totals recomputed from the deed's 1500 before the second connection changes the deed.
    ASSERT_EQ(statements::PACTUALDECLARA(tdb.ctx(), kStatement), db::RecordOutcome::Done);
    // Changed through a second connection, so only a recomputation at print time can see 2000.
    ASSERT_TRUE(tdb.openSecond()->exec("UPDATE PERCABE SET PCabTotalSel = " +
                                        std::to_string(Money::fromUnits(2000).raw()) + " WHERE PCabEsNro = 10"));

    const ReportPage& page = print().pages.at(0);
    const int c = kAfterPeriod;
    EXPECT_EQ(TextIn(page, {620, c + 36, 699, c + 54}), "2000,00") << "Total Percibido";
    EXPECT_EQ(TextIn(page, {620, c + 110, 699, c + 128}), "2000,00") << "Monto a Depositar";
    // The statement row is read back by its key to show that the recomputed total was stored as
    // well as printed.
    db::Recordset rs(tdb.db(), "DECLARA", "IDECLARA");
    ASSERT_TRUE(rs.seek("=", {db::Value{kStatement.agent}, db::Value{2024}, db::Value{3}, db::Value{0}}));
    EXPECT_EQ(rs.money("DecTotalPercibido"), Money::fromUnits(2000));
}

// Another workstation holds the file past the wait: the totals cannot be brought up to date, so
// nothing is printed, and the refusal is said as every task says it.
TEST_F(SwornStatementFormTest, NothingIsPrintedWhenTheTotalsCannotBeBroughtUpToDate) {
    addStatement(statement());
    auto other = tdb.openSecond();
    // The second connection opens a transaction that takes the write lock and holds it until the
    // rollback below.
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    // A short busy wait makes the call give up quickly instead of waiting for the lock.
    tdb.db().setBusyTimeout(50);
    // RDDJJ is called directly instead of through print(), because print() expects a finished
    // document.
    reports.nextDestination(ReportDestination::Screen);
    RDDJJ(tdb.ctx(), reports, kStatement);
    other->exec("ROLLBACK");
    EXPECT_TRUE(reports.finished().empty());
    ExpectTheOneRefusal(tdb.dialogs());
}

// Only the statement row exists. The type reads "Rectificativa" and the sequence 1 is printed in
// the box next to it.
TEST_F(SwornStatementFormTest, ARectificationShowsItsSequence) {
    addStatement(statement({"AG1", 2024, 3, 1}));
    const ReportDocument& doc = print({"AG1", 2024, 3, 1});
    const int p = kPresentationTop;
    EXPECT_EQ(TextIn(doc.pages[0], {364, p + 4, 467, p + 22}), "Rectificativa");
    EXPECT_EQ(TextIn(doc.pages[0], {471, p + 4, 484, p + 22}), "1");
}

}  // namespace
