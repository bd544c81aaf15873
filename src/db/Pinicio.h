// PINICIO: the version row and the schema upgrade run at every start.
#pragma once

#include "db/Context.h"
#include "db/FileFault.h"

namespace tarvi {

inline constexpr int kSystemNumber = 12;
inline constexpr const char* kSystemVersionText = "Aplicativo TARVI - Versión 1.12";

// What the start's upgrade did: a file left short of the current schema is no file to run on.
struct [[nodiscard]] UpgradeOutcome {
    std::string failedStep;                      // Spanish words for the step that could not run; empty when all did
    db::FileFault fault = db::FileFault::Other;  // why it could not
    // A step that only brings rows up to date and found them damaged (its words; empty when
    // none): it is left for the next start, and the person is told the file is damaged.
    std::string damagedStep;
    bool ok() const { return failedStep.empty(); }
};

// Writes this build's SISTEMA row (dated `today`) when it is not there yet and brings an older
// file to the current schema. Each step tests whether its work is done, first without waiting
// and again under the write lock (another workstation's start may have just done it). A step
// the file needs that cannot run (another workstation holding the file past the wait, a
// damaged page, any other error) is undone and reported, with its engine's words on standard
// error, and the steps after it do not run; a failed read of the file's description fails the
// run too. A step that only brings rows up to date never stops the start: when it cannot run
// it is left for the next one. Every wait of the run for a held file together lasts at most
// the connection's busy timeout, and the connection's wait notice is called meanwhile.
// Opening the data file (db::OpenDataFile) runs it.
UpgradeOutcome PINICIO(db::Database& db, const Date& today);
UpgradeOutcome PINICIO(Context& ctx);

// What a person is told when the upgrade of `dataFile` did not complete: the step, why, and
// what to do before starting the program again.
std::string UpgradeFailureText(const std::string& dataFile, const UpgradeOutcome& outcome);

// What a person is told when the start found `dataFile` damaged and went on (damagedStep set).
std::string DamageFoundText(const std::string& dataFile, const UpgradeOutcome& outcome);

// The current version row: the last row with SistemaNro > 0 in key order.
struct SystemVersion {
    bool found = false;
    int number = 0;
    Money version;
    Date updated;
    std::string description;
    std::string readError;  // not empty when SISTEMA could not be read: the rest says nothing then
};
SystemVersion ReadSystemVersion(db::Database& db);

}  // namespace tarvi
