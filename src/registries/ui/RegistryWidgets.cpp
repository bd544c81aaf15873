#include "registries/ui/RegistryWidgets.h"

#include <QPushButton>

#include "common/Format.h"
#include "common/LikePattern.h"
#include "db/Recordset.h"
#include "shell/Pictures.h"

#include <QFrame>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>

namespace tarvi::registries {

shell::GridColumn Column(const std::string& field, const QString& heading, shell::GridColumn::Kind kind,
                         const std::string& picture, int widthTwips) {
    shell::GridColumn c;
    c.field = field;
    c.heading = heading;
    c.kind = kind;
    c.picture = picture;
    c.width = widthTwips / 15;
    return c;
}

int LoadNameFilteredList(db::Database& db, shell::GridModel& model, const char* table, const char* index,
                         const char* nameField, const std::string& filter,
                         const std::vector<std::string_view>& rowFields, const ListRow& row) {
    int count = 0;
    model.beginReload();
    const LikeContainsPattern pattern(filter);
    std::vector<std::string_view> fields{nameField};
    fields.insert(fields.end(), rowFields.begin(), rowFields.end());
    db::Recordset rs(db, table, index, fields);
    if (rs.isOpen()) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const std::string name = TrimRight(rs.text(nameField));
            if (!pattern.matches(name))
                continue;
            ++count;
            model.appendRow(row(rs, name));
        }
    }
    model.endReload();
    return count;
}

Money CuitFromText(const std::string& text) {
    const std::string trimmed = Trim(text);
    std::string digits;
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (c == '-' && i > 0)
            continue;  // a separator, not a sign
        digits += c;
    }
    const ParsedNumber number = ParseNumberText(digits, 11, 0);
    // More digits than a CUIT has: a number no CUIT check passes, never "no CUIT".
    return number.tooManyWholeDigits ? Money::fromUnits(99999999999) : number.value;
}

CuitBox::CuitBox(const QString& objectName, QWidget* parent)
    : shell::NumberBox(objectName, 11, 0, "##-########-0;-#-########-0", parent) {
    setMaxLength(13);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CuitBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && !calculator()) {
        const Money number = cuit();
        setText(number.isZero() ? QString() : QString::number(number.units()));
    }
    shell::NumberBox::mousePressEvent(event);
}

ReadOnlyCombo::ReadOnlyCombo(const QString& objectName, QWidget* parent) : QComboBox(parent) {
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    shell::MarkShowsOnly(this);
}

void ReadOnlyCombo::selectCode(qlonglong code) { SelectComboCode(this, code); }

void ReadOnlyCombo::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ReadOnlyCombo::keyPressEvent(QKeyEvent* event) {
    // Only the keys that move the focus reach the form.
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->ignore();
        return;
    default:
        event->accept();
    }
}

void ReadOnlyCombo::wheelEvent(QWheelEvent* event) { event->accept(); }

void ShowInBox(CuitBox* box, TaxId v) { box->setCuit(v); }

void ReadFromBox(const CuitBox* box, TaxId& v) { v = box->taxId(); }

void SelectComboCode(QComboBox* combo, qlonglong code) {
    combo->setCurrentIndex(combo->findData(code));
}

qlonglong ComboCode(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toLongLong();
}

}  // namespace tarvi::registries
