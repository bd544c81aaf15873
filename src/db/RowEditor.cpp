/*
 * Implements RowEditor and the value comparison its saves rely on. read() or remember() keeps a
 * row's values in `old_`, in column order with the key first. update() and remove() go through
 * lockedWrite, which begins a transaction, seeks the row again by the kept key and writes only
 * while its non-key fields still match `old_`. insert() writes a new row in its own transaction
 * and keeps it. The kept values change only after a commit succeeds, so a failed save leaves the
 * values to compare against as they were.
 */
#include "db/RowEditor.h"

#include "common/Date.h"
#include "common/Format.h"
#include "db/Outcome.h"
#include "db/Recordset.h"

namespace tarvi::db {

namespace {

// Changed has no WriteResult counterpart: only lockedWrite's own comparison produces it.
// NoCurrentRecord becomes NotFound, and the final return covers a value outside the enumerators.
EditOutcome EditOutcomeOf(WriteResult result) {
    switch (result) {
    case WriteResult::Done: return EditOutcome::Done;
    case WriteResult::Duplicate: return EditOutcome::Duplicate;
    case WriteResult::Locked: return EditOutcome::Locked;
    case WriteResult::NoCurrentRecord: return EditOutcome::NotFound;
    case WriteResult::Failed: return EditOutcome::Failed;
    }
    return EditOutcome::Failed;
}

// The error text of every NotFound result this file makes itself, as opposed to those carrying the
// engine's words.
const char* const kNotFound = "No se encontro el registro";

}  // namespace

// Done is 0; each other outcome has its own error number, and a value outside the enumerators
// counts as Failed.
int EditResult::errorNumber() const {
    switch (outcome) {
    case EditOutcome::Done: return 0;
    case EditOutcome::NotFound: return kErrNoCurrentRecord;
    case EditOutcome::Duplicate: return kErrDuplicateKey;
    case EditOutcome::Locked: return kErrLocked;
    case EditOutcome::Changed: return kErrChangedByOther;
    case EditOutcome::Failed: return kErrFailed;
    }
    return kErrFailed;
}

// Gives each field type one form, so that == means the same stored value: Text "AB  " and "AB"
// both give "AB", and an integer 42 in a Text field gives "42". A Date that is not a string gives
// the empty date's ISO text. A double 3.7 in an Integer, Long or Currency field gives 3 (the cast
// truncates), and anything else gives 0.
Value ComparableValue(FieldType type, const Value& v) {
    switch (type) {
    case FieldType::Text:
        if (auto* s = std::get_if<std::string>(&v)) return TrimRight(*s);
        if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
        return std::string();
    case FieldType::Date:
        if (auto* s = std::get_if<std::string>(&v)) return Date::fromIso(*s).toIso();
        return EmptyDate.toIso();
    case FieldType::Double:
        if (auto* d = std::get_if<double>(&v)) return *d;
        if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
        return 0.0;
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Currency:
        break;
    }
    if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    return std::int64_t{0};
}

RowEditor::RowEditor(Database& db, std::string table, std::vector<std::string> columns, std::size_t keyCount,
                     std::string index)
    : db_(db), table_(std::move(table)), index_(std::move(index)), columns_(std::move(columns)),
      types_(columns_.size(), FieldType::Text), keyCount_(keyCount) {
    // Types start as Text, so a missing table or a column it lacks leaves that column compared and
    // written as text.
    if (const TableInfo* info = db_.table(table_))
        for (std::size_t i = 0; i < columns_.size(); ++i)
            if (const int c = info->column(columns_[i]); c >= 0)
                types_[i] = info->columns[static_cast<std::size_t>(c)].type;
}

// Clearing first means any failed read leaves hasRow() false. value() returns stored forms, so a
// Currency comes in ten-thousandths, which is what lockedWrite later compares against.
EditResult RowEditor::read(const std::vector<Value>& key) {
    old_.clear();
    Recordset rs(db_, table_, index_);
    if (!rs.isOpen())
        return {EditOutcome::Failed, rs.lastError()};
    if (!rs.seek("=", key))
        return rs.readFailed() ? EditResult{EditOutcome::Failed, rs.lastError()} : EditResult{EditOutcome::NotFound, kNotFound};
    std::vector<Value> row;
    row.reserve(columns_.size());
    for (const auto& column : columns_)
        row.push_back(rs.value(column));
    old_ = std::move(row);
    return {};
}

// The row is padded with default Values or cut to the column count, so lockedWrite can take the
// first keyCount_ values as the key.
void RowEditor::remember(std::vector<Value> row) {
    row.resize(columns_.size());
    old_ = std::move(row);
}

// Only as many pairs as both spans hold are compared; empty spans give true. A field the table
// lacks is compared as Text.
bool StillAsRead(const Recordset& rs, std::span<const std::string> fields, std::span<const Value> old) {
    for (std::size_t i = 0; i < fields.size() && i < old.size(); ++i) {
        const int c = rs.info().column(fields[i]);
        const FieldType type = c < 0 ? FieldType::Text : rs.info().columns[static_cast<std::size_t>(c)].type;
        if (ComparableValue(type, rs.value(fields[i])) != ComparableValue(type, old[i]))
            return false;
    }
    return true;
}

// Key fields are skipped because the seek on them has already matched the row.
bool RowEditor::stillAsRead(const Recordset& rs) const {
    return StillAsRead(rs, std::span<const std::string>(columns_).subspan(keyCount_),
                       std::span<const Value>(old_).subspan(keyCount_));
}

// Date values go through ComparableValue, so a non-string date is written as the empty date. Other
// values go to set(), which converts them to the column's type. With withKey false the key fields
// keep their stored values, so an update never moves the row.
void RowEditor::setValues(Recordset& rs, const std::vector<Value>& row, bool withKey) const {
    for (std::size_t i = withKey ? 0 : keyCount_; i < columns_.size() && i < row.size(); ++i) {
        if (types_[i] == FieldType::Date)
            rs.setDate(columns_[i], Date::fromIso(std::get<std::string>(ComparableValue(FieldType::Date, row[i]))));
        else
            rs.set(columns_[i], row[i]);
    }
}

// Returning before commit() leaves the transaction uncommitted, so a failed addNew or update
// writes nothing.
EditResult RowEditor::insert(const std::vector<Value>& row) {
    Recordset rs(db_, table_, index_, Recordset::Mode::ReadWrite);
    if (!rs.isOpen())
        return {EditOutcome::Failed, rs.lastError()};
    Transaction tx(db_);
    if (!tx.ok())
        return {EditOutcomeOf(tx.beginFailure()), db_.lastError()};
    if (WriteResult r = rs.addNew(); r != WriteResult::Done)
        return {EditOutcomeOf(r), rs.lastError()};
    setValues(rs, row, true);
    if (WriteResult r = rs.update(); r != WriteResult::Done)
        return {EditOutcomeOf(r), rs.lastError()};
    if (!tx.commit())
        return {EditOutcome::Failed, db_.lastError()};
    // The row is kept only after the commit, so an immediate update() compares against what was
    // written.
    remember(row);
    return {};
}

// Only non-key positions are refreshed; the key stays the one the row was found by.
EditResult RowEditor::update(const std::vector<Value>& row) {
    EditResult result = lockedWrite(Write::Update, &row);
    if (result.done())
        for (std::size_t i = keyCount_; i < old_.size() && i < row.size(); ++i)
            old_[i] = row[i];
    return result;
}

// After forget(), a further update() or remove() returns NotFound without opening the table.
EditResult RowEditor::remove() {
    EditResult result = lockedWrite(Write::Remove, nullptr);
    if (result.done())
        forget();
    return result;
}

// Each step's failure returns before tx.commit(), so nothing from this call is written.
EditResult RowEditor::lockedWrite(Write what, const std::vector<Value>* row) {
    if (!hasRow())
        return {EditOutcome::NotFound, kNotFound};
    Recordset rs(db_, table_, index_, Recordset::Mode::ReadWrite);
    if (!rs.isOpen())
        return {EditOutcome::Failed, rs.lastError()};
    // No person holds the file while typing: another workstation holding it is writing, and
    // its write is waited out (the program says so) up to the connection's bound.
    Transaction tx(db_);
    if (!tx.ok())
        return {EditOutcomeOf(tx.beginFailure()), db_.lastError()};
    // The key is the first keyCount_ kept values, in the order of the index.
    const std::vector<Value> key(old_.begin(), old_.begin() + static_cast<std::ptrdiff_t>(keyCount_));
    if (!rs.seek("=", key))
        return rs.readFailed() ? EditResult{EditOutcome::Failed, rs.lastError()} : EditResult{EditOutcome::NotFound, kNotFound};
    // Under the lock the row read now is the one the write meets.
    if (!stillAsRead(rs))
        return {EditOutcome::Changed, ChangedMeanwhileText(table_)};
    WriteResult r = WriteResult::Done;
    if (what == Write::Remove) {
        r = rs.remove();
    } else if (r = rs.edit(); r == WriteResult::Done) {
        setValues(rs, *row, false);
        r = rs.update();
    }
    // cancelUpdate drops the pending changes before the uncommitted transaction ends.
    if (r != WriteResult::Done) {
        if (rs.editing())
            rs.cancelUpdate();
        return {EditOutcomeOf(r), rs.lastError()};
    }
    if (!tx.commit())
        return {EditOutcome::Failed, db_.lastError()};
    return {};
}

}  // namespace tarvi::db
