// A payment stored without its amount (by a workstation whose program does not keep it, NULL,
// or on a header with none recorded, 0) paid the deed's total at the time. Whatever changes the
// total afterwards keeps that amount first, so the month goes on counting it as paid.
#include "deeds/DeedAnnulment.h"
#include "deeds/DeedDeletion.h"
#include "deeds/DeedHeader.h"
#include "statements/StatementTotals.h"

#include "DeedFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvi::deeds {
namespace {

using db::RecordOutcome;
using test::kDeed;
using test::kStatement;
using test::Put;

db::PerdetaRecord Perceived(int number, Money amount) {
    auto l = test::Line(kDeed, number);
    l.pDetPercibe = "S";
    l.pDetImpSel = amount;
    return l;
}

TEST(PaidAmountKept, EveryChangeOfTheTotalKeepsWhatAPaymentWithoutAmountPaid) {
    using Change = std::function<RecordOutcome(test::TestDatabase&)>;
    const Change addLine = [](test::TestDatabase& t) {
        Put(t.db(), db::PerdetaMap(), Perceived(3, Money::fromUnits(25)));
        return PACTUALCABECERA(t.ctx(), kDeed, Date(2024, 3, 2), 20123456789, "PAGADOR", 4, 0).outcome;
    };
    const Change deleteLine = [](test::TestDatabase& t) {
        const RecordOutcome gone = PELIMINADETALLE(t.ctx(), kDeed, 2).outcome;
        return gone == RecordOutcome::Done ? RefreshDeedTotals(t.ctx(), kDeed) : gone;
    };
    const Change annul = [](test::TestDatabase& t) {
        return PGRABAESCANULADA(t.ctx(), kDeed, Date(2024, 3, 2), 2024, 3, 0, true);
    };
    const Change withoutEffect = [](test::TestDatabase& t) {  // "Sin Efecto" after a line deleted
        RecordOutcome done = PELIMINADETALLE(t.ctx(), kDeed, 2).outcome;
        if (done == RecordOutcome::Done)
            done = PANULAESCRITURA(t.ctx(), kDeed).outcome;
        return done == RecordOutcome::Done ? RefreshDeedTotals(t.ctx(), kDeed) : done;
    };
    const Money total = Money::fromUnits(100);
    struct Case {
        const char* what;
        Change change;
        Money totalAfter;
    } cases[] = {
        {"a line added", addLine, Money::fromUnits(125)},
        {"a line deleted", deleteLine, Money::fromUnits(60)},
        {"annulled", annul, Money{}},
        {"sin efecto", withoutEffect, Money::fromUnits(60)},
    };
    for (const Case& c : cases) {
        for (const char* none : {"NULL", "0"}) {
            for (const bool paid : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + ", amount " + none + (paid ? ", paid" : ", unpaid"));
                test::TestDatabase t;
                test::AddAgentAndStatement(t.db());
                auto d = test::Deed(kDeed, kStatement);
                d.pCabFecha = Date(2024, 3, 2);
                d.pCabCantOper = 2;
                d.pCabTotalSel = total;
                d.pCabBoleta = 46;
                if (paid)
                    d.pCabBolFPago = Date(2024, 3, 10);
                Put(t.db(), db::PercabeMap(), d);
                Put(t.db(), db::PerdetaMap(), Perceived(1, Money::fromUnits(60)));
                Put(t.db(), db::PerdetaMap(), Perceived(2, Money::fromUnits(40)));
                t.exec(std::string("UPDATE PERCABE SET PCabBolImporte = ") + none);

                ASSERT_EQ(c.change(t), RecordOutcome::Done);
                const auto stored = test::Get(t.db(), db::PercabeMap(), d);
                ASSERT_TRUE(stored);
                EXPECT_EQ(stored->pCabTotalSel, c.totalAfter);
                // An unpaid slip asks the total as it stands when printed: nothing is kept.
                EXPECT_EQ(stored->pCabBolImporte, paid ? total : Money{});
                ASSERT_EQ(statements::PACTUALDECLARA(t.ctx(), kStatement), RecordOutcome::Done);
                const auto s = test::Get(t.db(), db::DeclaraMap(), test::Statement(kStatement));
                ASSERT_TRUE(s);
                EXPECT_EQ(s->decPagosAdelan, paid ? total : Money{});
            }
        }
    }
}

}  // namespace
}  // namespace tarvi::deeds
