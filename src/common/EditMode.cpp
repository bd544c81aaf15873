/*
 * Converts between the three-letter mode codes and EditMode in both directions; a code written by
 * EditModeText parses back to the same mode.
 */
#include "common/EditMode.h"

#include "common/Format.h"

namespace tarvi {

EditMode ParseEditMode(const std::string& text) {
    // Only trailing blanks are cut, so " INS" with a leading blank parses as None.
    const std::string mode = TrimRight(text);
    if (mode == "INS")
        return EditMode::Insert;
    if (mode == "UPD")
        return EditMode::Update;
    if (mode == "DLT")
        return EditMode::Delete;
    if (mode == "DSP")
        return EditMode::Display;
    return EditMode::None;
}

const char* EditModeText(EditMode mode) {
    switch (mode) {
    case EditMode::Insert: return "INS";
    case EditMode::Update: return "UPD";
    case EditMode::Delete: return "DLT";
    case EditMode::Display: return "DSP";
    case EditMode::None: break;
    }
    return "";
}

}  // namespace tarvi
