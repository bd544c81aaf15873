// The mode an entry form is opened in. Callers pass it as text ("INS", "UPD", "DLT", "DSP");
// the forms read that text once and decide on the enum.
#pragma once

#include <string>

namespace tarvi {

enum class EditMode { None, Insert, Update, Delete, Display };

// "INS", "UPD", "DLT", "DSP", blanks after them ignored; any other text is None.
EditMode ParseEditMode(const std::string& text);

// The text callers pass for a mode ("" for None).
const char* EditModeText(EditMode mode);

}  // namespace tarvi
