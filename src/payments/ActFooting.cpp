/*
 * Defers telling a lack until the connection's write transaction ends, and does nothing for
 * Lack::None. The deferred call holds db and dialogs by reference.
 */
#include "payments/ActFooting.h"

namespace tarvi::payments {

void TellLack(Context& ctx, statements::Lack lack, const std::string& consequence) {
    if (lack == statements::Lack::None)
        return;
    db::Database& db = ctx.db;
    Dialogs& dialogs = ctx.dialogs;
    db.whenWriteEnds([&db, &dialogs, lack, consequence] { statements::TellLack(db, dialogs, lack, consequence); });
}

}  // namespace tarvi::payments
