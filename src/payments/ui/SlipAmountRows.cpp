/*
 * Builds the two read-only amount rows that both payment forms share: the slip's amount over the
 * deed's current total, with a dark-red note beneath them. The form creates the rows once, places
 * them in twips, then fills them from a SlipState with show or empties them with clear.
 * SlipAmountNote turns the comparison into the note's text.
 */
#include "payments/ui/SlipAmountRows.h"

#include "common/Format.h"
#include "shell/Boxes.h"
#include "shell/FormParts.h"

#include <QLabel>

#include <algorithm>

namespace tarvi::payments {

namespace {

// Integer division drops any remainder, so 1725 twips gives 115 pixels.
constexpr int kTwips = 15;  // twips to a pixel
constexpr int kGap = 4;     // pixels between a label's room and its box

shell::NumberBox* AmountBox(QWidget* form, const char* name) {
    auto* box = new shell::NumberBox(QString::fromLatin1(name), 13, 2, kSlipAmountPicture, form);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shell::ShowOnly(box);
    box->setFont(shell::BoxFont());
    box->showsUpTo(shell::NumberBox::kLargestAmount);  // the sum of any number of lines
    return box;
}

QLabel* Label(QWidget* form, const char* name, const QString& text) {
    QLabel* label = shell::MakeLabel(text, form);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A row: the box's right edge at `right`, as wide as the designed 1725 twips or its largest
// amount; the label from `left` to just before the box.
void PlaceRow(QLabel* label, shell::NumberBox* box, int left, int top, int right) {
    // The box is never narrower than the designed 115 pixels, and it takes its own minimum width
    // when that is larger.
    const int width = std::max(1725 / kTwips, box->minimumWidth());
    // The box grows to the left of a fixed right edge. For example, right = 6000 twips (400 px)
    // and width = 115 gives boxLeft = 285.
    const int boxLeft = right / kTwips - width;
    box->setGeometry(boxLeft, top / kTwips, width, 315 / kTwips);
    // The label sits 60 twips (4 px) lower so that its text lines up with the box, and it ends
    // kGap pixels before the box. With left = 300 twips (20 px) and boxLeft = 285, the label is
    // 285 - 4 - 20 = 261 px wide.
    label->setGeometry(left / kTwips, (top + 60) / kTwips, boxLeft - kGap - left / kTwips,
                       std::max(195 / kTwips, label->sizeHint().height()));
}

}  // namespace

std::string SlipAmountNote(const SlipState& state) {
    // The amounts are compared to the cent. An empty string leaves the note blank.
    if (!state.totalDiffers())
        return {};
    // A paid slip keeps what it paid, and the statement settles the difference. An unpaid slip
    // must be printed again before the bank can collect the new total.
    return state.paid() ? "El Total difiere del Importe pagado: la diferencia se deposita con la Declaración."
                        : "El Total difiere del Importe de la Boleta impresa: reimprímala si se paga el Total.";
}

std::string AlreadyPaidText(const SlipState& state) {
    return "Ya tiene cargado Fecha de Pago!:" + FormatDateText(state.paidOn, "dd/mm/yy");
}

SlipAmountRows::SlipAmountRows(QWidget* form, const char* labelName, const char* boxName)
    : amountLabel_(Label(form, labelName, QStringLiteral("Importe"))),
      amount_(AmountBox(form, boxName)),
      totalLabel_(Label(form, "lblTotalEscritura", QStringLiteral("Total Escritura"))),
      total_(AmountBox(form, "edtGXVXtotalescritura")),
      note_(Label(form, "lblDifiere", {})) {
    // The note can be longer than the rows are wide, so it wraps.
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note_->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
}

void SlipAmountRows::place(int left, int top, int right, int step, int noteHeight) {
    PlaceRow(amountLabel_, amount_, left, top, right);
    PlaceRow(totalLabel_, total_, left, top + step, right);
    // The note begins below the second row.
    const int noteTop = top + 2 * step;
    note_->setGeometry(left / kTwips, noteTop / kTwips, (right - left) / kTwips, noteHeight / kTwips);
}

void SlipAmountRows::show(const SlipState& state) {
    amount_->setValue(state.amount);
    total_->setValue(state.total);
    note_->setText(QString::fromStdString(SlipAmountNote(state)));
}

void SlipAmountRows::clear() {
    amount_->TextBox::setValue({});
    total_->TextBox::setValue({});
    note_->clear();
}

}  // namespace tarvi::payments
