#include "db/ReadFault.h"

namespace tarvi::db {

std::string FirstReadFault(std::initializer_list<const Recordset*> recordsets) {
    for (const Recordset* rs : recordsets) {
        if (!rs->isOpen() || rs->readFailed())
            return rs->lastError().empty() ? "No se pudo abrir una tabla" : rs->lastError();
        if (!rs->lastError().empty()) {
            // Another failure (a write's): the engine's words are for the log.
            LogEngineError("leer " + rs->info().name, rs->lastError());
            return "No se pudo leer el archivo de datos";
        }
    }
    return {};
}

void ShowReadFault(Database& db, Dialogs& dialogs, const std::string& fault) {
    db.readFailureTold();  // first: the box may let the program-wide report's turn come
    dialogs.message("Error No. " + std::to_string(kErrFailed) + " " + fault + ". Intente nuevamente.", BoxIcon::None,
                    kAppTitle);
}

}  // namespace tarvi::db
