// Small pieces the registry forms share: the CUIT box (typed with or without dashes), a
// drop-down that takes the focus but not the user's choice, and the panel colour.
#pragma once

// Qt headers first: moc cannot read <compare> before a Qt header.
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "common/Money.h"
#include "common/TaxId.h"
#include "shell/FormParts.h"
#include "shell/IdNumberBox.h"
#include "shell/GridModel.h"

#include <functional>
#include <string_view>
#include <vector>
#include <string>
#include <vector>

class QFrame;

namespace tarvi::db {
class Database;
class Recordset;
}  // namespace tarvi::db

namespace tarvi::registries {

using shell::BackgroundPicture;
using shell::MakeButton;
using shell::MakeLabel;
using shell::MakePanel;
using shell::PanelColour;

// A grid column; the width is given in twips, as designed.
shell::GridColumn Column(const std::string& field, const QString& heading, shell::GridColumn::Kind kind,
                         const std::string& picture = {}, int widthTwips = 0);

// Fills a list panel's grid: walks `table` in `index` order and appends, as `row` builds it,
// every row whose `nameField` (trailing blanks removed, passed to `row` as `name`) matches
// the contains-pattern of `filter`. Only the name and `rowFields`, the fields `row` reads, are
// read from the file. Returns how many rows were listed.
using ListRow = std::function<std::vector<shell::GridValue>(const db::Recordset& rs, const std::string& name)>;
int LoadNameFilteredList(db::Database& db, shell::GridModel& model, const char* table, const char* index,
                         const char* nameField, const std::string& filter,
                         const std::vector<std::string_view>& rowFields, const ListRow& row);

// An 11-digit CUIT box shown "##-########-0", typed with or without the dashes.
class CuitBox : public shell::IdNumberBox {
    Q_OBJECT
public:
    explicit CuitBox(const QString& objectName, QWidget* parent = nullptr);
    Money cuit() const { return value(); }
    void setCuit(Money v) { setValue(v); }
    TaxId taxId() const { return TaxId::fromMoney(cuit()); }
    void setCuit(TaxId v) { setCuit(v.asMoney()); }

protected:
    // No CUIT shows as an empty box, not as the picture's bare dashes and zero.
    QString shownText(Money v) const override;
};

// The CUIT box in a binding (shell/Binding.h): no CUIT shows an empty box; the dashes only
// separate the digits typed.
void ShowInBox(CuitBox* box, TaxId v);
void ReadFromBox(const CuitBox* box, TaxId& v);

// A drop-down list the program positions: it takes the focus (Tab stops there, Enter passes over
// it), the user cannot change it.
class ReadOnlyCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ReadOnlyCombo(const QString& objectName, QWidget* parent = nullptr);
    // Selects the entry whose data is `code` (none when absent).
    void selectCode(qlonglong code);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// Selects the entry of a combo whose data is `code`; no entry when absent.
void SelectComboCode(QComboBox* combo, qlonglong code);
// The data of the chosen entry; 0 when none is chosen.
qlonglong ComboCode(const QComboBox* combo);

}  // namespace tarvi::registries
