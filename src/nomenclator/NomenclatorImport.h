// PIMPORTANOMEN: replaces the official codes of the nomenclator (1 to 9000) with a file the
// person chooses; the local codes 9001 to 9999 stay unless the file carries them.
#pragma once

#include "db/Context.h"

namespace tarvi::nomenclator {

inline constexpr const char* kNomenclatorFileTitle = "ACTUALIZACION DE NOMENCLADOR DE OPERACIONES";
inline constexpr int kLastOfficialCode = 9000;

// Asks for the file, reads and checks all of it, and only then, in one transaction, deletes
// every code up to 9000 and writes each line (a code met again overwrites: the last line wins).
// Messages: "Cancela" (no file chosen), "Error de Apertura" (file not found or not readable),
// "Error de Importación" (the file opened but could not be read to its end), the line that is
// wrong, or "Error de Importación" with a second line when the data file refused the write
// (nothing changed in these), "Actualizado!" after the commit.
void PIMPORTANOMEN(Context& ctx);

// The same without the file question (the benchmark and the form's tests start here).
// Returns true when the nomenclator was replaced.
bool ImportNomenclatorFile(Context& ctx, const std::string& path);

}  // namespace tarvi::nomenclator
