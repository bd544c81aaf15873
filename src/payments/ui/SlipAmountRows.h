// The slip's amount (what its payment stores, or stored) over the deed's total as it stands,
// and a line saying what it means when they differ: both payment forms show them alike.
#pragma once

#include "payments/Slips.h"

#include <string>

class QLabel;
class QWidget;

namespace tarvi::shell {
class NumberBox;
}

namespace tarvi::payments {

// How the forms write a slip's amount, in their boxes and their messages.
inline constexpr const char* kSlipAmountPicture = "###########0.00;-##########0.00";

// The line under the two amounts: empty while they agree.
std::string SlipAmountNote(const SlipState& state);
// What both forms answer for a slip paid already: its payment data are stored only once.
std::string AlreadyPaidText(const SlipState& state);

class SlipAmountRows {
public:
    // The amount's row is captioned "Importe" and named `labelName` and `boxName`.
    SlipAmountRows(QWidget* form, const char* labelName, const char* boxName);

    // Places the two rows `step` twips apart from `top`, their labels from `left` and their
    // boxes ending at `right` (a box wide enough for any total grows to the left, its label
    // ends before it), and the note over the rows' width in `noteHeight` twips below them.
    void place(int left, int top, int right, int step, int noteHeight);
    void show(const SlipState& state);
    // Nothing to show: the deed is not stored.
    void clear();

private:
    QLabel* amountLabel_;
    shell::NumberBox* amount_;
    QLabel* totalLabel_;
    shell::NumberBox* total_;
    QLabel* note_;
};

}  // namespace tarvi::payments
