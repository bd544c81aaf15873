#include "statements/StatementTotals.h"

#include "Rows.h"
#include "support/TestDatabase.h"
#include "support/UnreadableTables.h"

#include <gtest/gtest.h>

namespace tarvi::statements {
namespace {

using test::Certificate;
constexpr auto Deed = test::SavedDeed;  // a never-saved header counts for nothing
using test::Put;

struct LastPanel : StatusSink {
    std::string text;
    int calls = 0;
    void setPanel(int panel, const std::string& t) override {
        if (panel == 3) {
            text = t;
            ++calls;
        }
    }
};

const StatementKey kMarch{"7", 2024, 3, 0};

class StatementTotals : public ::testing::Test {
protected:
    test::TestDatabase t;
    LastPanel panel;
    Context ctx{t.db(), t.dialogs(), panel};

    db::DeclaraRecord stored(const StatementKey& k = kMarch) {
        return *test::Get(t.db(), db::DeclaraMap(), test::Statement(k));
    }
};

TEST_F(StatementTotals, CountsEveryCaseOfItsOwnDeedsOnly) {
    auto& db = t.db();
    Put(db, db::DeclaraMap(), test::Statement(kMarch));
    // A 10: active, certificate 950 of 2023, annulled in CONSTANCIA.
    auto a10 = Deed({"7", "A", 10, 2024, 0, 0}, kMarch);
    a10.pCabTotalSel = Money::fromUnits(100);
    a10.pCabNroCons = 950;
    a10.pCabAnoCons = 2023;
    Put(db, db::PercabeMap(), a10);
    Put(db, db::ConstanciaMap(), Certificate({"7", "A", 10, 2024, 0, 0}, 2023, 950, 1));
    // A 11: annulled with a paid slip: in the payments, not in the total perceived.
    auto a11 = Deed({"7", "A", 11, 2024, 0, 0}, kMarch);
    a11.pCabTotalSel = Money::fromUnits(50);
    a11.pCabAnula = "S ";
    a11.pCabBolFPago = Date(2024, 3, 20);
    a11.pCabBolImporte = a11.pCabTotalSel;
    Put(db, db::PercabeMap(), a11);
    // B 5: a slip number without payment date counts in no payment; certificate 3 of 2024, active.
    auto b5 = Deed({"7", "B", 5, 2024, 0, 0}, kMarch);
    b5.pCabTotalSel = Money::fromRaw(300001);
    b5.pCabBoleta = 12;
    b5.pCabNroCons = 3;
    b5.pCabAnoCons = 2024;
    Put(db, db::PercabeMap(), b5);
    Put(db, db::ConstanciaMap(), Certificate({"7", "B", 5, 2024, 0, 0}, 2024, 3, 0));
    // A 12, stored with trailing blanks and a deed sequence other than the statement's; paid;
    // certificate 7 without its CONSTANCIA row. PCabAnula "s" is not annulled.
    auto a12 = Deed({"7  ", "A", 12, 2024, 0, 1}, kMarch);
    a12.pCabTotalSel = Money::fromUnits(20);
    a12.pCabBolFPago = Date(2024, 3, 21);
    a12.pCabBolImporte = a12.pCabTotalSel;
    a12.pCabNroCons = 7;
    a12.pCabAnoCons = 2024;
    a12.pCabAnula = "s";
    Put(db, db::PercabeMap(), a12);
    // Neighbours: another month, another sequence, another agent.
    for (const auto& [deed, st] : {std::pair<DeedKey, StatementKey>{{"7", "A", 1, 2024, 0, 0}, {"7", 2024, 4, 0}},
                                   {{"7", "A", 99, 2024, 0, 1}, {"7", 2024, 3, 1}},
                                   {{"71", "A", 13, 2024, 0, 0}, {"71", 2024, 3, 0}}}) {
        auto n = Deed(deed, st);
        n.pCabTotalSel = Money::fromUnits(1000);
        n.pCabBolFPago = Date(2024, 3, 1);
        n.pCabBolImporte = n.pCabTotalSel;
        n.pCabNroCons = 1;
        Put(db, db::PercabeMap(), n);
    }

    ASSERT_EQ(PACTUALDECLARA(ctx, {"7   ", 2024, 3, 0}), db::RecordOutcome::Done);
    const auto d = stored();
    EXPECT_EQ(d.decCantEsc, 4);
    EXPECT_EQ(d.decCantEscAnu, 1);
    EXPECT_EQ(d.decCantPagosAdelan, 2);
    EXPECT_EQ(d.decPagosAdelan, Money::fromUnits(70));
    EXPECT_EQ(d.decTotalPercibido, Money::fromRaw(1500001));
    EXPECT_EQ(d.decMontoDepositar, Money::fromRaw(800001));
    EXPECT_EQ(d.decMontoPagado, Money{});
    EXPECT_EQ(d.decConsEmitidas, 3);
    EXPECT_EQ(d.decConsAnuladas, 1);
    EXPECT_EQ(d.decNroConsP, 3);
    EXPECT_EQ(d.decNroConsU, 950);
    EXPECT_EQ(d.decEscNroP, 10);  // protocol letter first: A 10 ... B 5
    EXPECT_EQ(d.decEscNroU, 5);
    EXPECT_EQ(panel.text, "Nro:     5");
}

TEST_F(StatementTotals, AnnulledPaidDeedsMakeTheAmountNegative) {
    Put(t.db(), db::DeclaraMap(), test::Statement(kMarch));
    auto a = Deed({"7", "A", 1, 2024, 0, 0}, kMarch);
    a.pCabAnula = "S";
    a.pCabTotalSel = Money::fromUnits(40);
    a.pCabBolFPago = Date(2024, 3, 2);
    a.pCabBolImporte = a.pCabTotalSel;
    Put(t.db(), db::PercabeMap(), a);
    ASSERT_EQ(PACTUALDECLARA(ctx, kMarch), db::RecordOutcome::Done);
    EXPECT_EQ(stored().decMontoDepositar, Money::fromUnits(-40));
    EXPECT_EQ(stored().decCantEscAnu, 1);
}

// A slip paid for 1 500.00 counts 1 500.00 in advance whatever the deed's total became after the
// payment data were stored: a line added, lines deleted, the deed annulled. The difference is
// left to the deposit, negative when the deed lost more than was paid.
TEST_F(StatementTotals, APaidSlipCountsWhatItsPaymentPaidAndLaterChangesGoToTheDeposit) {
    const Money paid = Money::fromUnits(1500);
    struct Case {
        const char* what;
        Money totalNow;
        const char* anula;
        Money perceived;
        Money deposit;
    } cases[] = {
        {"a line added", Money::fromUnits(50001500), "", Money::fromUnits(50001500), Money::fromUnits(50000000)},
        {"unchanged", paid, "", paid, Money{}},
        {"a line deleted", Money::fromUnits(1000), "", Money::fromUnits(1000), Money::fromUnits(-500)},
        {"annulled", Money{}, "S", Money{}, Money::fromUnits(-1500)},
    };
    int month = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StatementKey key{"7", 2025, ++month, 0};
        Put(t.db(), db::DeclaraMap(), test::Statement(key));
        auto d = Deed({"7", "A", 20 + month, 2025, 0, 0}, key);
        d.pCabBoleta = 20;
        d.pCabBolFPago = Date(2025, month, 15);
        d.pCabBolNLiq = 556677;
        d.pCabBolALiq = 2025;
        d.pCabBolImporte = paid;
        d.pCabTotalSel = c.totalNow;
        d.pCabAnula = c.anula;
        Put(t.db(), db::PercabeMap(), d);
        ASSERT_EQ(PACTUALDECLARA(ctx, key), db::RecordOutcome::Done);
        const auto s = stored(key);
        EXPECT_EQ(s.decCantPagosAdelan, 1);
        EXPECT_EQ(s.decPagosAdelan, paid);
        EXPECT_EQ(s.decTotalPercibido, c.perceived);
        EXPECT_EQ(s.decMontoDepositar, c.deposit);
    }
}

// A payment stored by a program that does not keep the amount paid (NULL), or on a header that
// never had one recorded (0), paid the deed's total: it counts that, not nothing.
TEST_F(StatementTotals, APaidSlipWithNoAmountRecordedCountsTheDeedsTotal) {
    int month = 0;
    for (const char* none : {"NULL", "0"}) {
        SCOPED_TRACE(none);
        const StatementKey key{"7", 2026, ++month, 0};
        Put(t.db(), db::DeclaraMap(), test::Statement(key));
        auto d = Deed({"7", "A", 40 + month, 2026, 0, 0}, key);
        d.pCabBoleta = 41;
        d.pCabBolFPago = Date(2026, month, 15);
        d.pCabTotalSel = Money::fromUnits(1500);
        Put(t.db(), db::PercabeMap(), d);
        t.exec("UPDATE PERCABE SET PCabBolImporte = " + std::string(none) +
               " WHERE PCabEsNro = " + std::to_string(40 + month));
        ASSERT_EQ(PACTUALDECLARA(ctx, key), db::RecordOutcome::Done);
        EXPECT_EQ(stored(key).decCantPagosAdelan, 1);
        EXPECT_EQ(stored(key).decPagosAdelan, Money::fromUnits(1500));
        EXPECT_EQ(stored(key).decMontoDepositar, Money{});
    }
}

TEST_F(StatementTotals, NoDeedsWritesZerosOverEveryField) {
    auto s = test::Statement(kMarch);
    s.decCantEsc = 5;
    s.decTotalPercibido = Money::fromUnits(9);
    s.decMontoDepositar = Money::fromUnits(9);
    s.decEscNroP = 4;
    s.decNroConsU = 8;
    s.decConsAnuladas = 1;
    s.decPeriodo = "2024/03-0";
    Put(t.db(), db::DeclaraMap(), s);
    ASSERT_EQ(PACTUALDECLARA(ctx, kMarch), db::RecordOutcome::Done);
    auto expected = test::Statement(kMarch);
    expected.decPeriodo = "2024/03-0";  // not one of the thirteen
    const auto d = stored();
    EXPECT_EQ(d.decCantEsc, 0);
    EXPECT_EQ(d.decTotalPercibido, Money{});
    EXPECT_EQ(d.decMontoDepositar, Money{});
    EXPECT_EQ(d.decEscNroP, 0);
    EXPECT_EQ(d.decNroConsU, 0);
    EXPECT_EQ(d.decConsAnuladas, 0);
    EXPECT_EQ(d.decPeriodo, "2024/03-0");
    EXPECT_EQ(panel.calls, 0);
}

// A header never saved (an editor at work, or one stopped before its save), here with the count
// and total of the line its editor stored, is none of the statement's deeds.
TEST_F(StatementTotals, ADeedNeverSavedIsNotCounted) {
    Put(t.db(), db::DeclaraMap(), test::Statement(kMarch));
    auto saved = Deed({"7", "A", 10, 2024, 0, 0}, kMarch);
    saved.pCabTotalSel = Money::fromUnits(100);
    Put(t.db(), db::PercabeMap(), saved);
    auto unsaved = test::Deed({"7", "A", 11, 2024, 0, 0}, kMarch);
    unsaved.pCabCantOper = 1;
    unsaved.pCabTotalSel = Money::fromUnits(40);
    Put(t.db(), db::PercabeMap(), unsaved);
    ASSERT_EQ(PACTUALDECLARA(ctx, kMarch), db::RecordOutcome::Done);
    const auto d = stored();
    EXPECT_EQ(d.decCantEsc, 1);
    EXPECT_EQ(d.decEscNroU, 10);
    EXPECT_EQ(d.decTotalPercibido, Money::fromUnits(100));
    EXPECT_EQ(d.decMontoDepositar, Money::fromUnits(100));
}

// What was presented stays as presented, whoever recounts (the register's close among them);
// taken back from presented, the statement is recounted again.
TEST_F(StatementTotals, APresentedStatementKeepsTheTotalsItWasPresentedWith) {
    auto s = test::Statement(kMarch);
    s.decCantEsc = 4;
    s.decEscNroU = 9;
    s.decTotalPercibido = Money::fromUnits(90);
    s.decMontoDepositar = Money::fromUnits(90);
    s.decPresentada = 1;
    Put(t.db(), db::DeclaraMap(), s);
    auto deed = Deed({"7", "A", 10, 2024, 0, 0}, kMarch);
    deed.pCabTotalSel = Money::fromUnits(100);
    Put(t.db(), db::PercabeMap(), deed);
    ASSERT_EQ(PACTUALDECLARA(ctx, kMarch), db::RecordOutcome::Done);
    EXPECT_EQ(stored().decCantEsc, 4);
    EXPECT_EQ(stored().decEscNroU, 9);
    EXPECT_EQ(stored().decTotalPercibido, Money::fromUnits(90));
    EXPECT_EQ(stored().decMontoDepositar, Money::fromUnits(90));
    t.exec("UPDATE DECLARA SET DecPresentada = 0");
    ASSERT_EQ(PACTUALDECLARA(ctx, kMarch), db::RecordOutcome::Done);
    EXPECT_EQ(stored().decCantEsc, 1);
    EXPECT_EQ(stored().decTotalPercibido, Money::fromUnits(100));
}

TEST_F(StatementTotals, MissingKeyWritesNothing) {
    Put(t.db(), db::DeclaraMap(), test::Statement(kMarch));
    Put(t.db(), db::PercabeMap(), Deed({"7", "A", 1, 2024, 0, 1}, {"7", 2024, 3, 1}));
    EXPECT_EQ(PACTUALDECLARA(ctx, {"7", 2024, 3, 1}), db::RecordOutcome::NotFound);
    EXPECT_EQ(test::Count(t.db(), "DECLARA"), 1);
    EXPECT_EQ(stored().decCantEsc, 0);
    EXPECT_EQ(PACTUALDECLARA(ctx, {"", 2024, 3, 0}), db::RecordOutcome::NoAction);
}

// The statement, a deed or a certificate that cannot be read leaves the totals as they were:
// never a partial walk written as the whole statement, nor a statement taken for missing.
TEST_F(StatementTotals, ARowThatCannotBeReadWritesNothingAndSaysSo) {
    auto s = test::Statement(kMarch);
    s.decCantEsc = 5;
    s.decConsAnuladas = 1;
    s.decTotalPercibido = Money::fromUnits(9);
    Put(t.db(), db::DeclaraMap(), s);
    auto deed = Deed({"7", "A", 1, 2024, 0, 0}, kMarch);
    deed.pCabTotalSel = Money::fromUnits(100);
    deed.pCabNroCons = 4;
    deed.pCabAnoCons = 2024;
    Put(t.db(), db::PercabeMap(), deed);
    Put(t.db(), db::ConstanciaMap(), Certificate({"7", "A", 1, 2024, 0, 0}, 2024, 4, 1));
    for (const char* table : {"DECLARA", "PERCABE", "CONSTANCIA"}) {
        db::RecordOutcome outcome;
        {
            test::UnreadableTables unreadable(t.db(), {table});
            outcome = PACTUALDECLARA(ctx, kMarch);
        }
        EXPECT_EQ(outcome, db::RecordOutcome::Failed) << table;
        const auto d = stored();
        EXPECT_EQ(d.decCantEsc, 5) << table;
        EXPECT_EQ(d.decConsAnuladas, 1) << table;
        EXPECT_EQ(d.decTotalPercibido, Money::fromUnits(9)) << table;
        EXPECT_EQ(t.db().transactionDepth(), 0) << table;
    }
    ASSERT_EQ(PACTUALDECLARA(ctx, kMarch), db::RecordOutcome::Done) << "read again, the same deeds count";
    EXPECT_EQ(stored().decCantEsc, 1);
    EXPECT_EQ(stored().decConsAnuladas, 1);
    EXPECT_EQ(stored().decTotalPercibido, Money::fromUnits(100));
}

TEST_F(StatementTotals, HeldFileGivesLockedAndLeavesTheRow) {
    auto s = test::Statement(kMarch);
    s.decCantEsc = 5;
    Put(t.db(), db::DeclaraMap(), s);
    Put(t.db(), db::PercabeMap(), Deed({"7", "A", 1, 2024, 0, 0}, kMarch));
    auto other = t.openSecond();
    ASSERT_TRUE(other->begin());
    t.db().setBusyTimeout(50);
    EXPECT_EQ(PACTUALDECLARA(ctx, kMarch), db::RecordOutcome::Locked);
    other->rollback();
    EXPECT_EQ(stored().decCantEsc, 5);
}

}  // namespace
}  // namespace tarvi::statements
