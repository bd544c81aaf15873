// PBORRAAGENTE: deletes an agent with its certificates, statements, deed headers, operation
// lines, parcel groups and parcels, all in one transaction. The taxpayers the agent registered
// stay: the taxpayer register is shared by every agent.
#pragma once

#include "db/Context.h"

#include <string>

namespace tarvi::registries {

struct AgentDeletion {
    enum class Status {
        Done,        // committed; the counts say what went
        EmptyAgent,  // refused: an empty number must not delete rows whose agent is blank
        Locked,      // another workstation holds the file; nothing deleted
        Failed,      // a delete failed; rolled back, nothing deleted
    };
    Status status = Status::Failed;
    int certificates = 0;    // CONSTANCIA
    int statements = 0;      // DECLARA
    int deeds = 0;           // PERCABE
    int lines = 0;           // PERDETA
    int parcelGroups = 0;    // PERPADRON
    int parcels = 0;         // PERPADRON1
    int agents = 0;          // MAESTRO (0 when the agent was already gone)
    std::string error;       // the data file's text when Failed
};

// Deletes, then tells the person the outcome: "Eliminado!" only after the commit.
AgentDeletion PBORRAAGENTE(Context& ctx, const std::string& agent);

}  // namespace tarvi::registries
