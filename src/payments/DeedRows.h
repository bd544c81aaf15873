// Reaching one deed's rows: its key as seek values, and the messages of a numbering that
// could not be written.
#pragma once

#include "common/Keys.h"
#include "db/Context.h"
#include "db/Outcome.h"
#include "db/Recordset.h"

#include <string>
#include <vector>

namespace tarvi::payments {

// The six DeedKey fields in IPERCABE order; `fields` fewer for a prefix (5: every sequence).
std::vector<db::Value> DeedKeyValues(const DeedKey& deed, int fields = 6);

// What a person is told when `what` ("No se generó el Nro de Boleta") did not happen: the
// presented statement's refusal alone, or `what` followed by the reason ("los datos están en uso...").
// A step that stopped on a read of `db` that failed says why it failed and, for a damaged file, how
// to put the backup back (never "no se encontró"); that failure is then told, not again program-wide.
std::string NotWrittenMessage(db::Database& db, const std::string& what, db::RecordOutcome outcome);

// Says NotWrittenMessage once the write transaction has ended: the held file as every refused
// task says it (db/BusyRefusal.h), a presented statement as information, any other as critical.
void TellNotWritten(Context& ctx, const std::string& what, db::RecordOutcome outcome);

}  // namespace tarvi::payments
