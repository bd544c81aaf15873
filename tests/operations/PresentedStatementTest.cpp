// A deed whose statement another workstation marked presented takes no operation line and no
// parcel, also when the procedures run inside a caller's transaction (the panel's save).
#include "db/DeedKeyFields.h"
#include "operations/OperationLines.h"
#include "operations/Parcels.h"
#include "statements/AnotherWorkstation.h"
#include "statements/Rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tarvi::operations {
namespace {

using db::RecordOutcome;

const StatementKey kStatement{"AG1", 2024, 5, 0};
const DeedKey kDeed{"AG1", "A", 120, 2024, 0, 0};

TEST(PresentedStatement, RefusesEveryLineAndParcelOfItsDeeds) {
    test::TestDatabase t;
    // The agent row, statement, deed under it and one code-13 line are written directly, so the
    // starting state does not depend on the procedures under test.
    t.exec("INSERT INTO MAESTRO (MaeAgente) VALUES ('AG1')");
    test::Put(t.db(), db::DeclaraMap(), test::Statement(kStatement));
    test::Put(t.db(), db::PercabeMap(), test::Deed(kDeed, kStatement));
    test::Put(t.db(), db::PerdetaMap(), test::Line(kDeed, 1, 13));
    ParcelValues parcel;
    parcel.importe = Money::fromUnits(10);
    // One parcel and its group 1 are stored while the statement is still open, giving the rewrite,
    // totals, confirmation and deletes something real to refuse.
    ASSERT_EQ(PGRABADATOSPADRON(t.ctx(), kDeed, 0, 0, parcel, 13).outcome, RecordOutcome::Done);

    test::AnotherWorkstation other(t);
    // The statement is marked presented through another connection after the setup, so the
    // refusals must come from a read of the stored state.
    other.present(kStatement);
    NewOperationLine line;
    line.deed = kDeed;
    line.operaNro = 13;
    line.percibe = "S";
    line.impSel = Money::fromUnits(150);
    const std::pair<const char*, std::function<RecordOutcome(Context&)>> changes[] = {
        {"line", [&](Context& c) { return PGRABADETALLE(c, line).outcome; }},
        {"new parcel", [&](Context& c) { return PGRABADATOSPADRON(c, kDeed, 1, 0, parcel, 13).outcome; }},
        {"parcel rewrite", [&](Context& c) { return PGRABADATOSPADRON(c, kDeed, 1, 1, parcel, 13).outcome; }},
        {"group totals", [](Context& c) { return PGRABAINMUE(c, kDeed, 13, {{1, Money::fromUnits(5)}}, 0).outcome; }},
        {"group confirmation", [](Context& c) { return PGRABAINMUE(c, kDeed, 13, {{1, {}}}, 1).outcome; }},
        {"group deletion", [](Context& c) { return PELIMINAINMUE(c, kDeed, {1}).outcome; }},
        {"parcel deletion", [](Context& c) { return PELIMINALINEAINMUE(c, kDeed, 1, 1); }},
    };
    // Snapshots taken after the presentation and before any attempt; each attempt must leave these
    // counts unchanged.
    const auto lines = test::All(t.db(), db::PerdetaMap());
    const auto groups = test::All(t.db(), db::PerpadronMap());
    const auto parcels = test::All(t.db(), db::Perpadron1Map());
    // The second pass runs each change inside an open outer transaction, as the panel's save does.
    for (const bool insideCallersGuard : {false, true}) {
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(std::string(name) + (insideCallersGuard ? " inside the caller's transaction" : ""));
            std::optional<db::Transaction> outer;
            if (insideCallersGuard)
                outer.emplace(t.db());
            EXPECT_EQ(change(t.ctx()), RecordOutcome::Presented);
            if (outer) {
                // Committing the outer transaction must still succeed after the refusal, and the
                // checks below then see that nothing was committed with it.
                EXPECT_TRUE(outer->commit());
            }
            EXPECT_EQ(test::All(t.db(), db::PerdetaMap()).size(), lines.size());
            EXPECT_EQ(test::All(t.db(), db::PerpadronMap()).size(), groups.size());
            const auto now = test::All(t.db(), db::Perpadron1Map());
            ASSERT_EQ(now.size(), parcels.size());
            // The importe comparison shows that the parcel rewrite did not land, since a rewrite
            // leaves the row count the same.
            EXPECT_EQ(now[0].pPadImporte, parcels[0].pPadImporte);
        }
    }
    // Group 1 is still unconfirmed after every attempt, including the confirmation.
    EXPECT_TRUE(test::Get(t.db(), db::PerpadronMap(), test::Group(kDeed, 1, 13))->pPadConfir.empty());
}

}  // namespace
}  // namespace tarvi::operations
