// Small pieces the parcel forms share: number boxes and lists at their designed place, and the
// error number a procedure's outcome is reported with.
#pragma once

#include "common/Dialogs.h"
#include "db/Outcome.h"
#include "operations/ui/OperationLooks.h"  // PlaceTwips

#include <QFont>
#include <QSize>
#include <QString>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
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
// The same for a form that does it at many events (the entry panel at every code check): its
// labels and boxes are sorted out once (again when its children change), and each label is
// measured once for each caption and font it shows (captions change with the code and back;
// nothing else of these labels changes).
class LabelsKeptClear {
public:
    explicit LabelsKeptClear(QWidget* form) : form_(form) {}
    void apply();

private:
    struct Measure {
        QString text;
        QFont font;
        QSize size;
    };
    struct Label {
        QLabel* label;
        std::vector<Measure> measures;
    };
    void sortChildren();
    QSize sizeHint(Label& l);

    QWidget* form_;
    qsizetype children_ = -1;  // the form's children when they were sorted out
    std::vector<Label> labels_;
    std::vector<QWidget*> boxes_;
};
// The data-file error number ShowDbError speaks of for an outcome (0 for Done).
int ErrorNumberOf(db::RecordOutcome outcome);
// Says why a line or parcel write did not happen: the refusal of a presented statement, or the
// data-file error reaction of the outcome (with the engine's words where there are any).
void TellNotWritten(Dialogs& dialogs, db::RecordOutcome outcome, const std::string& engineText = {});

}  // namespace tarvi::operations
