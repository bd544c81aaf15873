// Table recordsets over one index. A walk reads lazily from one pending statement; when a
// write touches the table, the recordset keeps a copy of its row and the next move runs the
// query again from just after that row's key (and row id), so rows are neither read twice
// nor skipped and rows added ahead are seen.
#include "db/Recordset.h"

#include "common/Format.h"
#include "db/FileFault.h"
#include "db/Names.h"
#include "db/SeekSql.h"
#include "db/Statement.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace tarvi::db {

namespace {

// The value a column holds in a new row before anything is set: empty text, 0.0, the ISO text of
// EmptyDate, or integer 0 for the other types (Integer, Long, Currency). addNew's empty row and
// convertForColumn's answer to a null value both come from here.
Value emptyValue(FieldType type) {
    switch (type) {
    case FieldType::Text: return Value{std::string()};
    case FieldType::Double: return Value{0.0};
    case FieldType::Date: return Value{EmptyDate.toIso()};
    default: return Value{std::int64_t{0}};
    }
}

// A whole base-10 parse first. When characters are left over, the text is read as a decimal and
// rounded: "12.6" gives 13, and "7 " gives 7. Empty text leaves `end` on the terminator, so it
// gives 0.
std::int64_t parseInteger(std::string_view s) {
    const std::string text(s);
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end && *end == '\0')
        return v;
    return std::llround(std::strtod(text.c_str(), nullptr));
}

// %.15g keeps 15 significant digits and drops trailing zeros, so 0.5 gives "0.5" and 1e20 gives
// "1e+20".
std::string doubleText(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

// Prints a raw fixed-point amount: the whole units, then the remainder below Money::kScale as four
// digits with trailing zeros dropped. A remainder of 500 gives ".05". When the whole part is 0,
// to_string gives no sign, so a negative amount gets its "-" added by hand.
std::string moneyText(std::int64_t raw) {
    const Money m = Money::fromRaw(raw);
    std::string s = std::to_string(m.units());
    std::int64_t frac = raw % Money::kScale;
    if (frac != 0) {
        if (frac < 0)
            frac = -frac;
        if (raw < 0 && m.units() == 0)
            s = "-" + s;
        char buf[8];
        std::snprintf(buf, sizeof buf, ".%04lld", static_cast<long long>(frac));
        std::string f = buf;
        while (f.back() == '0')
            f.pop_back();
        s += f;
    }
    return s;
}

// Rounds half away from zero, because integer division truncates toward zero. With scale S, raw
// 3S/2 gives (3S/2 + S/2)/S = 2, and raw -S/2 gives -1.
std::int64_t roundedUnits(std::int64_t raw) {
    const std::int64_t half = Money::kScale / 2;
    return raw >= 0 ? (raw + half) / Money::kScale : (raw - half) / Money::kScale;
}

}  // namespace

// One field of the current row without copying it: a view into the pending statement's row,
// the kept copy, or the edit buffer.
struct Recordset::Cell {
    // SQLite's type codes. SQLITE_NULL also stands for no value at all (an unknown column or no
    // row), and every typed read turns it into empty or zero.
    int type = SQLITE_NULL;
    std::int64_t i = 0;
    double d = 0;
    std::string_view s;

    // Maps Value's alternatives by index (1 integer, 2 double, 3 text; anything else is null). The
    // text view points into `v`, so `v` must outlive the Cell; callers pass only row_ or buffer_
    // elements.
    static Cell of(const Value& v) {
        Cell c;
        switch (v.index()) {
        case 1: c.type = SQLITE_INTEGER; c.i = std::get<std::int64_t>(v); break;
        case 2: c.type = SQLITE_FLOAT; c.d = std::get<double>(v); break;
        case 3: c.type = SQLITE_TEXT; c.s = std::get<std::string>(v); break;
        default: break;
        }
        return c;
    }
    // The field at `place` of the row the statement stands on: one call into the engine for
    // the value, then its parts (the connection is the program's one thread's, so the value
    // needs no guard of its own).
    static Cell ofEngine(sqlite3_stmt* stmt, int place) {
        // Text and blobs alike are taken as raw bytes with their byte count. A zero-length value
        // may come back as a null pointer, which becomes an empty view. The view is good only
        // until the statement steps or is reset.
        Cell out;
        sqlite3_value* v = sqlite3_column_value(stmt, place);
        out.type = sqlite3_value_type(v);
        switch (out.type) {
        case SQLITE_INTEGER: out.i = sqlite3_value_int64(v); break;
        case SQLITE_FLOAT: out.d = sqlite3_value_double(v); break;
        case SQLITE_NULL: break;
        default: {
            out.type = SQLITE_TEXT;
            const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
            out.s = std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
        }
        }
        return out;
    }
    // Text that is not a number reads as 0 through strtod.
    double asDouble() const {
        switch (type) {
        case SQLITE_INTEGER: return static_cast<double>(i);
        case SQLITE_FLOAT: return d;
        case SQLITE_TEXT: return std::strtod(std::string(s).c_str(), nullptr);
        default: return 0;
        }
    }
};

// A full-row recordset in the given mode.
Recordset::Recordset(Database& db, const std::string& table, const std::string& index, Mode mode)
    : db_(db), mode_(mode) {
    open(table, index, {});
}

// A recordset that reads only `fields` (plus the index's columns, see shapeFor). It is always
// read-only, so it has no edit buffer.
Recordset::Recordset(Database& db, const std::string& table, const std::string& index,
                     const std::vector<std::string_view>& fields)
    : db_(db), mode_(Mode::ReadOnly) {
    open(table, index, fields);
}

// Every failure below returns before db_.attach, with lastError_ set.
void Recordset::open(const std::string& table, const std::string& index, const std::vector<std::string_view>& fields) {
    info_ = db_.table(table);
    if (!info_) {
        // A null table with an engine error means the schema itself could not be read (busy or
        // unreadable). That is told as a failed read, not reported as an unknown name.
        if (db_.lastErrorCode() != 0) {
            readFailedWith(db_.lastErrorCode(), db_.lastError());  // busy or unreadable: not a missing table
        } else {
            lastError_ = "No existe la tabla " + table;
            ReportUnknownName("tabla " + table);
        }
        return;
    }
    // An empty index name means "I" plus the table's name: table SISTEMA uses index ISISTEMA.
    indexInfo_ = info_->index(index.empty() ? "I" + table : index);
    if (!indexInfo_) {
        lastError_ = "No existe el índice " + (index.empty() ? "I" + table : index);
        ReportUnknownName("índice " + (index.empty() ? "I" + table : index) + " de " + table);
        return;
    }
    const std::size_t n = info_->columns.size();
    row_.assign(n, Value{});
    // Without buffer_ and dirty_, nothing in a read-only recordset can be edited; writable()
    // refuses addNew, edit and remove first.
    if (mode_ == Mode::ReadWrite) {  // the edit buffer: a read-only recordset never edits
        buffer_.assign(n, Value{});
        dirty_.assign(n, false);
    }
    shape_ = shapeFor(fields);
    db_.attach(this);
}

// Shapes are cached per table and matched on the index and the exact field list, order included:
// {"A","B"} and {"B","A"} make two shapes.
const TableInfo::ReadShape* Recordset::shapeFor(const std::vector<std::string_view>& fields) {
    auto& parts = info_->recordsetParts;
    for (const auto& shape : parts.shapes)
        if (shape->index == indexInfo_ && std::equal(shape->fields.begin(), shape->fields.end(), fields.begin(),
                                                     fields.end()))
            return shape.get();
    const std::size_t n = info_->columns.size();
    // The empty row and the row-by-rowid query are built on first use, and again whenever the
    // table's column count differs from the one they were built for.
    if (parts.emptyRow.size() != n) {
        parts.emptyRow.clear();
        for (const auto& c : info_->columns)
            parts.emptyRow.push_back(emptyValue(c.type));
        // The rowid comes first, then every column in table order. edit() relies on this: it reads
        // column c from result place c+1.
        parts.rowByRowid = "SELECT rowid";
        for (const auto& c : info_->columns)
            parts.rowByRowid += ", " + Quoted(c.name);
        parts.rowByRowid += " FROM " + Quoted(info_->name) + " WHERE rowid = ?1";
    }
    // The fields read: all, or the ones asked and the index's (walks compare and re-position
    // by them). A row's fields come in the table's order after its row id.
    auto shape = std::make_unique<TableInfo::ReadShape>();
    shape->index = indexInfo_;
    bool known = true;
    // With no fields asked, every column is read. The index's columns are always read because
    // markPosition and reposition need them.
    std::vector<bool> read(n, fields.empty());
    for (int c : indexInfo_->columns)
        read[static_cast<std::size_t>(c)] = true;
    for (std::string_view f : fields) {
        shape->fields.emplace_back(f);
        if (const int c = col(f); c >= 0)
            read[static_cast<std::size_t>(c)] = true;
        else
            known = false;
    }
    std::string select = "SELECT rowid";
    // resultOf maps a table column to its place in the result; place 0 is the rowid and -1 means
    // not read. For columns A,B,C, an index on C and fields {A}, the select is "rowid, A, C" and
    // resultOf is {1,-1,2}.
    shape->resultOf.assign(n, -1);
    int place = 1;
    for (std::size_t c = 0; c < n; ++c)
        if (read[c]) {
            select += ", " + Quoted(info_->columns[c].name);
            shape->resultOf[c] = place++;
        }
    // The text is interned in db_ so the cached shape can keep a pointer to it. INDEXED BY makes
    // SQLite use exactly that index or fail to prepare the statement.
    shape->select = &db_.internText(select + " FROM " + Quoted(info_->name) + " INDEXED BY " +
                                    Quoted(indexInfo_->name));
    // A field the table lacks is reported at every open: such a shape is not kept.
    if (!known) {
        // Owned by this recordset alone, so the next open builds it again and reports the unknown
        // field again.
        unknownShape_ = std::move(shape);
        return unknownShape_.get();
    }
    parts.shapes.push_back(std::move(shape));
    return parts.shapes.back().get();
}

// cancelUpdate comes first so that a lock taken by edit() is ended before the pending statement
// goes back to db_ and the recordset is detached.
Recordset::~Recordset() {
    if (!isOpen())
        return;
    cancelUpdate();
    dropStatement();
    db_.detach(this);
}

bool Recordset::ownsTable(std::string_view table) const { return info_ && SameName(info_->name, table); }

namespace {

// A function-local static: the default handler writes the unknown name to standard error.
UnknownNameHandler& Handler() {
    static UnknownNameHandler handler = [](const std::string& what) {
        std::fprintf(stderr, "tarvi: nombre desconocido en el archivo de datos: %s\n", what.c_str());
    };
    return handler;
}

}  // namespace

// Returns the handler it replaces, so a caller can put it back afterwards.
UnknownNameHandler SetUnknownNameHandler(UnknownNameHandler handler) {
    UnknownNameHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

// An empty handler silences the reports.
void ReportUnknownName(const std::string& what) {
    if (Handler())
        Handler()(what);
}

// The name read at every row answers from the table's recent names, in line; the rest
// searches in lookUpField.
inline int Recordset::col(std::string_view field) const {
    if (info_)
        if (const int c = info_->recentColumn(field); c >= 0)
            return c;
    return lookUpField(field);
}

// Every miss is reported. The first one is also kept in unknownField_, so update() refuses to
// write a row whose value went nowhere. addNew, edit and remove clear it.
int Recordset::lookUpField(std::string_view field) const {
    const int c = info_ ? info_->column(field) : -1;
    if (c < 0 && info_) {
        if (unknownField_.empty())
            unknownField_ = std::string(field);
        ReportUnknownName("campo " + std::string(field) + " de " + info_->name);
    }
    return c;
}

// ---- positioning ----

void Recordset::dropStatement() {
    // The statement goes back to db_ under the plan and part it was taken for. With live_ false,
    // reads then come from row_.
    if (stmt_) {
        db_.release(*plan_, part_, stmt_);
        stmt_ = nullptr;
    }
    live_ = false;
}

// Copies the row the statement stands on into row_ and rowid_; columns the shape does not read
// become null. It also records the position, so later reads and moves no longer need the
// statement.
void Recordset::materialize() {
    if (!live_)
        return;
    rowid_ = sqlite3_column_int64(stmt_, 0);
    for (std::size_t c = 0; c < row_.size(); ++c)
        row_[c] = shape_->resultOf[c] > 0 ? ColumnValue(stmt_, shape_->resultOf[c]) : Value{};
    markPosition();
    live_ = false;
}

// posKey_ holds the index's columns in index order, plus the rowid. reposition continues strictly
// after this pair, so rows with equal keys are told apart by rowid.
void Recordset::markPosition() {
    posKey_.clear();
    for (int c : indexInfo_->columns)
        posKey_.push_back(row_[static_cast<std::size_t>(c)]);
    posRowid_ = rowid_;
}

// Once the statement is dropped, the engine can end the read it kept open while the statement was
// pending.
void Recordset::releaseReadLock() {
    materialize();
    dropStatement();
}

void Recordset::readFailedWith(int code, const std::string& why) {
    // The low byte of an extended result code is its primary code: any BUSY or LOCKED variant
    // becomes Locked, and every other code becomes Failed.
    const int primary = code & 0xff;
    readFailure_ = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? WriteResult::Locked : WriteResult::Failed;
    // The text may reach a person: the engine's own words go to the log (noteReadFailure).
    lastError_ = readFailure_ == WriteResult::Locked ? "El archivo de datos está reservado por otra estación de trabajo"
                                                     : "No se pudo leer el archivo de datos";
    db_.noteReadFailure(code, why);
}

// Clears the previous read failure and drops the old statement before positioning, so a failed
// positioning leaves no row.
bool Recordset::runPositioning(const SeekSpec& spec, std::vector<Value> values) {
    readFailure_ = WriteResult::Done;
    dropStatement();
    afterDelete_ = false;
    hasRow_ = false;
    // One statement for the whole positioning: the walk runs on through the index ranges
    // after the key's without a statement of its own for each. A walk seeks the same way again
    // and again (a deed's lines, deed after deed): the plan of the last seek serves it.
    std::uint64_t nulls = 0;
    // startPart binds nothing for a null value, so a plan must have been made for the same null
    // pattern. Keys {"A", null} give the mask 0b10 = 2. Only the first 64 values enter the mask.
    for (std::size_t i = 0; i < values.size() && i < 64; ++i)
        if (values[i].index() == 0)
            nulls |= std::uint64_t{1} << i;
    if (!plan_ || spec.count != planSpec_.count || spec.strict != planSpec_.strict ||
        spec.withRowid != planSpec_.withRowid || spec.backward != planSpec_.backward || nulls != planNulls_) {
        plan_ = &db_.seekPlan(*shape_->select, *info_, *indexInfo_, spec, values);
        planSpec_ = spec;
        planNulls_ = nulls;
    }
    bound_ = std::move(values);  // kept while the statement walks: it reads the key texts where they are
    // Only specs with withRowid bind it. reposition sets posRowid_ from the row it leaves.
    boundRowid_ = posRowid_;
    if (!startPart(0))
        return false;
    if (!stepForward())
        return false;
    if (spec.backward)
        releaseReadLock();  // a backward move reads one row; the walk goes on forward from it
    return true;
}

// Key values take parameters ?1..?count and the rowid takes ?count+1. With a two-part key, the
// parts are ?1 and ?2 and the rowid is ?3.
bool Recordset::startPart(int part) {
    part_ = part;
    stmt_ = db_.acquire(*plan_, part);
    if (!stmt_) {
        readFailedWith(db_.lastErrorCode(), db_.lastError());
        return false;
    }
    for (int i = 0; i < planSpec_.count && i < static_cast<int>(bound_.size()); ++i)
        if (bound_[static_cast<std::size_t>(i)].index() != 0)
            BindValue(stmt_, i + 1, bound_[static_cast<std::size_t>(i)], true);
    if (planSpec_.withRowid)
        sqlite3_bind_int64(stmt_, planSpec_.count + 1, boundRowid_);
    return true;
}

// Steps until a row is found, the statement ends, or an error occurs. Ending part 0 cleanly starts
// part 1 when the plan has one, and the loop steps that too.
bool Recordset::stepForward() {
    while (stmt_) {
        const int rc = db_.step(stmt_);
        if (rc == SQLITE_ROW) {
            // A row this recordset moved ahead by changing its key was already visited.
            if (!movedAhead_.empty() && movedAhead_.count(sqlite3_column_int64(stmt_, 0)))
                continue;
            live_ = true;
            hasRow_ = true;
            return true;
        }
        // A failure drops the statement and starts no further part, so the loop ends with the
        // failure recorded.
        const bool failed = rc != SQLITE_DONE;
        if (failed)
            readFailedWith(db_.engineCode(), db_.engineText());
        dropStatement();
        // Past the first range (the key's, and with a row value the later values' too): the
        // rest of the index, by a statement of its own, only for the walk that gets there.
        if (!failed && part_ == 0 && !plan_->sql[1].empty())
            startPart(1);
    }
    hasRow_ = false;
    live_ = false;
    return false;
}

// Keys past the index's column count are ignored. Each value is converted to its column's stored
// form: integer 5 for a text column becomes "5".
std::vector<Value> Recordset::seekValues(const std::vector<Value>& keyValues) const {
    const std::size_t count = std::min(keyValues.size(), indexInfo_->columns.size());
    std::vector<Value> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(convertForColumn(indexInfo_->columns[i], keyValues[i]));
    return values;
}

// noMatch_ is set first, so every early return leaves it true. "=" and ">=" seek forward, ">"
// forward past the key, "<=" backward, and "<" backward past the key.
bool Recordset::seek(const std::string& op, const std::vector<Value>& keyValues) {
    noMatch_ = true;
    if (!isOpen())
        return false;
    cancelUpdate();
    std::vector<Value> values = seekValues(keyValues);
    SeekSpec spec;
    spec.count = static_cast<int>(values.size());
    bool backward = false;
    if (op == "=" || op == ">=") {
    } else if (op == ">") {
        spec.strict = true;
    } else if (op == "<=") {
        backward = true;
    } else if (op == "<") {
        backward = true;
        spec.strict = true;
    } else {
        assert(false && "seek operator");
        hasRow_ = false;
        dropStatement();
        return false;
    }
    spec.backward = backward;
    movedAhead_.clear();
    bool found = runPositioning(spec, std::move(values));
    // A forward seek lands on the first row at or after the key, so "=" must also check that this
    // row's key equals the one asked.
    if (found && op == "=" && !keyMatches(keyValues)) {
        hasRow_ = false;
        dropStatement();
        found = false;
    }
    noMatch_ = !found;
    return found;
}

// An empty spec walks the whole index from its start.
bool Recordset::moveFirst() {
    if (!isOpen())
        return false;
    cancelUpdate();
    movedAhead_.clear();
    return runPositioning(SeekSpec{}, {});
}

bool Recordset::moveLast() {
    if (!isOpen())
        return false;
    cancelUpdate();
    SeekSpec spec;
    spec.backward = true;
    movedAhead_.clear();
    return runPositioning(spec, {});
}

// Uses the full index key plus the rowid, strictly, so the walk resumes just after the saved
// position. movedAhead_ is not cleared here, so rows moved ahead stay skipped for the rest of the
// walk.
bool Recordset::reposition(bool backward) {
    SeekSpec spec;
    spec.count = static_cast<int>(indexInfo_->columns.size());
    spec.strict = true;
    spec.withRowid = true;
    spec.backward = backward;
    return runPositioning(spec, posKey_);
}

// A pending statement just steps. Otherwise the row was copied (after a write, an edit or a
// backward move), or it was deleted, and the walk resumes from posKey_. With neither, the walk is
// past its end.
bool Recordset::moveNext() {
    if (!isOpen())
        return false;
    readFailure_ = WriteResult::Done;
    if (editMode_ != EditMode::None)
        cancelUpdate();
    if (live_)
        return stepForward();
    if (!hasRow_ && !afterDelete_)
        return false;
    return reposition(false);
}

// Past the end, or before any positioning, moving back gives the last row.
bool Recordset::movePrevious() {
    if (!isOpen())
        return false;
    if (editMode_ != EditMode::None)
        cancelUpdate();
    if (!hasRow_ && !afterDelete_)
        return moveLast();
    materialize();
    return reposition(true);
}

// Counts the whole table whatever the index or position. A failed count also returns 0; only
// readFailed() tells it from an empty table.
long long Recordset::recordCount() {
    if (!isOpen())
        return 0;
    sqlite3_stmt* stmt = db_.cached("SELECT count(*) FROM " + Quoted(info_->name));
    if (!stmt)
        return 0;
    ResetOnExit reset(stmt);
    if (db_.step(stmt) == SQLITE_ROW)
        return sqlite3_column_int64(stmt, 0);
    readFailedWith(db_.engineCode(), db_.engineText());
    return 0;
}

// ---- reading ----

// A walk reads the row the statement stands on: that read is made here, in line; the rest
// (the edit buffer, the kept copy, a field not read) in storedCell.
[[gnu::always_inline]] inline Recordset::Cell Recordset::cell(int c) const {
    // The common read during a walk goes straight to the engine's row. Editing, a copied row and
    // unread columns go through storedCell.
    if (live_ && hasRow_ && editMode_ == EditMode::None && c >= 0) {
        const int place = shape_->resultOf[static_cast<std::size_t>(c)];
        if (place > 0)
            return Cell::ofEngine(stmt_, place);
    }
    return storedCell(c);
}

// While adding or editing, the buffer answers. A column this shape does not read is reported and
// reads as empty.
Recordset::Cell Recordset::storedCell(int c) const {
    if (c < 0 || !shape_)
        return {};
    if (editMode_ != EditMode::None)
        return Cell::of(buffer_[static_cast<std::size_t>(c)]);
    const int place = shape_->resultOf[static_cast<std::size_t>(c)];
    if (place < 0) {
        ReportUnknownName("campo " + info_->columns[static_cast<std::size_t>(c)].name + " de " + info_->name +
                          ", que este recorrido no lee");
        return {};
    }
    if (!hasRow_)
        return {};
    if (!live_)
        return Cell::of(row_[static_cast<std::size_t>(c)]);
    return Cell::ofEngine(stmt_, place);
}

// By-name reads: an unknown name makes col() answer -1, and the read gives the empty value.
std::string Recordset::text(std::string_view field) const { return textAt(col(field)); }
std::int64_t Recordset::integer(std::string_view field) const { return integerAt(col(field)); }
Money Recordset::money(std::string_view field) const { return moneyAt(col(field)); }
Date Recordset::date(std::string_view field) const { return dateAt(col(field)); }

// Cached per map owner in the table info. With no table it answers an empty list, and RecordMap
// then falls back to reading by name.
const std::vector<int>& Recordset::columnsOf(std::uint64_t owner, const std::vector<std::string_view>& names) const {
    static const std::vector<int> none;
    return info_ ? info_->columnsOf(owner, names) : none;
}

// The reads by column; a column below 0 (an unknown name) reads as empty.
std::string Recordset::textAt(int c) const {
    // A Currency column stores raw fixed-point integers, so it is printed through moneyText; other
    // integers print in plain decimal.
    const Cell v = cell(c);
    switch (v.type) {
    case SQLITE_TEXT: return std::string(v.s);
    case SQLITE_INTEGER:
        return info_->columns[static_cast<std::size_t>(c)].type == FieldType::Currency ? moneyText(v.i)
                                                                                     : std::to_string(v.i);
    case SQLITE_FLOAT: return doubleText(v.d);
    default: return {};
    }
}

// Assigns into the caller's string, so a walk reading row after row can reuse the string's
// capacity.
void Recordset::textInto(int c, std::string& out) const {
    const Cell v = cell(c);
    if (v.type == SQLITE_TEXT)
        out.assign(v.s);
    else
        out = textAt(c);
}

// Currency rounds half away from zero to whole units, doubles are rounded, and text goes through
// parseInteger.
std::int64_t Recordset::integerAt(int c) const {
    const Cell v = cell(c);
    switch (v.type) {
    case SQLITE_INTEGER:
        return info_->columns[static_cast<std::size_t>(c)].type == FieldType::Currency ? roundedUnits(v.i) : v.i;
    case SQLITE_FLOAT: return std::llround(v.d);
    case SQLITE_TEXT: return parseInteger(v.s);
    default: return 0;
    }
}

Money Recordset::moneyAt(int c) const {
    const Cell v = cell(c);
    switch (v.type) {
    case SQLITE_INTEGER:
        // Currency integers are raw amounts; integers in other columns are whole units. Text that
        // does not parse gives zero.
        return info_->columns[static_cast<std::size_t>(c)].type == FieldType::Currency ? Money::fromRaw(v.i)
                                                                                     : Money::fromUnits(v.i);
    case SQLITE_FLOAT: return Money::fromDouble(v.d);
    case SQLITE_TEXT: {
        Money m;
        return Money::parse(std::string(v.s), m) ? m : Money{};
    }
    default: return Money{};
    }
}

// A Currency integer is scaled down from raw before conversion; every other value goes through
// asDouble.
double Recordset::real(std::string_view field) const {
    const int c = col(field);
    const Cell v = cell(c);
    if (v.type == SQLITE_INTEGER && info_->columns[static_cast<std::size_t>(c)].type == FieldType::Currency)
        return Money::fromRaw(v.i).toDouble();
    return v.asDouble();
}

// Only text holds a date; any other stored type reads as EmptyDate.
Date Recordset::dateAt(int c) const {
    const Cell v = cell(c);
    return v.type == SQLITE_TEXT ? Date::fromIso(std::string(v.s)) : EmptyDate;
}

// The stored value as it is: a Currency column gives its raw integer, unscaled.
Value Recordset::value(std::string_view field) const {
    const Cell v = cell(col(field));
    switch (v.type) {
    case SQLITE_INTEGER: return Value{v.i};
    case SQLITE_FLOAT: return Value{v.d};
    case SQLITE_TEXT: return Value{std::string(v.s)};
    default: return Value{};
    }
}

// An unknown field also reads as null.
bool Recordset::isNull(std::string_view field) const { return cell(col(field)).type == SQLITE_NULL; }

// Compares only the leading key parts given, up to the index's length. Text and date parts ignore
// trailing blanks, so stored "AB  " matches "AB". A number is compared as its decimal text, and a
// null wanted value as empty text.
bool Recordset::keyMatches(const std::vector<Value>& keyValues) const {
    if (!isOpen() || (!hasRow_ && editMode_ == EditMode::None))
        return false;
    const std::size_t count = std::min(keyValues.size(), indexInfo_->columns.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int c = indexInfo_->columns[i];
        const Cell have = cell(c);
        const Value& want = keyValues[i];
        const FieldType type = info_->columns[static_cast<std::size_t>(c)].type;
        if (type == FieldType::Text || type == FieldType::Date) {
            if (have.type == SQLITE_TEXT && want.index() == 3) {  // the usual case: a text key
                const std::string_view wantText = std::get<std::string>(want);
                if (have.s != wantText && TrimRightView(have.s) != TrimRightView(wantText))
                    return false;
                continue;
            }
            std::string wantNumber;
            std::string_view wantText;
            if (want.index() == 3) {
                wantText = std::get<std::string>(want);
            } else if (want.index() == 1) {
                wantNumber = std::to_string(std::get<std::int64_t>(want));
                wantText = wantNumber;
            }
            std::string haveText;
            std::string_view haveView = have.s;
            if (have.type == SQLITE_INTEGER) {
                haveText = std::to_string(have.i);
                haveView = haveText;
            }
            if (TrimRightView(haveView) != TrimRightView(wantText))
                return false;
            continue;
        }
        // Double columns are excluded here: they go through the conversion below and compare as
        // doubles.
        if (have.type == SQLITE_INTEGER && want.index() == 1 && type != FieldType::Double) {
            // The usual case of a number key: a whole number is stored as given.
            if (have.i != std::get<std::int64_t>(want))
                return false;
            continue;
        }
        const Value stored = convertForColumn(c, want);
        if (have.type == SQLITE_INTEGER && stored.index() == 1) {
            if (have.i != std::get<std::int64_t>(stored))
                return false;
        } else if (have.type == SQLITE_NULL) {
            // A stored null matches no wanted value.
            return false;
        } else if (have.asDouble() != Cell::of(stored).asDouble()) {
            return false;
        }
    }
    return true;
}

// ---- writing ----

Value Recordset::convertForColumn(int c, Value v) const {
    // A null value becomes the column's empty value. A date column keeps only text; anything else
    // becomes an empty date. A Currency column keeps an integer as given, taking it as a raw
    // amount; setIntAt is what scales whole units.
    const FieldType type = info_->columns[static_cast<std::size_t>(c)].type;
    if (v.index() == 0)
        return emptyValue(type);
    switch (type) {
    case FieldType::Text:
        if (v.index() == 1)
            return Value{std::to_string(std::get<std::int64_t>(v))};
        if (v.index() == 2)
            return Value{doubleText(std::get<double>(v))};
        return v;
    case FieldType::Date:
        if (v.index() == 3)
            return v;
        return emptyValue(type);
    case FieldType::Double:
        if (v.index() == 1)
            return Value{static_cast<double>(std::get<std::int64_t>(v))};
        if (v.index() == 3)
            return Value{std::strtod(std::get<std::string>(v).c_str(), nullptr)};
        return v;
    case FieldType::Currency:
        if (v.index() == 2)
            return Value{Money::fromDouble(std::get<double>(v)).raw()};
        if (v.index() == 3) {
            Money m;
            return Value{Money::parse(std::get<std::string>(v), m) ? m.raw() : std::int64_t{0}};
        }
        return v;
    case FieldType::Integer:
    case FieldType::Long:
        if (v.index() == 2)
            return Value{static_cast<std::int64_t>(std::llround(std::get<double>(v)))};
        if (v.index() == 3)
            return Value{parseInteger(std::get<std::string>(v))};
        return v;
    }
    return v;
}

// An unknown name buffers nothing, but lookUpField has kept it, so update() will fail.
void Recordset::set(std::string_view field, const Value& v) {
    if (const int c = col(field); c >= 0)
        setAt(c, v);
}

// Dirty columns are the ones an edit's UPDATE sets; an add writes every column anyway.
void Recordset::setAt(int c, Value v) {
    if (editMode_ == EditMode::None) {
        assert(false && "set without addNew or edit");
        lastError_ = "Asignación sin AddNew ni Edit";
        return;
    }
    buffer_[static_cast<std::size_t>(c)] = convertForColumn(c, std::move(v));
    dirty_[static_cast<std::size_t>(c)] = true;
}

void Recordset::setInt(std::string_view field, std::int64_t v) {
    if (const int c = col(field); c >= 0)
        setIntAt(c, v);
}

// Whole units for a Currency column are scaled to raw. A plain setAt would store the integer as
// raw.
void Recordset::setIntAt(int c, std::int64_t v) {
    if (info_->columns[static_cast<std::size_t>(c)].type == FieldType::Currency)
        setAt(c, Value{Money::fromUnits(v).raw()});
    else
        setAt(c, Value{v});
}

void Recordset::setMoney(std::string_view field, Money v) {
    if (const int c = col(field); c >= 0)
        setMoneyAt(c, v);
}

// Integer and Long columns get the amount rounded half away from zero, text columns get its
// moneyText, and any other column gets a double.
void Recordset::setMoneyAt(int c, Money v) {
    switch (info_->columns[static_cast<std::size_t>(c)].type) {
    case FieldType::Currency: setAt(c, Value{v.raw()}); break;
    case FieldType::Integer:
    case FieldType::Long: setAt(c, Value{roundedUnits(v.raw())}); break;
    case FieldType::Text: setAt(c, Value{moneyText(v.raw())}); break;
    default: setAt(c, Value{v.toDouble()}); break;
    }
}

// Dates are stored as ISO text, which is the only form dateAt reads back.
void Recordset::setDate(std::string_view field, Date v) { set(field, Value{v.toIso()}); }

void Recordset::setReal(std::string_view field, double v) { set(field, Value{v}); }

WriteResult Recordset::fail(WriteResult r, const std::string& why) {
    lastError_ = why;
    return r;
}

// Unique and primary-key violations are matched by their full extended codes before the code is
// cut to its primary part.
WriteResult Recordset::resultOf(int code) const {
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        return WriteResult::Duplicate;
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return WriteResult::Locked;
    return WriteResult::Failed;
}

// Only a transaction this recordset began is ended here. The flag is cleared first, so a failed
// commit is not tried again. It answers false when the commit failed and the level was rolled
// back.
bool Recordset::endLock() {
    if (!ownsLock_)
        return true;
    ownsLock_ = false;
    // The level holds only this row's write (a failed statement changed nothing), so it is
    // released rather than rolled back: writes others made meanwhile keep their own fate.
    if (db_.commit())
        return true;
    db_.rollback();
    return false;
}

// A read-only but open recordset also leaves a reason in lastError_.
bool Recordset::writable() {
    if (mode_ == Mode::ReadOnly && isOpen())
        lastError_ = "Tabla abierta solo para lectura";
    return isOpen() && mode_ != Mode::ReadOnly;
}

// Takes no lock: update() begins the transaction for an add. All columns start dirty from the
// table's empty row.
WriteResult Recordset::addNew() {
    if (!writable())
        return WriteResult::Failed;
    cancelUpdate();
    unknownField_.clear();
    buffer_ = info_->recordsetParts.emptyRow;
    dirty_.assign(dirty_.size(), true);
    editMode_ = EditMode::Adding;
    return WriteResult::Done;
}

// FailNow sets the busy timeout to 0 only around begin() and restores it right after. Inside a
// caller's transaction no lock is taken here, and ownsLock_ stays false.
WriteResult Recordset::edit(LockWait wait) {
    if (!writable())
        return WriteResult::Failed;
    cancelUpdate();
    unknownField_.clear();
    if (!hasRow_)
        return fail(WriteResult::NoCurrentRecord, "No hay registro actual");
    materialize();
    if (db_.transactionDepth() == 0) {
        const int normal = db_.busyTimeout();
        if (wait == LockWait::FailNow)
            db_.setBusyTimeout(0);
        const bool locked = db_.begin();
        if (wait == LockWait::FailNow)
            db_.setBusyTimeout(normal);
        if (!locked)
            return fail(resultOf(db_.lastErrorCode()), db_.lastError());
        ownsLock_ = true;
    }
    // Read the row again under the lock: another workstation may have changed it since.
    if (!rereadStmt_)
        rereadStmt_ = db_.cached(info_->recordsetParts.rowByRowid);
    sqlite3_stmt* stmt = rereadStmt_;
    if (!stmt) {
        endLock();
        return fail(WriteResult::Failed, db_.lastError());
    }
    {
        ResetOnExit reset(stmt);
        sqlite3_bind_int64(stmt, 1, rowid_);
        const int rc = db_.step(stmt);
        if (rc != SQLITE_ROW) {
            const std::string why = rc == SQLITE_DONE ? "El registro fue eliminado" : db_.engineText();
            // SQLITE_DONE means the rowid no longer exists: the row was deleted after it was read.
            const WriteResult r = rc == SQLITE_DONE ? WriteResult::NoCurrentRecord : resultOf(db_.engineCode());
            endLock();
            return fail(r, why);
        }
        // Every column is read again, even those the shape skips, so the buffer holds a full row
        // for update().
        for (std::size_t c = 0; c < row_.size(); ++c)
            row_[c] = ColumnValue(stmt, static_cast<int>(c) + 1);
    }
    dropStatement();
    buffer_ = row_;
    dirty_.assign(dirty_.size(), false);
    editMode_ = EditMode::Editing;
    return WriteResult::Done;
}

// Discards buffered values. endLock then ends a lock taken by edit(); nothing was written under
// it.
void Recordset::cancelUpdate() {
    if (editMode_ == EditMode::None)
        return;
    editMode_ = EditMode::None;
    dirty_.assign(dirty_.size(), false);
    endLock();
}

WriteResult Recordset::update() {
    if (!isOpen())
        return fail(WriteResult::Failed, lastError_);
    if (editMode_ == EditMode::None)
        return fail(WriteResult::Failed, "Update sin AddNew ni Edit");
    // Nothing is written when any value went to a misspelt field.
    if (!unknownField_.empty()) {
        // A value meant for a misspelt field would be lost: nothing is written.
        cancelUpdate();
        return fail(WriteResult::Failed, "No existe el campo " + unknownField_ + " en " + info_->name);
    }
    const bool adding = editMode_ == EditMode::Adding;
    // Tells whether the recordset stood on a row, or just after a deleted one, before this write;
    // an add only marks its new row as the position when it had neither.
    const bool hadPosition = hasRow_ || afterDelete_;
    // Inside a transaction the statement alone is atomic; outside, the row is its own transaction.
    if (adding && db_.transactionDepth() == 0) {
        if (!db_.begin()) {
            cancelUpdate();
            return fail(resultOf(db_.lastErrorCode()), db_.lastError());
        }
        ownsLock_ = true;
    }

    std::string sql;
    std::vector<int> columns;
    sqlite3_stmt* stmt = nullptr;
    if (adding) {
        // Built once per recordset and cached: it inserts every column in table order, with
        // ?1..?n.
        if (!insertStmt_) {
            sql = "INSERT INTO " + Quoted(info_->name) + " (";
            std::string params;
            for (std::size_t c = 0; c < buffer_.size(); ++c) {
                sql += (c ? ", " : "") + Quoted(info_->columns[c].name);
                params += (c ? ", ?" : "?") + std::to_string(c + 1);
            }
            sql += ") VALUES (" + params + ")";
            insertStmt_ = db_.cached(sql);
        }
        stmt = insertStmt_;
    } else {
        // Only dirty columns are set. With none, no statement runs and the update still succeeds.
        for (std::size_t c = 0; c < buffer_.size(); ++c)
            if (dirty_[c])
                columns.push_back(static_cast<int>(c));
        if (!columns.empty()) {
            sql = "UPDATE " + Quoted(info_->name) + " SET ";
            for (std::size_t i = 0; i < columns.size(); ++i)
                sql += (i ? ", " : "") + Quoted(info_->columns[static_cast<std::size_t>(columns[i])].name) + " = ?" +
                       std::to_string(i + 1);
            sql += " WHERE rowid = ?" + std::to_string(columns.size() + 1);
        }
    }

    int code = SQLITE_OK;
    std::string why;
    if (adding || !columns.empty()) {
        db_.beforeWrite(info_->name);
        if (!adding)
            stmt = db_.cached(sql);
        if (!stmt) {
            code = db_.lastErrorCode();
            why = db_.lastError();
        } else {
            ResetOnExit reset(stmt);
            if (adding) {
                for (std::size_t c = 0; c < buffer_.size(); ++c)
                    BindValue(stmt, static_cast<int>(c) + 1, buffer_[c], true);
            } else {
                for (std::size_t i = 0; i < columns.size(); ++i)
                    BindValue(stmt, static_cast<int>(i) + 1, buffer_[static_cast<std::size_t>(columns[i])], true);
                sqlite3_bind_int64(stmt, static_cast<int>(columns.size()) + 1, rowid_);
            }
            if (db_.step(stmt) != SQLITE_DONE) {
                code = db_.engineCode();
                why = db_.engineText();
            } else if (adding) {
                rowid_ = sqlite3_last_insert_rowid(db_.handle());
            } else if (sqlite3_changes(db_.handle()) == 0) {
                code = -1;
                why = "El registro fue eliminado";
            }
        }
        db_.noteWrite();
    }

    // The edit ends whatever the outcome, so a failed update must be started again with addNew or
    // edit.
    editMode_ = EditMode::None;
    dirty_.assign(dirty_.size(), false);
    if (code != SQLITE_OK) {
        endLock();
        // A row that cannot go in because a page of the file no longer reads is a failed read:
        // told as one (the file is damaged, how to put the backup back), not as a write refused.
        if (code != -1 && FaultOf(code) == FileFault::Damaged)
            db_.noteReadFailure(code, why);
        return fail(code == -1 ? WriteResult::NoCurrentRecord : resultOf(code), why);
    }
    // A commit that fails after a successful statement comes back as Locked.
    if (!endLock())
        return fail(WriteResult::Locked, db_.lastError());
    // The written row is the current one; the walk goes on from where it stood.
    bool keyChanged = false;
    // row_ still holds the row as read under the lock, and buffer_ holds the written values.
    for (int c : indexInfo_->columns)
        keyChanged = keyChanged || row_[static_cast<std::size_t>(c)] != buffer_[static_cast<std::size_t>(c)];
    row_.swap(buffer_);  // the buffer is filled again before it is read
    live_ = false;
    if (adding) {
        hasRow_ = true;
        afterDelete_ = false;
        if (!hadPosition)
            markPosition();
    } else if (keyChanged) {
        movedAhead_.insert(rowid_);
    }
    return WriteResult::Done;
}

// Unlike update, remove begins no transaction of its own. A lock held from edit() is ended after
// the delete runs.
WriteResult Recordset::remove() {
    if (!writable())
        return WriteResult::Failed;
    if (editMode_ == EditMode::Adding)
        cancelUpdate();
    unknownField_.clear();
    if (!hasRow_)
        return fail(WriteResult::NoCurrentRecord, "No hay registro actual");
    editMode_ = EditMode::None;
    db_.beforeWrite(info_->name);  // keeps this row's key: the walk goes on after it
    if (!deleteStmt_)
        deleteStmt_ = db_.cached("DELETE FROM " + Quoted(info_->name) + " WHERE rowid = ?1");
    if (deleteStmt_)
        sqlite3_bind_int64(deleteStmt_, 1, rowid_);
    std::string why;
    // If the statement could not be prepared, runWrite reports the connection's last error.
    const int code = runWrite(deleteStmt_, why);
    if (code != SQLITE_OK) {
        endLock();
        return fail(resultOf(code), why);
    }
    if (!endLock())
        return fail(WriteResult::Locked, db_.lastError());
    hasRow_ = false;
    // With afterDelete_ set, moveNext can resume after the removed row's saved key.
    afterDelete_ = true;
    return WriteResult::Done;
}

// noteWrite is called whether or not the statement succeeded.
int Recordset::runWrite(sqlite3_stmt* stmt, std::string& why) {
    int code = SQLITE_OK;
    if (!stmt) {
        code = db_.lastErrorCode();
        why = db_.lastError();
    } else {
        ResetOnExit reset(stmt);
        if (db_.step(stmt) != SQLITE_DONE) {
            code = db_.engineCode();
            why = db_.engineText();
        }
    }
    db_.noteWrite();
    return code;
}

WriteResult Recordset::removeAll() {
    if (!writable())
        return WriteResult::Failed;
    cancelUpdate();
    db_.beforeWrite(info_->name);
    std::string why;
    const int code = runWrite(db_.cached("DELETE FROM " + Quoted(info_->name)), why);
    // The position is cleared, so moveNext and movePrevious behave as with no positioning until
    // the next seek or move.
    hasRow_ = afterDelete_ = live_ = false;
    if (code != SQLITE_OK)
        return fail(resultOf(code), why);
    return WriteResult::Done;
}

// Waits up to the connection's busy timeout for the lock, where FailNow would give up at once.
WriteResult LockForEdit(Recordset& rs) {
    // The connection's wait tries again and again up to its bound, saying that it waits.
    return rs.edit(Recordset::LockWait::Wait);
}

}  // namespace tarvi::db
