// Small pieces the parcel forms share: number boxes and lists at their designed place, and the
// error number a procedure's outcome is reported with.
#pragma once

#include "common/Dialogs.h"
#include "db/Outcome.h"
#include "operations/ui/OperationLooks.h"  // PlaceTwips

#include <QString>

#include <string>

class QComboBox;
class QWidget;

namespace tarvi::shell {
class NumberBox;
}

namespace tarvi::operations {

// A right-aligned number box in the boxes' font, one line high; `locked` shows only. `digits`
// counts the digits alone: a box of length 12 with 2 decimals has 11 (nine whole).
shell::NumberBox* MakeNumber(QWidget* parent, const char* name, int digits, int decimals,
                             const std::string& picture, int left, int top, int width, bool locked = false);
// A drop-down list that takes no typed text.
QComboBox* MakeList(QWidget* parent, const char* name, int left, int top, int width);
// Labels placed at their designed left edge run into the box beside them when the fonts at hand
// are wider than the designed ones. Each such label is moved left to end a few pixels before
// its box and, where the room left of it is too short, drawn a little smaller; no label is cut.
void KeepLabelsClear(QWidget* form);
// The data-file error number ShowDbError speaks of for an outcome (0 for Done).
int ErrorNumberOf(db::RecordOutcome outcome);
// Says why a line or parcel write did not happen: the refusal of a presented statement, or the
// data-file error reaction of the outcome (with the engine's words where there are any).
void TellNotWritten(Dialogs& dialogs, db::RecordOutcome outcome, const std::string& engineText = {});

}  // namespace tarvi::operations
