/*
 * Turns an error number into at most one dialog and hands the number back: a fixed text for a few
 * known numbers, the error's own description for the forms' range, and "Error No." with the
 * description for the rest; 0 and picture-load errors show nothing.
 */
#include "db/ShowDbError.h"

#include "db/Database.h"

namespace tarvi::db {

int ShowDbError(Dialogs& dialogs, int number, const std::string& description, bool* endProgram) {
    switch (number) {
    case 0:
        return 0;
    // These four return -11, not their own number, with no box.
    case kErrFileNotFound:
    case kErrPathNotFound:
    case kErrInvalidPicture:
    case kErrPictureLoad:
        return kErrPictureMissing;
    case kErrDuplicateKey:
        dialogs.message("Ya existe el registro", BoxIcon::None, kAppTitle);
        return number;
    case kErrTransactionLogFull:
        // A question whose answer changes nothing: the write is lost either way.
        dialogs.ask("Transaction Log Is Full, must commit or rollback", false, BoxIcon::None, kAppTitle);
        return number;
    case kErrChangedByOther:
        dialogs.ask("Los datos fueron modificados por otro usuario\nDescarta modificaciones", false, BoxIcon::None,
                    kAppTitle);
        return number;
    default:
        break;
    }
    if (number >= kErrFormFirst && number <= kErrFormLast) {
        dialogs.message(description, BoxIcon::None, kAppTitle);
        // A null endProgram only skips the flag; the description's box is shown either way.
        if (number == kErrFormEndProgram && endProgram)
            *endProgram = true;
        return number;
    }
    std::string text = "Error No. " + std::to_string(number);
    if (!description.empty())
        text += " " + description;
    dialogs.message(text, BoxIcon::None, kAppTitle);
    return number;
}

}  // namespace tarvi::db
