#include "registries/ui/StatementsPanelLink.h"

namespace tarvi::registries {

namespace {
StatementsPanelEntry& Entry() {
    static StatementsPanelEntry entry;
    return entry;
}
}  // namespace

void SetStatementsPanelEntry(StatementsPanelEntry entry) { Entry() = std::move(entry); }

bool HasStatementsPanelEntry() { return static_cast<bool>(Entry()); }

bool OpenStatementsPanel(Dialogs& dialogs, int& mode, std::string& agent) {
    if (!Entry()) {
        dialogs.message("Opcion no disponible", BoxIcon::None);
        return false;
    }
    // A copy, so an entry replaced while the panel is open stays alive until it returns.
    StatementsPanelEntry entry = Entry();
    entry(mode, agent);
    return true;
}

}  // namespace tarvi::registries
