// PGENERAARCHIVO: the submission file of one monthly sworn statement. The lines are staged in
// ARCHIVO (one transaction), the person chooses a folder, and the file is written there.
#pragma once

#include "common/Keys.h"
#include "common/Money.h"
#include "db/Context.h"

namespace tarvi::presentation {

inline constexpr const char* kFolderTitle = "Seleccione una Carpeta para GRABAR el Archivo";

enum class GenerationResult {
    Generated,  // the file is written; "Generado" was shown
    Cancelled,  // no folder chosen; "Cancelado" was shown; ARCHIVO keeps the staged lines
    Failed,     // refused or not written; a message said why; an older file is intact
};

// The statement key and the amount to deposit of the statements panel; none of them changes.
// The run recomputes the statement's totals (and stores them) in the transaction that reads
// its deeds, and writes the amount to deposit so recomputed; the amount passed stands only for
// a statement without its row. A deed whose lines are stored and whose header was never saved
// stops the run, named.
GenerationResult PGENERAARCHIVO(Context& ctx, const StatementKey& key, Money amountToDeposit);

}  // namespace tarvi::presentation
