/*
 * Holds the shared pieces of the registry forms: a twips-based column builder, a filtered list
 * loader, the CUIT box, a combo the user cannot change, and the helpers that move codes and CUITs
 * in and out of widgets. LoadNameFilteredList is what the list forms call on each reload.
 */
#include "registries/ui/RegistryWidgets.h"

#include <QPushButton>

#include "common/Format.h"
#include "common/LikePattern.h"
#include "db/Recordset.h"
#include "shell/Pictures.h"

#include <QFrame>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

namespace tarvi::registries {

shell::GridColumn Column(const std::string& field, const QString& heading, shell::GridColumn::Kind kind,
                         const std::string& picture, int widthTwips) {
    shell::GridColumn c;
    c.field = field;
    c.heading = heading;
    c.kind = kind;
    c.picture = picture;
    // Twips are turned into pixels at 15 per pixel with truncation: 1170 twips gives 78, and 1485
    // gives 99.
    c.width = widthTwips / 15;
    return c;
}

int LoadNameFilteredList(db::Database& db, shell::GridModel& model, const char* table, const char* index,
                         const char* nameField, const std::string& filter,
                         const std::vector<std::string_view>& rowFields, const ListRow& row) {
    int count = 0;
    // The reload is always opened and closed, even when the table fails to open. A failed open
    // therefore leaves an empty grid and a count of 0.
    model.beginReload();
    const LikeContainsPattern pattern(filter);
    // The name field comes first, so it is read even if the caller's row fields omit it.
    std::vector<std::string_view> fields{nameField};
    fields.insert(fields.end(), rowFields.begin(), rowFields.end());
    db::Recordset rs(db, table, index, fields);
    if (rs.isOpen()) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const std::string name = TrimRight(rs.text(nameField));
            // Rows whose trimmed name does not match are skipped and are not counted.
            if (!pattern.matches(name))
                continue;
            ++count;
            model.appendRow(row(rs, name));
        }
    }
    model.endReload();
    return count;
}

CuitBox::CuitBox(const QString& objectName, QWidget* parent)
    : shell::IdNumberBox(objectName, "##-########-0;-#-########-0", parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// A zero value shows as an empty box instead of the formatted zero the picture would give.
QString CuitBox::shownText(Money v) const { return v.isZero() ? QString() : shell::IdNumberBox::shownText(v); }

ReadOnlyCombo::ReadOnlyCombo(const QString& objectName, QWidget* parent) : QComboBox(parent) {
    setObjectName(objectName);
    // StrongFocus lets Tab and clicks stop here, even though the user cannot change the value.
    setFocusPolicy(Qt::StrongFocus);
    shell::MarkShowsOnly(this);
}

void ReadOnlyCombo::selectCode(qlonglong code) { SelectComboCode(this, code); }

// Accepting the press without passing it to QComboBox keeps the popup from opening.
void ReadOnlyCombo::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ReadOnlyCombo::keyPressEvent(QKeyEvent* event) {
    // Only the keys that move the focus reach the form.
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Ignored key events propagate to the parent, so these keys still move the focus or
        // trigger the form's buttons. Every other key is swallowed, so typing cannot change the
        // selection.
        event->ignore();
        return;
    default:
        event->accept();
    }
}

// Swallowing the wheel stops scrolling from changing the entry.
void ReadOnlyCombo::wheelEvent(QWheelEvent* event) { event->accept(); }

void ShowInBox(CuitBox* box, TaxId v) { box->setCuit(v); }

void ReadFromBox(const CuitBox* box, TaxId& v) { v = box->taxId(); }

void SelectComboCode(QComboBox* combo, qlonglong code) {
    // findData gives -1 when no entry carries `code`, and setting index -1 clears the selection.
    combo->setCurrentIndex(combo->findData(code));
}

qlonglong ComboCode(const QComboBox* combo) {
    // With nothing selected the result is 0, so code 0 and "no selection" look the same to
    // callers.
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toLongLong();
}

}  // namespace tarvi::registries
