/*
 * Gives the ShowInBox and ReadFromBox pairs that Binding's show and readBack call for each bound
 * box. Texts lose trailing blanks and are upper-cased in an UpperBox. Numbers, amounts, tax ids
 * and dates go through the box's own value setters. Lists match by text or by item code.
 */
#include "shell/Binding.h"

#include "common/Format.h"

namespace tarvi::shell {

namespace {

bool IsUpper(const TextBox* box) { return qobject_cast<const UpperBox*>(box) != nullptr; }

}  // namespace

void ShowInBox(TextBox* box, const std::string& v) {
    // The same trimming and case rule runs both ways, so reading back a text just shown gives it
    // unchanged.
    box->setValue(IsUpper(box) ? ToUpper(TrimRight(v)) : TrimRight(v));
}

void ReadFromBox(const TextBox* box, std::string& v) {
    v = IsUpper(box) ? ToUpper(TrimRight(box->value())) : TrimRight(box->value());
}

void ShowInBox(NumberBox* box, int v) { box->setIntValue(v); }

void ReadFromBox(const NumberBox* box, int& v) { v = static_cast<int>(box->intValue()); }

void ShowInBox(NumberBox* box, std::int64_t v) { box->setIntValue(v); }

void ReadFromBox(const NumberBox* box, std::int64_t& v) { v = box->intValue(); }

void ShowInBox(NumberBox* box, Money v) { box->setValue(v); }

void ReadFromBox(const NumberBox* box, Money& v) { v = box->value(); }

void ShowInBox(NumberBox* box, TaxId v) { box->setValue(v.asMoney()); }

void ReadFromBox(const NumberBox* box, TaxId& v) { v = TaxId::fromMoney(box->value()); }

void ShowInBox(DateBox* box, Date v) { box->setValue(v); }

void ReadFromBox(const DateBox* box, Date& v) { v = box->value(); }

void ShowInBox(QComboBox* box, const std::string& v) {
    // findText gives -1 for a missing text, and index -1 leaves nothing chosen.
    box->setCurrentIndex(box->findText(QString::fromStdString(TrimRight(v))));
}

void ReadFromBox(const QComboBox* box, std::string& v) { v = box->currentText().toStdString(); }

// The code is looked up as a qlonglong, the same type the read below converts from.
void ShowInBox(QComboBox* box, int v) { box->setCurrentIndex(box->findData(static_cast<qlonglong>(v))); }

void ReadFromBox(const QComboBox* box, int& v) {
    // With nothing chosen the index is -1, so the value read is 0 and not an empty item's data.
    v = box->currentIndex() < 0 ? 0 : static_cast<int>(box->currentData().toLongLong());
}

}  // namespace tarvi::shell
