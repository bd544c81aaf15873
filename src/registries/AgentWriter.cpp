/*
 * Inserts, updates and reads one MAESTRO row keyed by the agent number with trailing blanks cut.
 * Insert and update both force MaeGrupo to "RS". MaeDia is computed from the CUIT only on insert
 * and is never written by update. A read gives back the caller's own MaeAgente, MaeGrupo and
 * MaeDia.
 */
#include "registries/AgentWriter.h"

#include "common/Format.h"
#include "db/Recordset.h"
#include "db/RowWrite.h"

namespace tarvi::registries {

using db::Recordset;
using db::Value;

namespace {

constexpr const char* kTable = "MAESTRO";
constexpr const char* kIndex = "IMAESTRO";
constexpr const char* kGroup = "RS";

Value key(const AgentRecord& agent) { return Value{TrimRight(agent.maeAgente)}; }

RecordOutcome insertAgent(Context& ctx, const AgentRecord& agent) {
    AgentRecord row = agent;
    row.maeAgente = TrimRight(agent.maeAgente);
    row.maeGrupo = kGroup;
    row.maeDia = DayGroupFromCuit(agent.maeCuit);
    return db::InsertRow(ctx, kTable, kIndex, [&](Recordset& rs) { db::MaestroMap().write(row, rs); });
}

RecordOutcome updateAgent(Context& ctx, const AgentRecord& agent) {
    // The agent number and the day group keep their stored values, also when the CUIT changed.
    AgentRecord row = agent;
    row.maeGrupo = kGroup;
    // The row is found by the trimmed number, while writeExcept leaves MaeAgente and MaeDia as
    // stored.
    return db::UpdateRow(ctx, kTable, kIndex, {key(agent)},
                         [&](Recordset& rs) { db::MaestroMap().writeExcept(row, rs, {"MaeAgente", "MaeDia"}); });
}

RecordOutcome readAgent(Context& ctx, AgentRecord& agent) {
    Recordset rs(ctx.db, kTable, kIndex);
    if (!rs.isOpen())
        return RecordOutcome::Failed;
    if (!rs.seek("=", {key(agent)}))
        return RecordOutcome::NotFound;
    // The key as passed and the writer's own fields stay as they were.
    AgentRecord read = db::MaestroMap().read(rs);
    // The number keeps the caller's spelling, trailing blanks included, not the stored one.
    read.maeAgente = std::move(agent.maeAgente);
    read.maeGrupo = std::move(agent.maeGrupo);
    read.maeDia = agent.maeDia;
    agent = std::move(read);
    return RecordOutcome::Done;
}

}  // namespace

int DayGroupFromCuit(TaxId cuit) {
    const std::string text = FormatFixed(cuit.digits(), 11, 0);
    // The eleventh character of the 11-wide text is the last digit; a shorter text counts as 0,
    // giving group 8. For 20123456786 the digit is 6, so the group is 9.
    const char last = text.size() >= 11 ? text[10] : '0';
    const int digit = (last >= '0' && last <= '9') ? last - '0' : 0;
    if (digit <= 3)
        return 8;
    if (digit <= 6)
        return 9;
    return 10;
}

RecordOutcome PGRABAMAE(Context& ctx, int mode, AgentRecord& agent) {
    switch (mode) {
    case static_cast<int>(AgentMode::Insert): return insertAgent(ctx, agent);
    case static_cast<int>(AgentMode::Update): return updateAgent(ctx, agent);
    case static_cast<int>(AgentMode::Read): return readAgent(ctx, agent);
    default: return RecordOutcome::NoAction;
    }
}

}  // namespace tarvi::registries
