/*
 * Picks the first recordset of a report that failed, in the order given, and shows its text
 * through Dialogs as a failed data-file error.
 */
#include "presentation/ReadFault.h"

#include "db/DbErrorReaction.h"

namespace tarvi::presentation {

std::string FirstReadFault(std::initializer_list<const db::Recordset*> recordsets) {
    for (const db::Recordset* rs : recordsets) {
        // A recorded error wins over the generic not-open text.
        if (!rs->lastError().empty())
            return rs->lastError();
        if (!rs->isOpen())
            return "No se pudo abrir una tabla";
    }
    return {};
}

void ShowReadFault(Dialogs& dialogs, const std::string& fault) {
    dialogs.message(db::DbErrorReactionFor(db::kErrFailed, fault).text, BoxIcon::None, kAppTitle);
}

}  // namespace tarvi::presentation
