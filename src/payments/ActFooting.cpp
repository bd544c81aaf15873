#include "payments/ActFooting.h"

#include "db/BusyRefusal.h"

#include "db/Outcome.h"
#include "db/ReadFault.h"

namespace tarvi::payments {

void TellLack(Context& ctx, statements::Lack lack, const std::string& consequence) {
    using statements::Lack;
    switch (lack) {
    case Lack::None:
        return;
    case Lack::Unreadable: {
        db::Database& db = ctx.db;
        Dialogs& dialogs = ctx.dialogs;
        db.whenWriteEnds([&db, &dialogs, consequence] { db::TellReadFailure(db, dialogs, consequence); });
        return;
    }
    case Lack::Busy:
        db::SayDataFileBusyAfterWrite(ctx);
        return;
    case Lack::StatementPresented:
        TellAfterWrite(ctx, db::kMsgStatementPresented, BoxIcon::Information);
        return;
    default:
        TellAfterWrite(ctx, statements::LackText(ctx.db, lack, consequence), BoxIcon::Information);
        return;
    }
}

}  // namespace tarvi::payments
