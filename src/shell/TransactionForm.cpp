/*
 * Runs a form that edits one table row through fields, each tying a column to an input box.
 * readBox moves a box's content into its field value and showField moves it back. The row read
 * from the recordset is kept in stored_ and given to the RowEditor, whose write checks that the
 * row is unchanged. Entering field n checks fields nextCheck_..n-1 in order (chain). The field
 * numbered keyCount() runs keyCheck, which seeks the key and picks the mode. The confirm checks
 * the rest and writes. ModePolicy decides whether moves and the key change the mode.
 */
#include "shell/TransactionForm.h"

#include "common/Format.h"
#include "db/BusyRefusal.h"
#include "db/RowEditor.h"
#include "shell/ShowDbError.h"
#include "shell/AppEnv.h"
#include "shell/Boxes.h"
#include "shell/Frame.h"
#include "shell/StdMenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

namespace tarvi::shell {

namespace {
// Returned by fieldValue for a field number out of range, so callers always get a reference.
const db::Value kNoValue{};
}

TransactionForm::TransactionForm(const QString& name, const QString& shortName, std::string table, ModePolicy policy)
    : FormBase(name, shortName), table_(std::move(table)), policy_(policy) {
    countTypingAsWork();
}

TransactionForm::~TransactionForm() = default;

std::string TransactionForm::ModeWord(EditMode mode) {
    switch (mode) {
    case EditMode::Insert: return "Inserta";
    case EditMode::Update: return "Actualiza";
    case EditMode::Delete: return "Elimina";
    case EditMode::Display: return "Visualizar";
    case EditMode::None: break;
    }
    return {};
}

std::string TransactionForm::modifiedMessage() const { return table_ + " fue modificada."; }

// The entry mode is also kept in savedMode_; mode_ returns to it at each field entry and after a
// write.
void TransactionForm::setEntryMode(const std::string& mode) { mode_ = savedMode_ = ParseEditMode(mode); }

std::string TransactionForm::entryMode() const { return EditModeText(savedMode_); }

void TransactionForm::setKey(const std::vector<db::Value>& key) {
    // Only the leading run of key fields is filled. The loop stops at the first non-key field, at
    // the end of key or at the end of the fields.
    for (size_t i = 0; i < key.size() && i < fields_.size() && fields_[i].key; ++i)
        fields_[i].value = key[i];
}

const db::Value& TransactionForm::fieldValue(int field) const {
    // Fields are numbered from 1; 0 or a number past fieldCount() yields the empty kNoValue.
    return field >= 1 && field <= fieldCount() ? fields_[field - 1].value : kNoValue;
}

std::string TransactionForm::fieldText(int field) const {
    const db::Value& v = fieldValue(field);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    // Only text and integer values have a text; a double or an empty value gives an empty string.
    return {};
}

std::int64_t TransactionForm::fieldInteger(int field) const {
    const db::Value& v = fieldValue(field);
    if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
    // A double is truncated toward zero, so 2.9 gives 2 and -2.9 gives -2.
    if (auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    return 0;
}

Date TransactionForm::fieldDate(int field) const {
    const db::Value& v = fieldValue(field);
    // Dates are held as ISO text; any other value gives EmptyDate.
    if (auto* s = std::get_if<std::string>(&v)) return Date::fromIso(*s);
    return EmptyDate;
}

void TransactionForm::setFieldValue(int field, const db::Value& v) {
    if (field >= 1 && field <= fieldCount())
        fields_[field - 1].value = v;
}

int TransactionForm::keyCount() const {
    int n = 0;
    for (const auto& f : fields_)
        n += f.key ? 1 : 0;
    return n;
}

void TransactionForm::addField(const std::string& column, QWidget* box, bool key) {
    fields_.push_back({column, box, key, {}});
    // The form filters the box's events, so focus entering and leaving it drives the checks and
    // the reading of its value.
    box->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        // field is the new field's number, which is fieldCount() right after push_back. A pick in
        // the list stores its data at once, before the box loses focus.
        const int field = fieldCount();
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, field](int) { readBox(field); });
    }
}

void TransactionForm::setButtons(QAbstractButton* confirmButton, QAbstractButton* cancelButton) {
    confirmButton_ = confirmButton;
    cancelButton_ = cancelButton;
    // The confirm button is watched too, so reaching it by focus runs the pending checks (see
    // eventFilter).
    confirmButton->installEventFilter(this);
    onClick(confirmButton, [this] { confirm(); });
    onClick(cancelButton, [this] { askClose(); });
    setEscapeButton(cancelButton);
    // From the last box Enter goes to the confirm, which Enter on it presses.
    setEnterEndButton(confirmButton);
}

// ---- values and boxes --------------------------------------------------------------------

namespace {
db::FieldType TypeOf(db::Recordset* rs, const std::string& column) {
    // Without an open recordset or a known column, the column is treated as Text.
    if (!rs || !rs->isOpen())
        return db::FieldType::Text;
    const int c = rs->info().column(column);
    return c < 0 ? db::FieldType::Text : rs->info().columns[c].type;
}

}  // namespace


void TransactionForm::readBox(int field) {
    if (field < 1 || field > fieldCount())
        return;
    Field& f = fields_[field - 1];
    const db::FieldType type = TypeOf(rs_.get(), f.column);
    if (auto* nb = qobject_cast<NumberBox*>(f.box)) {
        // A currency column keeps the raw money amount; any other column keeps the box's
        // whole-number value.
        f.value = type == db::FieldType::Currency ? db::Value{nb->value().raw()} : db::Value{nb->intValue()};
    } else if (auto* dbx = qobject_cast<DateBox*>(f.box)) {
        f.value = dbx->value().toIso();
    } else if (auto* combo = qobject_cast<QComboBox*>(f.box)) {
        // A list with no current item stores 0.
        f.value = combo->currentIndex() < 0 ? std::int64_t{0} : combo->currentData().toLongLong();
    } else if (auto* line = qobject_cast<QLineEdit*>(f.box)) {
        f.value = line->text().toStdString();
    }
}

void TransactionForm::showField(int field) {
    if (field < 1 || field > fieldCount())
        return;
    Field& f = fields_[field - 1];
    const db::FieldType type = TypeOf(rs_.get(), f.column);
    // The std::get calls below take ComparableValue's result to be an integer for number and list
    // boxes and text for date and text boxes.
    const db::Value v = db::ComparableValue(type, f.value);
    if (auto* nb = qobject_cast<NumberBox*>(f.box)) {
        const std::int64_t n = std::get<std::int64_t>(v);
        nb->setValue(type == db::FieldType::Currency ? Money::fromRaw(n) : Money::fromUnits(n));
    } else if (auto* dbx = qobject_cast<DateBox*>(f.box)) {
        dbx->setValue(Date::fromIso(std::get<std::string>(v)));
    } else if (auto* combo = qobject_cast<QComboBox*>(f.box)) {
        combo->setCurrentIndex(combo->findData(QVariant::fromValue<qlonglong>(std::get<std::int64_t>(v))));
    } else if (auto* up = qobject_cast<UpperBox*>(f.box)) {
        up->setText(QString::fromStdString(ToUpper(std::get<std::string>(v))));
    } else if (auto* line = qobject_cast<QLineEdit*>(f.box)) {
        line->setText(QString::fromStdString(std::get<std::string>(v)));
    }
}

void TransactionForm::showAll() {
    for (int i = 1; i <= fieldCount(); ++i)
        showField(i);
}

void TransactionForm::clearNonKey() {
    for (auto& f : fields_)
        if (!f.key)
            f.value = db::Value{};
}

void TransactionForm::showMode() { ctx().status.setPanel(1, ModeWord(mode_)); }

void TransactionForm::readStored() {
    // stored_ always has one slot per field. The slots stay empty when there is no recordset or it
    // is at its end, and storedFound_ records which case holds.
    stored_.assign(fields_.size(), db::Value{});
    storedFound_ = rs_ && !rs_->eof();
    if (!storedFound_)
        return;
    for (size_t i = 0; i < fields_.size(); ++i)
        stored_[i] = rs_->value(fields_[i].column);
}

void TransactionForm::loadFromStored() {
    for (size_t i = 0; i < fields_.size(); ++i)
        fields_[i].value = i < stored_.size() ? stored_[i] : db::Value{};
    // After loading the stored row, nothing typed differs from it.
    changed_ = false;
}

std::vector<db::Value> TransactionForm::keyValues() const {
    std::vector<db::Value> key;
    for (const auto& f : fields_)
        if (f.key)
            key.push_back(f.value);
    return key;
}

bool TransactionForm::showsRowOfKey() const {
    // shownKey_ holds the key of the row a move or key check last loaded; when reset, no row
    // counts as shown.
    if (!shownKey_)
        return false;
    const std::vector<db::Value> key = keyValues();
    if (key.size() != shownKey_->size())
        return false;
    for (size_t i = 0; i < key.size(); ++i) {
        // Each key value is compared through ComparableValue for its column type, as checkField
        // compares values; fields_[i] is taken to be the i-th key field.
        const db::FieldType type = TypeOf(rs_.get(), fields_[i].column);
        if (db::ComparableValue(type, key[i]) != db::ComparableValue(type, (*shownKey_)[i]))
            return false;
    }
    return true;
}

bool TransactionForm::seekKey() {
    const bool found = rs_ && rs_->seek("=", keyValues());
    // stored_ is read whether or not the seek found the row, so a miss leaves it empty.
    readStored();
    return found;
}

void TransactionForm::rememberStored() {
    if (!editor_)
        return;
    // The editor is given the row just read, so a later write can check the row is unchanged; with
    // no row it forgets any earlier one.
    if (storedFound_)
        editor_->remember(stored_);
    else
        editor_->forget();
}

void TransactionForm::focusFirstEditable() {
    for (auto& f : fields_)
        if (!f.key && f.box->isEnabled()) {
            f.box->setFocus();
            return;
        }
}

int TransactionForm::fieldOfBox(QObject* box) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].box == box)
            return static_cast<int>(i) + 1;
    return 0;
}

// ---- checks ------------------------------------------------------------------------------

bool TransactionForm::checkField(int field) {
    Field& f = fields_[field - 1];
    const db::FieldType type = TypeOf(rs_.get(), f.column);
    // A field past the end of stored_ is compared with an empty value.
    const db::Value storedValue = field - 1 < static_cast<int>(stored_.size()) ? stored_[field - 1] : db::Value{};
    // changed_ is only ever switched on here; loadFromStored and startEvent clear it.
    if (db::ComparableValue(type, f.value) != db::ComparableValue(type, storedValue))
        changed_ = true;
    showField(field);
    // The last key field runs the key check; every other field runs its own checkRule.
    bool ok = field == keyCount() ? keyCheck() : checkRule(field);
    if (!ok) {
        if (f.box->isEnabled())
            f.box->setFocus();
        return false;
    }
    // The next chain starts after the last field that passed, so fields that passed are not
    // checked again.
    nextCheck_ = field + 1;
    return true;
}

bool TransactionForm::chain(int from, int to) {
    // A chain started from inside a check passes at once instead of nesting.
    if (inChain_)
        return true;
    // A row on display takes no checks and reports failure.
    if (mode_ == EditMode::Display)
        return false;
    inChain_ = true;
    // The box being left is read first, so its latest text is what gets checked.
    if (focused_ >= 1)
        readBox(focused_);
    bool ok = true;
    // Example: from 3 to 5 checks fields 3, 4 and 5 and stops at the first failure. A from of 0
    // starts at 1, and a to past fieldCount() stops at the last field.
    for (int i = std::max(1, from); i <= to && i <= fieldCount(); ++i) {
        if (!checkField(i)) {
            ok = false;
            break;
        }
    }
    inChain_ = false;
    return ok;
}

bool TransactionForm::keyCheck() {
    showField(keyCount());
    // A form that follows the key and shows the stored row of this very key (a move brought it
    // there) reads nothing: what was typed over that row stands, to be stored by the confirm,
    // which compares the row with what the move read. Only another key brings another row.
    if (policy_ == ModePolicy::FollowsKey && showsRowOfKey()) {
        mode_ = savedMode_ = EditMode::Update;
        showMode();
        return true;
    }
    const bool found = seekKey();
    rememberStored();
    shownKey_.reset();
    if (!found) {
        // A key that is not found turns the form into an insert when it is inserting or follows
        // the key; otherwise the form refuses and closes.
        if (mode_ == EditMode::Insert || policy_ == ModePolicy::FollowsKey) {
            mode_ = savedMode_ = EditMode::Insert;
            clearNonKey();
            showAll();
        } else {
            exit_ = true;
            shell::ShowDbError(dialogs(), 1051, "No se encontro el registro");
            askClose();
            return false;
        }
    } else if (policy_ == ModePolicy::FollowsKey) {
        mode_ = savedMode_ = EditMode::Update;
        loadFromStored();
        showAll();
        // Remembering the key lets a later check of the same key keep the typed values (see
        // above).
        shownKey_ = keyValues();
    } else {
        loadFromStored();
        showAll();
        if (mode_ == EditMode::Insert) {
            dialogs().message("Ya existe el registro", BoxIcon::Warning);
            // When no box has been entered yet, the form closes after the warning; otherwise it
            // stays open.
            if (!anyBoxFocused_) {
                exit_ = true;
                askClose();
            }
            return false;
        }
    }
    showMode();
    return true;
}

// ---- start, entry, keys ----------------------------------------------------------------

void TransactionForm::openTables() {
    // The recordset holds the whole table for reading and writing and is placed on its first row
    // when it opened.
    rs_ = std::make_unique<db::Recordset>(db(), table_, std::string{}, db::Recordset::Mode::ReadWrite);
    if (rs_->isOpen())
        rs_->moveFirst();
    std::vector<std::string> columns;
    for (const auto& f : fields_)
        columns.push_back(f.column);
    // The editor gets the columns in field order and the number of key fields, matching the row
    // that write() builds from fields_.
    editor_ = std::make_unique<db::RowEditor>(db(), table_, std::move(columns), static_cast<std::size_t>(keyCount()));
}

void TransactionForm::startEvent() {
    exit_ = false;
    changed_ = false;
    // The key the caller gave; the first-row move below must not replace it.
    std::vector<db::Value> entryKey;
    for (const auto& f : fields_)
        if (f.key)
            entryKey.push_back(f.value);
    if (policy_ == ModePolicy::FollowsKey) {
        savedMode_ = EditMode::Update;
        // The first row of the table is shown (an empty table starts out inserting) until the
        // key check loads the row of the key.
        move(kMoveFirst);
    }
    if (editor_)
        editor_->forget();
    // The row of the caller's key is read by the key check, whatever row the move showed.
    shownKey_.reset();
    mode_ = savedMode_;
    showMode();
    // Checks start again from the first field.
    nextCheck_ = 1;
    transactionStart();
    // Key setup: the key boxes take no typing and show the caller's key.
    setKey(entryKey);
    for (int i = 1; i <= fieldCount(); ++i)
        if (fields_[i - 1].key) {
            // Key boxes are disabled and only show the key, so the key changes only through the
            // caller or a move.
            fields_[i - 1].box->setEnabled(false);
            showField(i);
        }
    // Display seeks the caller's key. A miss closes the form; a hit shows the row with every text
    // box read-only and every list disabled.
    if (mode_ == EditMode::Display) {
        if (!seekKey()) {
            dialogs().message("No se encontro el registro", BoxIcon::Warning);
            exit_ = true;
            askClose();
            return;
        }
        loadFromStored();
        showAll();
        for (auto& f : fields_) {
            if (auto* line = qobject_cast<QLineEdit*>(f.box))
                line->setReadOnly(true);
            else if (auto* combo = qobject_cast<QComboBox*>(f.box))
                combo->setEnabled(false);
        }
    } else if (mode_ == EditMode::Delete) {
        if (!seekKey()) {
            dialogs().message("No se encontro el registro", BoxIcon::Warning);
        } else {
            rememberStored();
            // Starting the chain past the key fields keeps the row just sought. The form closes
            // below whether or not the delete went through.
            nextCheck_ = keyCount() + 1;
            loadFromStored();
            confirm();
        }
        exit_ = true;
        askClose();
    } else {
        // An update opens on the row it was called for (not the first row, not empty boxes),
        // with the focus in its first box.
        if (mode_ == EditMode::Update && keyCount() > 0) {
            // An update with a key runs the key check at once; a refusal may already have set
            // exit_ and asked to close.
            if (keyCheck())
                nextCheck_ = keyCount() + 1;
            if (exit_)
                return;
        } else {
            showAll();
        }
        focusFirstEditable();
    }
}

void TransactionForm::fieldEntry(int field) {
    mode_ = savedMode_;
    showMode();
    if (exit_) {
        askClose();
        return;
    }
    // Example: entering field 4 with nextCheck_ 2 checks fields 2 and 3. Entering a field at or
    // before nextCheck_ checks nothing.
    chain(nextCheck_, field - 1);
    anyBoxFocused_ = true;
    focused_ = field;
}

bool TransactionForm::eventFilter(QObject* watched, QEvent* event) {
    if (!isUnloaded() && !isLoading()) {
        const int field = fieldOfBox(watched);
        // FirstRefusedBox is looked up only when focus enters one of the fields.
        const TextBox* refused = field > 0 && event->type() == QEvent::FocusIn ? FirstRefusedBox(this) : nullptr;
        if (event->type() == QEvent::FocusIn && field > 0 && !inChain_ && (!refused || refused == watched)) {
            // Entering a field runs the checks of the fields before it; a press that takes the
            // focus from a box holding a text it refuses runs none: that box says so once the
            // click is over and takes the focus back.
            QPointer<TransactionForm> self(this);
            runEvent([this, field] { fieldEntry(field); });
            if (!self)
                return true;
        } else if (event->type() == QEvent::FocusOut && field > 0) {
            readBox(field);
            // Leaving a field lowers nextCheck_ to it. Example: after the field 2 box is left with
            // nextCheck_ 5, entering field 4 checks fields 2 and 3 again.
            if (nextCheck_ > field)
                nextCheck_ = field;
        } else if (event->type() == QEvent::FocusIn && watched == confirmButton_ && changed_ && !inChain_ &&
                   !FirstRefusedBox(this)) {
            // The checks run as the confirm is reached; a box holding a text it refuses is said
            // by the confirm's own click (or by the box, when the press goes elsewhere).
            chain(nextCheck_, fieldCount());
        }
    }
    return FormBase::eventFilter(watched, event);
}

bool TransactionForm::formKey(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        // Enter on a focused button of this form clicks it; any other Enter goes to FormBase.
        if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget())) {
            if (isAncestorOf(button)) {
                button->click();
                return true;
            }
        }
    }
    return FormBase::formKey(event);
}

void TransactionForm::activated() {
    FormBase::activated();
    ctx().status.setPanel(1, EditModeText(mode_));
}

void TransactionForm::onUnload() {
    editor_.reset();
    rs_.reset();
}

// ---- confirm and write -----------------------------------------------------------------

bool TransactionForm::confirm() { return confirmIn(EditMode::None); }

bool TransactionForm::confirmIn(EditMode forcedMode) {
    // A confirm reached while another runs returns false. The Guard clears inConfirm_ on every
    // return below.
    if (inConfirm_)
        return false;
    struct Guard {
        bool& b;
        ~Guard() { b = false; }
    } guard{inConfirm_ = true};
    // A delete checks only the key (so the row deleted is the one shown), not the other fields:
    // a half-typed value must not stand in the way of removing the row.
    const int last = forcedMode == EditMode::Delete ? keyCount() : fieldCount();
    // A delete is either forced by the caller or the form's current mode.
    const bool deleting = forcedMode == EditMode::Delete || (forcedMode == EditMode::None && mode_ == EditMode::Delete);
    // Nothing is read while a box holds a text it refuses; the fields' own checks come after.
    if (!deleting && !BoxesPass(this))
        return false;
    if (!chain(nextCheck_, last))
        return false;
    if (forcedMode != EditMode::None)
        mode_ = forcedMode;
    showMode();
    if (mode_ == EditMode::Delete) {
        savedMode_ = EditMode::Delete;
        loadFromStored();
        showAll();
        // A refusal from the reference checks skips the question. rememberStored gives the editor
        // the row just shown, for the remove.
        bool go = referenceChecks();
        rememberStored();
        if (go)
            go = dialogs().ask("¿Realmente desea eliminar estos datos? ", true, BoxIcon::Question);
        if (!go) {
            // When the delete is declined, a Fixed form closes; any other form goes back to
            // updating the same row.
            if (policy_ == ModePolicy::Fixed) {
                exit_ = true;
                askClose();
            } else {
                mode_ = savedMode_ = EditMode::Update;
                showMode();
                loadFromStored();
                showAll();
                focusFirstEditable();
            }
            return false;
        }
    }
    if (!write())
        return false;
    // After the write, mode_ returns to savedMode_, which a delete has set to Delete.
    mode_ = savedMode_;
    if (focused_ >= 1)
        readBox(focused_);
    exit_ = true;
    ctx().status.setPanel(2, "Done");
    askClose();
    return true;
}

// The write in the row editor: the lock is taken at once and the row must still be as read.
bool TransactionForm::write() {
    if (!editor_)
        return false;
    std::vector<db::Value> row;
    for (const auto& f : fields_)
        row.push_back(f.value);
    // The mode picks insert, remove or update. Remove takes no row and acts on what rememberStored
    // gave the editor.
    const db::EditResult result = mode_ == EditMode::Insert   ? editor_->insert(row)
                                  : mode_ == EditMode::Delete ? editor_->remove()
                                                   : editor_->update(row);
    if (result.done())
        return true;
    // A locked row is refused in the shared busy box; a locked insert falls through to the general
    // error.
    if (mode_ != EditMode::Insert && result.outcome == db::EditOutcome::Locked) {
        db::SayDataFileBusy(dialogs());
        return false;
    }
    // The row changed or vanished since it was read. Checks restart at field 1, and the next key
    // check reads the row anew.
    if (mode_ != EditMode::Insert && (result.outcome == db::EditOutcome::Changed || result.outcome == db::EditOutcome::NotFound)) {
        // The next key check shows the row as it is stored now.
        shownKey_.reset();
        nextCheck_ = 1;
        focusFirstEditable();
        dialogs().message(modifiedMessage(), BoxIcon::Information);
        return false;
    }
    // Any other failure is shown as a database error, and the focus returns to the first editable
    // box.
    shell::ShowDbError(dialogs(), result.errorNumber(), result.error);
    focusFirstEditable();
    return false;
}

// ---- moves and commands ----------------------------------------------------------------

void TransactionForm::move(int code) {
    if (!rs_ || !rs_->isOpen())
        return;
    if (focused_ >= 1)
        readBox(focused_);
    nextCheck_ = 1;
    // An empty table clears every field, keys included, and switches to inserting.
    if (rs_->recordCount() == 0) {
        shownKey_.reset();
        for (auto& f : fields_)
            f.value = db::Value{};
        showAll();
        mode_ = savedMode_ = EditMode::Insert;
        showMode();
        return;
    }
    // Select seeks the first row whose key is at or after the key now in the fields.
    if (code == kMoveSelect) {
        std::vector<db::Value> key;
        for (const auto& f : fields_)
            if (f.key)
                key.push_back(f.value);
        rs_->seek(">=", key);
    } else if (code == kMoveFirst) {
        rs_->moveFirst();
    } else if (code == kMoveLast) {
        rs_->moveLast();
    } else if (!rs_->eof()) {
        if (code == kMovePrev)
            rs_->movePrevious();
        else
            rs_->moveNext();
    }
    if (!rs_->eof()) {
        readStored();
        rememberStored();
        mode_ = savedMode_ = EditMode::Update;
        showMode();
        loadFromStored();
        showAll();
        shownKey_ = keyValues();
    } else {
        // Running off either end goes back to the first row (previous) or the last row (others)
        // and reads it, but leaves the boxes and the mode as they were.
        if (code == kMovePrev)
            rs_->moveFirst();
        else
            rs_->moveLast();
        readStored();
    }
}

void TransactionForm::GXMoveMnu(int code) {
    // Confirm works under any policy; delete and the moves work only on FollowsKey forms, and
    // refresh moves nothing.
    if (code == kMoveConfirm) {
        confirm();
    } else if (policy_ == ModePolicy::FollowsKey) {
        if (code == kMoveDelete) {
            confirmIn(EditMode::Delete);
        } else if (code != kMoveRefresh) {
            move(code);
        }
    }
    // A close asked for during the command is carried out here only when no event is running.
    if (closeAsked() && !eventRunning())
        requestClose();
}

bool TransactionForm::GXDspMnu(const QString& id) {
    // The command's result is ignored; the form then closes if the command set exit_ and no event
    // is running.
    GXStdAction(frame(), id);
    if (exit_ && !eventRunning())
        requestClose();
    return true;
}

}  // namespace tarvi::shell
