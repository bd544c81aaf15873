#include "registries/AgentDeletion.h"

#include "common/Format.h"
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

// Deletes the rows whose index begins with the agent. Returns false on the first failed delete.
bool deleteByPrefix(Context& ctx, const char* table, const char* index, const std::string& agent,
                    int& count, Failure& failure) {
    Recordset rs(ctx.db, table, index, Recordset::Mode::ReadWrite);
    if (!rs.isOpen())
        return true;  // a table an old file does not have holds nothing of the agent
    const std::vector<Value> key{Value{agent}};
    if (!rs.seek("=", key))
        return true;
    while (!rs.eof() && rs.keyMatches(key)) {
        if (WriteResult r = rs.remove(); r != WriteResult::Done) {
            failure = {statusOf(r), rs.lastError()};
            return false;
        }
        ++count;
        rs.moveNext();
    }
    return true;
}

// Parcel tables are keyed by group number first, so the whole table is walked.
bool deleteByWalk(Context& ctx, const char* table, const char* index, const std::string& agent,
                  int& count, Failure& failure) {
    Recordset rs(ctx.db, table, index, Recordset::Mode::ReadWrite);
    if (!rs.isOpen())
        return true;
    rs.moveFirst();
    while (!rs.eof()) {
        if (TrimRight(rs.text("MaeAgente")) == agent) {
            if (WriteResult r = rs.remove(); r != WriteResult::Done) {
                failure = {statusOf(r), rs.lastError()};
                return false;
            }
            ++count;
        }
        // No pending window messages run here: the walk holds the write transaction, and a
        // form acting meanwhile would write into it and lose its write to our rollback.
        rs.moveNext();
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
        ctx.dialogs.message("Datos reservados por otro usuario: no se eliminó ningún dato.",
                            BoxIcon::Information);
        break;
    case AgentDeletion::Status::Failed:
        ctx.dialogs.message("No se pudo eliminar el Agente: no se eliminó ningún dato.\n" + out.error,
                            BoxIcon::Information);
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
        out.status = AgentDeletion::Status::Locked;
        out.error = ctx.db.lastError();
        return out;
    }
    Failure failure{AgentDeletion::Status::Failed, {}};
    // The lines are reached through their deed index, which begins with the agent, instead of
    // walking the whole table by line number.
    const bool ok = deleteByPrefix(ctx, "CONSTANCIA", "ICONSTANCIA", agent, out.certificates, failure) &&
                    deleteByPrefix(ctx, "DECLARA", "IDECLARA", agent, out.statements, failure) &&
                    deleteByPrefix(ctx, "PERCABE", "IPERCABE", agent, out.deeds, failure) &&
                    deleteByPrefix(ctx, "PERDETA", "IPERDETA1", agent, out.lines, failure) &&
                    deleteByWalk(ctx, "PERPADRON", "IPERPADRON", agent, out.parcelGroups, failure) &&
                    deleteByWalk(ctx, "PERPADRON1", "IPERPADRON11", agent, out.parcels, failure) &&
                    deleteByPrefix(ctx, "MAESTRO", "IMAESTRO", agent, out.agents, failure);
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
