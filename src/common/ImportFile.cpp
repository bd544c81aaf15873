/*
 * Lets each import pick a file through the dialog and then read it whole. Both functions show
 * their own message and return nullopt on failure, so a caller only has to stop.
 */
#include "common/ImportFile.h"

#include "common/Format.h"

namespace tarvi {

std::optional<std::string> ChooseImportFile(Dialogs& dialogs, const std::string& title,
                                            const std::string& dataFile) {
    std::string chosen;
    if (!dialogs.chooseFile(title, SystemFolder(dataFile), kImportExtension, chosen)) {
        dialogs.message(kMsgImportCancelled, BoxIcon::Information);
        return std::nullopt;
    }
    return chosen;
}

std::optional<DelimitedFile> ReadImportFile(Dialogs& dialogs, const std::string& path, char separator) {
    DelimitedFile file = ReadDelimitedFile(Trim(path), separator);
    if (file.openResult == DelimitedReader::CannotOpen) {
        dialogs.message(kMsgOpenError, BoxIcon::Information);
        return std::nullopt;
    }
    // Any open result other than Opened or CannotOpen, or a read that broke off, is reported as
    // the import error.
    if (file.openResult != DelimitedReader::Opened || file.readError) {
        dialogs.message(kMsgImportError, BoxIcon::Information);
        return std::nullopt;
    }
    return file;
}

}  // namespace tarvi
