/*
 * Shows the one data-file-busy refusal, at once or after the connection's write transaction ends.
 */
#include "db/BusyRefusal.h"

namespace tarvi::db {

void SayDataFileBusy(Dialogs& dialogs) { dialogs.message(DataFileBusyMessage(), kDataFileBusyIcon); }

void SayDataFileBusyAfterWrite(Context& ctx) { TellAfterWrite(ctx, DataFileBusyMessage(), kDataFileBusyIcon); }

}  // namespace tarvi::db
