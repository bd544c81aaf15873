#include "registries/AgentDeletion.h"

#include "common/Format.h"
#include "db/BusyRefusal.h"
#include "db/Recordset.h"

namespace tarvi::registries {

using db::Recordset;
using db::Value;
using db::WriteResult;

namespace {

struct Failure {
    AgentDeletion::Status status;
    std::string error;
};

AgentDeletion::Status statusOf(WriteResult r) {
    return r == WriteResult::Locked ? AgentDeletion::Status::Locked : AgentDeletion::Status::Failed;
}

// How the agent's rows of a table are reached.
enum class Reach {
    ByPrefix,  // the index begins with the agent: seek it and walk while it matches
    Walk,      // the index begins with something else: walk the whole table
};

// Deletes the agent's rows of one table. Returns false on the first failed delete.
bool deleteAgentRows(Context& ctx, const char* table, const char* index, Reach reach, const std::string& agent,
                     int& count, Failure& failure) {
    Recordset rs(ctx.db, table, index, Recordset::Mode::ReadWrite);
    if (!rs.isOpen())
        return true;  // a table an old file does not have holds nothing of the agent
    const std::vector<Value> key{Value{agent}};
    if (reach == Reach::ByPrefix ? !rs.seek("=", key) : !rs.moveFirst())
        return true;
    // No pending window messages run here: the walk holds the write transaction, and a form
    // acting meanwhile would write into it and lose its write to our rollback.
    for (; !rs.eof(); rs.moveNext()) {
        if (reach == Reach::ByPrefix && !rs.keyMatches(key))
            break;  // past the agent's rows
        if (reach == Reach::Walk && TrimRight(rs.text("MaeAgente")) != agent)
            continue;
        if (WriteResult r = rs.remove(); r != WriteResult::Done) {
            failure = {statusOf(r), rs.lastError()};
            return false;
        }
        ++count;
    }
    return true;
}

void tell(Context& ctx, const AgentDeletion& out) {
    switch (out.status) {
    case AgentDeletion::Status::Done:
        ctx.dialogs.message("Eliminado!", BoxIcon::Information);
        break;
    case AgentDeletion::Status::EmptyAgent:
        ctx.dialogs.message("Nro Agente vacío: no se eliminó ningún dato.", BoxIcon::Information);
        break;
    case AgentDeletion::Status::Locked:
        db::SayDataFileBusy(ctx.dialogs);
        break;
    case AgentDeletion::Status::Failed:
        db::LogEngineError("eliminar el Agente", out.error);
        ctx.dialogs.message("No se pudo eliminar el Agente: no se eliminó ningún dato.", BoxIcon::Information);
        break;
    }
}

AgentDeletion run(Context& ctx, const std::string& agent) {
    AgentDeletion out;
    if (agent.empty()) {
        out.status = AgentDeletion::Status::EmptyAgent;
        return out;
    }
    db::Transaction tx(ctx.db);
    if (!tx.ok()) {
        out.status = tx.beginFailure() == WriteResult::Locked ? AgentDeletion::Status::Locked
                                                               : AgentDeletion::Status::Failed;
        out.error = ctx.db.lastError();
        return out;
    }
    Failure failure{AgentDeletion::Status::Failed, {}};
    // The lines are reached through their deed index, which begins with the agent, instead of
    // walking the whole table by line number.
    const auto del = [&](const char* table, const char* index, Reach reach, int& count) {
        return deleteAgentRows(ctx, table, index, reach, agent, count, failure);
    };
    const bool ok = del("CONSTANCIA", "ICONSTANCIA", Reach::ByPrefix, out.certificates) &&
                    del("DECLARA", "IDECLARA", Reach::ByPrefix, out.statements) &&
                    del("PERCABE", "IPERCABE", Reach::ByPrefix, out.deeds) &&
                    del("PERDETA", "IPERDETA1", Reach::ByPrefix, out.lines) &&
                    del("PERPADRON", "IPERPADRON", Reach::Walk, out.parcelGroups) &&
                    del("PERPADRON1", "IPERPADRON11", Reach::Walk, out.parcels) &&
                    del("MAESTRO", "IMAESTRO", Reach::ByPrefix, out.agents);
    if (!ok) {
        out = AgentDeletion{};
        out.status = failure.status;
        out.error = failure.error;
        return out;
    }
    if (!tx.commit()) {
        out = AgentDeletion{};
        out.status = AgentDeletion::Status::Failed;
        out.error = ctx.db.lastError();
        return out;
    }
    out.status = AgentDeletion::Status::Done;
    return out;
}

}  // namespace

AgentDeletion PBORRAAGENTE(Context& ctx, const std::string& agent) {
    AgentDeletion out = run(ctx, TrimRight(agent));
    tell(ctx, out);
    return out;
}

}  // namespace tarvi::registries
