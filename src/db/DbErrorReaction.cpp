/*
 * Turns an error number into the reaction a caller shows: the value returned, the kind of box, its
 * text, whether the program ends, and the engine's own words kept apart for the log.
 * DbErrorReactionFor first tries the numbers it knows in a switch, then the range the forms raise,
 * then falls back to a numbered message.
 */
#include "db/DbErrorReaction.h"

#include "db/Database.h"

#include <utility>

namespace tarvi::db {

namespace {

// For 3022 with "x" this gives "Error No. 3022 x"; an empty description gives "Error No. 3022"
// with no trailing space.
std::string NumberedText(int number, const std::string& description) {
    std::string text = "Error No. " + std::to_string(number);
    if (!description.empty())
        text += " " + description;
    return text;
}

DbErrorReaction Said(int returned, ErrorBox box, std::string text, bool endProgram = false) {
    DbErrorReaction r;
    r.returned = returned;
    r.box = box;
    r.text = std::move(text);
    r.endProgram = endProgram;
    return r;
}

// An error of the data file itself: Spanish words after its number; the description is the
// engine's, kept for the log.
DbErrorReaction DataFileError(int number, const char* words, const std::string& description) {
    DbErrorReaction r = Said(number, ErrorBox::Message, NumberedText(number, words));
    r.engineWords = description;
    return r;
}

}  // namespace

DbErrorReaction DbErrorReactionFor(int number, const std::string& description) {
    switch (number) {
    case 0:
        return {};
    case kErrFileNotFound:
    case kErrPathNotFound:
    case kErrInvalidPicture:
    case kErrPictureLoad:
        // Picture failures show nothing and return kErrPictureMissing in place of their own
        // number.
        return Said(kErrPictureMissing, ErrorBox::None, {});
    case kErrDuplicateKey:
        return Said(number, ErrorBox::Message, "Ya existe el registro");
    case kErrTransactionLogFull:
        // The write is lost whatever the answer.
        return Said(number, ErrorBox::Question, "Transaction Log Is Full, must commit or rollback");
    case kErrChangedByOther:
        return Said(number, ErrorBox::Question, "Los datos fueron modificados por otro usuario\nDescarta modificaciones");
    case kErrLocked:
        // The box says the fixed Spanish text; the engine's description goes only to engineWords.
        return DataFileError(number, kMsgDataFileBusy, description);
    case kErrFailed:
        return DataFileError(number,
                             "No se pudo grabar en el archivo de datos: no se modificó nada. Intente nuevamente; si "
                             "vuelve a ocurrir, verifique el acceso a la carpeta de datos.",
                             description);
    case kErrNoCurrentRecord:
        return DataFileError(number, "No se encontro el registro", description);
    default:
        break;
    }
    // Form numbers show their description bare, without "Error No."; of these, only 1060 sets
    // endProgram.
    if (number >= kErrFormFirst && number <= kErrFormLast)
        return Said(number, ErrorBox::Message, description, number == kErrFormEndProgram);
    return Said(number, ErrorBox::Message, NumberedText(number, description));
}

}  // namespace tarvi::db
