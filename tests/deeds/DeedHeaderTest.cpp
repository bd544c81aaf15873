/*
 * Checks the deed header routines, each case on a fresh test database: inserting a header, saving
 * it from an editor, reading its values, annulling and reactivating it, and refreshing its count
 * and total. The state table seeds a header in one stored state plus optional lines, runs one
 * action, then compares the outcome, the stored header and the dialog texts. Other tests cover
 * which stamps make a header count as saved, how a read reports that, and how OperationTotals
 * tallies lines.
 */
#include "db/NeverSavedDeed.h"
#include "deeds/DeedAnnulment.h"
#include "deeds/DeedHeader.h"
#include "deeds/OperationTotals.h"

#include "DeedFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvi::deeds {
namespace {

using db::RecordOutcome;
using test::Deed;
using test::kDeed;
using test::kStatement;
using test::Line;
using test::Put;

// None means no header row is stored; the other states choose what Stored writes.
enum class State { None, Open, Recorded, Annulled, Paid };

// Open is the bare record as inserted; every other state adds a date, period, payer, total and
// count, Annulled adds the "S" mark, and Paid replaces slip 3 with slip 46 paid on a date for the
// same 25.00.
db::PercabeRecord Stored(State s) {
    auto d = Deed(kDeed, kStatement);
    if (s == State::Open)
        return d;
    d.pCabFecha = Date(2024, 3, 2);
    d.pCabMes = 3;
    d.pCabAno = 2024;
    d.pCabPadNro = 4;
    d.pCabPadNom = "PAGADOR";
    d.pCabPadCuit = 20123456789;
    d.pCabTotalSel = Money::fromUnits(25);
    d.pCabCantOper = 1;
    d.pCabNroCons = 950;
    d.pCabBoleta = 3;
    d.pCabAnula = s == State::Annulled ? "S" : "";
    if (s == State::Paid) {
        d.pCabBoleta = 46;
        d.pCabBolFPago = Date(2024, 3, 10);
        d.pCabBolImporte = Money::fromUnits(25);
    }
    return d;
}

// Every row's clock returns this date, so a save or an annulment must stamp it as the recording
// date.
const Date kToday(2024, 4, 2);

TEST(DeedHeader, StateTable) {
    using Action = std::function<RecordOutcome(Context&)>;
    // The rows expect this insert to write exactly the Open header.
    const Action insert = [](Context& c) { return PGRABACABECERA(c, kDeed, 2024, 3, 0).outcome; };
    // Saves with payer CUIT 27111111113, name "OTRO" and number 8; the flag decides a save without
    // lines: 1 deletes the header, 0 leaves it with NoAction.
    const auto save = [](int flag, Date date = Date(2024, 3, 9)) {
        return Action([=](Context& c) {
            return PACTUALCABECERA(c, kDeed, date, 27111111113, "OTRO", 8, flag).outcome;
        });
    };
    // The modify editor's save: it read the header before.
    const auto saveAsRead = [](Context& c) {
        DeedHeaderValues read;
        const RecordOutcome found = PTRAEPERCE(c, kDeed, read);
        // A failed read becomes the action's outcome; only a found header hands its read values to
        // the save, which is what lets an annulled header be saved with Done.
        return found != RecordOutcome::Done
                   ? found
                   : PACTUALCABECERA(c, kDeed, Date(2024, 3, 9), 27111111113, "OTRO", 8, 0, &read).outcome;
    };
    // The rows show that an annulment with owns false succeeds only where no header exists, and is
    // refused as Duplicate over a stored one.
    const auto annul = [](bool owns) {
        return Action([=](Context& c) { return PGRABAESCANULADA(c, kDeed, Date(2024, 3, 9), 2024, 3, 0, owns); });
    };
    struct Row {
        const char* name;
        State from;
        int lines;  // lines with PDetNro > 0 (an extra line 0 is always there when lines > 0)
        Action action;
        RecordOutcome outcome;
        std::function<void(const std::optional<db::PercabeRecord>&)> check;
        // Whether exactly one box "No tiene Operaciones Grabadas!" is expected.
        bool message = false;
        std::string why = {};  // said after the message, in the same box
    };
    // Expects the header exactly as Stored wrote it for the state, compared field by field.
    const auto unchanged = [](State s) {
        return [s](const std::optional<db::PercabeRecord>& h) {
            ASSERT_TRUE(h);
            test::ExpectSameRows(db::PercabeMap(), {*h}, {Stored(s)});
        };
    };
    const auto gone = [](const std::optional<db::PercabeRecord>& h) { EXPECT_FALSE(h); };
    const auto saved = [](const char* anula) {
        return [anula](const std::optional<db::PercabeRecord>& h) {
            ASSERT_TRUE(h);
            EXPECT_EQ(h->pCabFecha, Date(2024, 3, 9));
            EXPECT_EQ(h->pCabMes, 3);
            EXPECT_EQ(h->pCabAno, 2024);
            EXPECT_EQ(h->pCabFecGraba, kToday);
            EXPECT_EQ(h->pCabCantOper, 2);
            EXPECT_EQ(h->pCabPadNro, 8);
            EXPECT_EQ(h->pCabPadCuit, 27111111113);
            EXPECT_EQ(h->pCabPadNom, "OTRO");
            EXPECT_EQ(h->pCabTotalSel, Money::fromRaw(123456));  // the perceived lines as stored
            EXPECT_EQ(h->pCabAnula, anula);
        };
    };
    // An annulled header keeps the mark, drops payer and total, still counts the lines, and
    // carries the statement month given as decMes.
    const auto annulledBlank = [](int decMes) {
        return [decMes](const std::optional<db::PercabeRecord>& h) {
            ASSERT_TRUE(h);
            EXPECT_EQ(h->pCabAnula, "S");
            EXPECT_EQ(h->pCabPadNro, 0);
            EXPECT_EQ(h->pCabPadNom, "");
            EXPECT_EQ(h->pCabTotalSel, Money{});
            EXPECT_EQ(h->pCabCantOper, 2);
            EXPECT_EQ(h->pCabFecGraba, kToday);
            EXPECT_EQ(h->decMes, decMes);
        };
    };
    const Row rows[] = {
        {"insert on none", State::None, 0, insert, RecordOutcome::Done,
         [](const std::optional<db::PercabeRecord>& h) {
             ASSERT_TRUE(h);
             test::ExpectSameRows(db::PercabeMap(), {*h}, {Stored(State::Open)});
         }},
        {"insert on recorded", State::Recorded, 0, insert, RecordOutcome::Duplicate, unchanged(State::Recorded)},
        {"save open", State::Open, 2, save(0), RecordOutcome::Done, saved("")},
        {"save annulled, read annulled", State::Annulled, 2, saveAsRead, RecordOutcome::Done, saved("S")},
        // A new deed's editor never read it annulled: the annulment was made elsewhere.
        {"save annulled, not read", State::Annulled, 2, save(0), RecordOutcome::Changed, unchanged(State::Annulled)},
        {"save without lines, flag 1", State::Recorded, 0, save(1), RecordOutcome::Done, gone, true},
        {"save without lines, flag 0", State::Recorded, 0, save(0), RecordOutcome::NoAction,
         unchanged(State::Recorded), true},
        {"save without lines, flag 1, slip paid", State::Paid, 0, save(1), RecordOutcome::NoAction,
         unchanged(State::Paid), true,
         "\nLa Escritura tiene pagada la Boleta de Pago Anticipado Nro 46: no se borra. Puede dejarla Sin Efecto."},
        // No header: deleted meanwhile, told by the editor, never as a deed without lines.
        {"save without lines or header", State::None, 0, save(1), RecordOutcome::NotFound, gone},
        {"save with lines, no header", State::None, 2, save(0), RecordOutcome::NotFound, gone},
        {"save with an empty date", State::Open, 2, save(0, EmptyDate), RecordOutcome::Done,
         [](const std::optional<db::PercabeRecord>& h) {
             ASSERT_TRUE(h);
             EXPECT_EQ(h->pCabMes, 0);
             // An empty date is stored as month 0 and year 100.
             EXPECT_EQ(h->pCabAno, 100);
         }},
        {"annul none", State::None, 2, annul(false), RecordOutcome::Done, annulledBlank(3)},
        {"annul own recorded", State::Recorded, 2, annul(true), RecordOutcome::Done, annulledBlank(3)},
        {"annul another's header", State::Recorded, 2, annul(false), RecordOutcome::Duplicate,
         unchanged(State::Recorded)},
    };
    // Each row gets its own database, so no row depends on what an earlier row stored.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        test::TestDatabase t;
        t.ctx().today = [] { return kToday; };
        test::AddAgentAndStatement(t.db());
        if (r.from != State::None)
            Put(t.db(), db::PercabeMap(), Stored(r.from));
        if (r.lines > 0) {
            Put(t.db(), db::PerdetaMap(), Line(kDeed, 0));
            for (int n = 1; n <= r.lines; ++n) {
                auto l = Line(kDeed, n);
                l.pDetAnula = n == 1 ? 1 : 0;  // annulled lines count
                l.pDetPercibe = "S";
                l.pDetImpSel = Money::fromRaw(n == 1 ? 100000 : 23456);
                Put(t.db(), db::PerdetaMap(), l);
            }
        }
        EXPECT_EQ(r.action(t.ctx()), r.outcome);
        // The header is looked up by its key after the action; an empty optional means it was
        // deleted or never written.
        r.check(test::Get(t.db(), db::PercabeMap(), Deed(kDeed, kStatement)));
        const std::vector<std::string> expected =
            r.message ? std::vector<std::string>{"No tiene Operaciones Grabadas!" + r.why} : std::vector<std::string>{};
        EXPECT_EQ(t.dialogs().texts(), expected);
    }
}

// An agent padded with trailing blanks still finds the stored header; a NotFound read leaves every
// output field as it was.
TEST(DeedHeader, ReadsTheHeaderValuesOnlyWhenFound) {
    test::TestDatabase t;
    Put(t.db(), db::PercabeMap(), Stored(State::Recorded));
    DeedHeaderValues v;
    DeedKey blanks = kDeed;
    blanks.agent = "7   ";
    ASSERT_EQ(PTRAEPERCE(t.ctx(), blanks, v), RecordOutcome::Done);
    EXPECT_EQ(v.date, Date(2024, 3, 2));
    EXPECT_EQ(v.payerCuit, 20123456789);
    EXPECT_EQ(v.payerNumber, 4);
    EXPECT_EQ(v.payerName, "PAGADOR");
    DeedHeaderValues kept{Date(2020, 1, 1), 5, 6, "X", {}};
    DeedKey other = kDeed;
    // A different bis is another key, so this read is NotFound and must not touch kept.
    other.bis = 1;
    EXPECT_EQ(PTRAEPERCE(t.ctx(), other, kept), RecordOutcome::NotFound);
    EXPECT_EQ(kept.date, Date(2020, 1, 1));
    EXPECT_EQ(kept.payerName, "X");
}

// Never saved is the header as "&Agregar" inserted it: any stamp of a save or an annulment
// makes it a deed of the statement, whether or not it has lines.
TEST(DeedHeader, NeverSavedIsTheInsertedHeaderAlone) {
    // Each case changes the inserted header in one way and states whether db::NeverSaved still
    // holds.
    struct Case {
        const char* what;
        void (*change)(db::PercabeRecord&);
        bool neverSaved;
    };
    const Case cases[] = {
        {"as inserted", [](db::PercabeRecord&) {}, true},
        {"with lines counted and a total", [](db::PercabeRecord& h) {
             h.pCabCantOper = 2;
             h.pCabTotalSel = Money::fromUnits(400);
         }, true},
        {"PCabAnula blank", [](db::PercabeRecord& h) { h.pCabAnula = " "; }, true},
        {"PCabAnula s", [](db::PercabeRecord& h) { h.pCabAnula = "s"; }, true},
        {"recorded", [](db::PercabeRecord& h) { h.pCabFecGraba = Date(2024, 3, 6); }, false},
        {"dated", [](db::PercabeRecord& h) { h.pCabFecha = Date(2024, 3, 2); }, false},
        {"payer number", [](db::PercabeRecord& h) { h.pCabPadNro = 4; }, false},
        {"payer CUIT", [](db::PercabeRecord& h) { h.pCabPadCuit = 20123456789; }, false},
        {"payer name", [](db::PercabeRecord& h) { h.pCabPadNom = "PAGADOR"; }, false},
        {"payer name of blanks", [](db::PercabeRecord& h) { h.pCabPadNom = "   "; }, true},
        // "Sin Efecto" stamps nothing but the mark: no recording date, date or payer.
        {"annulled", [](db::PercabeRecord& h) { h.pCabAnula = "S"; }, false},
        {"annulled, trailing blanks", [](db::PercabeRecord& h) { h.pCabAnula = "S "; }, false},
    };
    // Every case starts from the inserted header, so each change is judged alone: a blank or
    // lower-case "s" mark and a payer name of blanks still count as never saved, while "S" with or
    // without trailing blanks does not.
    for (const Case& c : cases) {
        db::PercabeRecord h = Deed(kDeed, kStatement);
        c.change(h);
        EXPECT_EQ(db::NeverSaved(h), c.neverSaved) << c.what;
    }
}

// The modify editor learns from its read whether the deed was ever saved.
TEST(DeedHeader, TheReadTellsAHeaderNeverSaved) {
    // One header goes through insert, annul, reactivate and save, and neverSaved is read after
    // three of those steps.
    test::TestDatabase t;
    test::AddAgentAndStatement(t.db());
    ASSERT_EQ(PGRABACABECERA(t.ctx(), kDeed, 2024, 3, 0).outcome, RecordOutcome::Done);
    DeedHeaderValues v;
    ASSERT_EQ(PTRAEPERCE(t.ctx(), kDeed, v), RecordOutcome::Done);
    EXPECT_TRUE(v.neverSaved) << "as inserted";
    ASSERT_EQ(PANULAESCRITURA(t.ctx(), kDeed).outcome, RecordOutcome::Done);
    ASSERT_EQ(PTRAEPERCE(t.ctx(), kDeed, v), RecordOutcome::Done);
    EXPECT_FALSE(v.neverSaved) << "annulled";
    ASSERT_EQ(PACTIVAESCRITURA(t.ctx(), kDeed).outcome, RecordOutcome::Done);
    // A line is stored first so the save has lines and keeps the header.
    Put(t.db(), db::PerdetaMap(), Line(kDeed, 1));
    ASSERT_EQ(PACTUALCABECERA(t.ctx(), kDeed, Date(2024, 3, 2), 0, "", 4, 0).outcome, RecordOutcome::Done);
    ASSERT_EQ(PTRAEPERCE(t.ctx(), kDeed, v), RecordOutcome::Done);
    EXPECT_FALSE(v.neverSaved) << "saved";
}

// RefreshDeedTotals counts every line but totals only the perceived ones; every other field must
// stay as Stored wrote it.
TEST(DeedHeader, RefreshRewritesOnlyCountAndTotal) {
    test::TestDatabase t;
    test::AddAgentAndStatement(t.db());
    Put(t.db(), db::PercabeMap(), Stored(State::Recorded));
    auto l1 = Line(kDeed, 1);
    l1.pDetPercibe = "S";
    l1.pDetImpSel = Money::fromRaw(10001);
    auto l2 = Line(kDeed, 2);
    // Not perceived: counted in pCabCantOper, but its 7.00 is left out, so the total stays 10001
    // raw.
    l2.pDetPercibe = "N";
    l2.pDetImpSel = Money::fromUnits(7);
    Put(t.db(), db::PerdetaMap(), l1);
    Put(t.db(), db::PerdetaMap(), l2);
    ASSERT_EQ(RefreshDeedTotals(t.ctx(), kDeed), RecordOutcome::Done);
    auto expected = Stored(State::Recorded);
    expected.pCabCantOper = 2;
    expected.pCabTotalSel = Money::fromRaw(10001);
    // The stored row is fetched by the expected key and compared field by field, so any other
    // rewritten field fails.
    test::ExpectSameRows(db::PercabeMap(), {*test::Get(t.db(), db::PercabeMap(), expected)}, {expected});
    DeedKey other = kDeed;
    // No header with number 11 exists, so there is nothing to refresh.
    other.number = 11;
    EXPECT_EQ(RefreshDeedTotals(t.ctx(), other), RecordOutcome::NotFound);
}

// The perceived mark is read regardless of case and trailing blanks, every add is counted, and
// SujetoRequired becomes 1 once a nonzero third amount is added.
TEST(OperationTotals, CountsPerceivedTotalAndTaxpayerRequired) {
    OperationTotals t;
    t.add("S ", Money::fromRaw(12345), Money{});
    t.add("s", Money::fromUnits(100), Money{});
    t.add("N", Money::fromUnits(100), Money{});
    // Three adds, all counted whatever their mark.
    EXPECT_EQ(t.Xcant, 3);
    EXPECT_EQ(t.Xtotal, Money::fromRaw(12345));  // four decimals kept
    EXPECT_EQ(t.SujetoRequired, 0);
    t.add("", Money{}, Money::fromRaw(1));
    EXPECT_EQ(t.SujetoRequired, 1);
}

}  // namespace
}  // namespace tarvi::deeds
