// The printed sworn statement tells what the submission file tells: its figures are recomputed
// from the statement's deeds just before it is drawn, as "Genera Archivo" recomputes them, so a
// line another workstation saved after "Genera DDJJ" is in both.
#pragma once

#include "common/Keys.h"
#include "db/Context.h"

namespace tarvi::presentation {

// Recomputes and stores the statement's totals (statements::PACTUALDECLARA). True when they are
// up to date, or there is no statement row to bring up to date; false when they could not be
// brought up to date, said why: nothing is to be printed then.
bool BringFormFiguresUpToDate(Context& ctx, const StatementKey& key);

}  // namespace tarvi::presentation
