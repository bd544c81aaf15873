#include "db/ReadFault.h"

#include "db/FileFault.h"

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

namespace {

// Trying again reads the same damaged page: only the backup brings the rows back.
std::string DamagedWords() {
    return std::string("El archivo de datos está dañado: una parte de sus datos no se puede leer. ") +
           kRestoreFromMenu;
}

// The failed read under way, as a fault a person can act on; Other when none is under way.
FileFault FailedReadFault(Database& db) { return db.readFailed() ? FaultOf(db, db.readFailureCode()) : FileFault::Other; }

// The failed read under way was said already (by a form, a job or a box of these).
bool AlreadyTold(const Database& db) { return db.readFailed() && db.readFailureWasTold(db.readFailureNumber()); }

}  // namespace

void ShowReadFault(Database& db, Dialogs& dialogs, const std::string& fault) {
    if (AlreadyTold(db))
        return;
    const std::string lead = "Error No. " + std::to_string(kErrFailed) + " ";
    const std::string text =
        FailedReadFault(db) == FileFault::Damaged ? lead + DamagedWords() : lead + fault + ". Intente nuevamente.";
    db.readFailureTold();  // first: the box may let the program-wide report's turn come
    dialogs.message(text, BoxIcon::None, kAppTitle);
}

std::string ReadFailureText(Database& db, const std::string& consequence) {
    std::string lead = consequence;
    if (!lead.empty() && lead.back() != '.' && lead.back() != '!')
        lead += '.';
    if (!lead.empty())
        lead += ' ';
    switch (FailedReadFault(db)) {
    case FileFault::Damaged:
        return lead + DamagedWords();
    case FileFault::Held:
        return lead + "El archivo de datos está reservado por otra estación de trabajo: no se pudo leer. Intente "
                      "nuevamente.";
    default:
        return lead + "No se pudo leer el archivo de datos. Intente nuevamente; si vuelve a ocurrir, verifique el "
                      "acceso a la carpeta de datos.";
    }
}

void TellReadFailure(Database& db, Dialogs& dialogs, const std::string& consequence) {
    if (AlreadyTold(db))
        return;
    const std::string text = ReadFailureText(db, consequence);
    db.readFailureTold();
    dialogs.message(text, BoxIcon::Warning);
}

bool TellIfReadFailed(Database& db, Dialogs& dialogs, RecordOutcome outcome, const std::string& consequence) {
    if (!StoppedOnFailedRead(db, outcome))
        return false;
    TellReadFailure(db, dialogs, consequence);
    return true;
}

}  // namespace tarvi::db
