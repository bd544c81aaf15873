#include "db/ReadFault.h"

#include "db/DbErrorReaction.h"

namespace tarvi::db {

std::string FirstReadFault(std::initializer_list<const Recordset*> recordsets) {
    for (const Recordset* rs : recordsets) {
        if (!rs->lastError().empty())
            return rs->lastError();
        if (!rs->isOpen())
            return "No se pudo abrir una tabla";
    }
    return {};
}

void ShowReadFault(Dialogs& dialogs, const std::string& fault) {
    dialogs.message(DbErrorReactionFor(kErrFailed, fault).text, BoxIcon::None, kAppTitle);
}

}  // namespace tarvi::db
