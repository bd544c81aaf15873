#include "db/DbErrorReaction.h"

#include "db/Database.h"

namespace tarvi::db {

DbErrorReaction DbErrorReactionFor(int number, const std::string& description) {
    switch (number) {
    case 0:
        return {};
    case kErrFileNotFound:
    case kErrPathNotFound:
    case kErrInvalidPicture:
    case kErrPictureLoad:
        return {kErrPictureMissing, ErrorBox::None, {}, false};
    case kErrDuplicateKey:
        return {number, ErrorBox::Message, "Ya existe el registro", false};
    case kErrTransactionLogFull:
        // The write is lost whatever the answer.
        return {number, ErrorBox::Question, "Transaction Log Is Full, must commit or rollback", false};
    case kErrChangedByOther:
        return {number, ErrorBox::Question, "Los datos fueron modificados por otro usuario\nDescarta modificaciones",
                false};
    default:
        break;
    }
    if (number >= kErrFormFirst && number <= kErrFormLast)
        return {number, ErrorBox::Message, description, number == kErrFormEndProgram};
    std::string text = "Error No. " + std::to_string(number);
    if (!description.empty())
        text += " " + description;
    return {number, ErrorBox::Message, text, false};
}

}  // namespace tarvi::db
