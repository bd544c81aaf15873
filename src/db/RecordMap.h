// A table's record map: its typed record and the one list of its columns (field name, member,
// key part). Procedures read and write whole rows through it, so a field name is written once
// for the whole program and the schema test checks every map against its table.
#pragma once

#include "common/Date.h"
#include "common/Money.h"
#include "common/TaxId.h"
#include "db/Recordset.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tarvi::db {

template <class R>
struct MappedField {
    using Member = std::variant<std::string R::*, int R::*, std::int64_t R::*, Money R::*, Date R::*, TaxId R::*>;
    const char* name;
    Member member;
    int keyPart = -1;  // position in the table's key index, -1 when not a key field
};

// A money column whose value sits inside a member (an array element, such as a year of the
// nomenclator's yearly values): a function gives its place in the record. Never a key part.
template <class R>
struct SlotField {
    const char* name;
    Money& (*slot)(R&);
};

// Some of a map's fields, for a reader that uses only those (a report's lines).
struct FieldSubset {
    std::vector<std::size_t> fields;      // places in the map's field list
    std::vector<std::string_view> names;  // their names, for a recordset that reads only them
};

// Every map's own number: the tables keep the columns of its fields under it.
inline std::uint64_t NextRecordMapId() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

template <class R>
class RecordMap {
public:
    RecordMap(const char* table, const char* keyIndex, std::vector<MappedField<R>> fields,
              std::vector<SlotField<R>> yearly = {})
        : table_(table), keyIndex_(keyIndex), fields_(std::move(fields)), slots_(std::move(yearly)) {
        for (const auto& f : fields_)
            names_.push_back(f.name);
        for (const auto& f : slots_)
            names_.push_back(f.name);
    }

    const char* table() const { return table_; }
    const char* keyIndex() const { return keyIndex_; }
    const std::vector<MappedField<R>>& fields() const { return fields_; }
    const std::vector<SlotField<R>>& slotFields() const { return slots_; }

    // The current row (or edit buffer) of `rs` into a record. Texts keep their stored blanks.
    // The fields' columns are looked up once per table, not at every row.
    R read(const Recordset& rs) const {
        R r{};
        readInto(rs, r);
        return r;
    }
    void readInto(const Recordset& rs, R& r) const {
        const std::vector<int>& columns = rs.columnsOf(id_, names_);
        for (std::size_t i = 0; i < fields_.size(); ++i)
            readField(rs, columnAt(columns, i), fields_[i], r);
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            const int c = columnAt(columns, fields_.size() + i);
            slots_[i].slot(r) = c >= 0 ? rs.moneyAt(c) : rs.money(slots_[i].name);
        }
    }
    // Only the named mapped fields, for a reader that uses no others; an unknown name is a
    // fault of the program, reported like a field the table lacks.
    FieldSubset subset(std::initializer_list<std::string_view> names) const {
        FieldSubset out;
        for (std::string_view n : names) {
            const auto it = std::find_if(fields_.begin(), fields_.end(), [&](const auto& f) { return n == f.name; });
            if (it == fields_.end())
                ReportUnknownName("campo " + std::string(n) + " del registro de " + table_);
            else {
                out.fields.push_back(static_cast<std::size_t>(it - fields_.begin()));
                out.names.push_back(it->name);
            }
        }
        return out;
    }
    // The subset's fields of the current row into the record; the others keep their values.
    void readInto(const Recordset& rs, R& r, const FieldSubset& only) const {
        const std::vector<int>& columns = rs.columnsOf(id_, names_);
        for (std::size_t i : only.fields)
            readField(rs, columnAt(columns, i), fields_[i], r);
    }
    // Every mapped field of the row being added or edited in `rs` from the record.
    void write(const R& r, Recordset& rs) const {
        const std::vector<int>& columns = rs.columnsOf(id_, names_);
        for (std::size_t i = 0; i < fields_.size(); ++i)
            writeField(r, fields_[i], columnAt(columns, i), rs);
        writeSlots(r, rs, {}, false);
    }
    // Every field but the key's (an update that keeps the row's key).
    void writeNonKey(const R& r, Recordset& rs) const {
        const std::vector<int>& columns = rs.columnsOf(id_, names_);
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].keyPart < 0)
                writeField(r, fields_[i], columnAt(columns, i), rs);
        writeSlots(r, rs, {}, false);
    }
    // Every field but the named ones (the row keeps what it holds there).
    void writeExcept(const R& r, Recordset& rs, std::initializer_list<std::string_view> names) const {
        const std::vector<int>& columns = rs.columnsOf(id_, names_);
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (std::none_of(names.begin(), names.end(), [&](std::string_view n) { return n == fields_[i].name; }))
                writeField(r, fields_[i], columnAt(columns, i), rs);
        writeSlots(r, rs, names, false);
    }
    // Only the named fields (the others keep what the row holds).
    void writeOnly(const R& r, Recordset& rs, std::initializer_list<std::string_view> names) const {
        const std::vector<int>& columns = rs.columnsOf(id_, names_);
        for (std::size_t i = 0; i < fields_.size(); ++i)
            for (std::string_view n : names)
                if (n == fields_[i].name)
                    writeField(r, fields_[i], columnAt(columns, i), rs);
        writeSlots(r, rs, names, true);
    }
    // The record's key in the key index's field order, as seek() takes it.
    std::vector<Value> key(const R& r) const {
        std::vector<std::pair<int, Value>> parts;
        for (const auto& f : fields_)
            if (f.keyPart >= 0)
                parts.emplace_back(f.keyPart, valueOf(r, f));
        std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Value> out;
        for (auto& p : parts)
            out.push_back(std::move(p.second));
        return out;
    }

    // The value a mapped field stands for in the record.
    template <class M>
    static auto& slot(R& r, M m) {
        return r.*m;
    }
    template <class M>
    static const auto& slot(const R& r, M m) {
        return r.*m;
    }

private:
    // The slot fields named (`only`) or not named (!`only`) in `names`.
    void writeSlots(const R& r, Recordset& rs, std::initializer_list<std::string_view> names, bool only) const {
        const std::vector<int>& columns = rs.columnsOf(id_, names_);
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            const SlotField<R>& f = slots_[i];
            const bool named =
                std::any_of(names.begin(), names.end(), [&](std::string_view n) { return n == f.name; });
            if (named != only)
                continue;
            const Money v = f.slot(const_cast<R&>(r));
            if (const int c = columnAt(columns, fields_.size() + i); c >= 0)
                rs.setMoneyAt(c, v);
            else
                rs.setMoney(f.name, v);
        }
    }

    static Value valueOf(const R& r, const MappedField<R>& f) {
        return std::visit(
            [&](auto m) -> Value {
                const auto& v = slot(r, m);
                using T = std::remove_cvref_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>)
                    return Value{v};
                else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>)
                    return Value{static_cast<std::int64_t>(v)};
                else if constexpr (std::is_same_v<T, TaxId>)
                    return MoneyValue(v.asMoney());
                else if constexpr (std::is_same_v<T, Money>)
                    return MoneyValue(v);
                else
                    return DateValue(v);
            },
            f.member);
    }
    // The column of field i; -1 when the table lacks it (or is not open): the field is then
    // read and written by its name, which reports it and makes the write fail.
    static int columnAt(const std::vector<int>& columns, std::size_t i) {
        return i < columns.size() ? columns[i] : -1;
    }
    static void readField(const Recordset& rs, int c, const MappedField<R>& f, R& r) {
        std::visit(
            [&](auto m) {
                auto& v = slot(r, m);
                using T = std::remove_reference_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    if (c >= 0)
                        rs.textInto(c, v);
                    else
                        v = rs.text(f.name);
                }
                else if constexpr (std::is_same_v<T, int>)
                    v = static_cast<int>(c >= 0 ? rs.integerAt(c) : rs.integer(f.name));
                else if constexpr (std::is_same_v<T, std::int64_t>)
                    v = c >= 0 ? rs.integerAt(c) : rs.integer(f.name);  // a Currency column gives whole units (a CUIT)
                else if constexpr (std::is_same_v<T, TaxId>)
                    v = TaxId(c >= 0 ? rs.integerAt(c) : rs.integer(f.name));
                else if constexpr (std::is_same_v<T, Money>)
                    v = c >= 0 ? rs.moneyAt(c) : rs.money(f.name);
                else
                    v = c >= 0 ? rs.dateAt(c) : rs.date(f.name);
            },
            f.member);
    }
    static void writeField(const R& r, const MappedField<R>& f, int c, Recordset& rs) {
        std::visit(
            [&](auto m) {
                const auto& v = slot(r, m);
                using T = std::remove_cvref_t<decltype(v)>;
                if (c < 0) {
                    if constexpr (std::is_same_v<T, std::string>)
                        rs.setText(f.name, v);
                    else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>)
                        rs.setInt(f.name, static_cast<std::int64_t>(v));
                    else if constexpr (std::is_same_v<T, TaxId>)
                        rs.setInt(f.name, v.digits());
                    else if constexpr (std::is_same_v<T, Money>)
                        rs.setMoney(f.name, v);
                    else
                        rs.setDate(f.name, v);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    rs.setAt(c, Value{v});
                } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>) {
                    rs.setIntAt(c, static_cast<std::int64_t>(v));  // a Currency column gets units
                } else if constexpr (std::is_same_v<T, TaxId>) {
                    rs.setIntAt(c, v.digits());
                } else if constexpr (std::is_same_v<T, Money>) {
                    rs.setMoneyAt(c, v);
                } else {
                    rs.setDateAt(c, v);
                }
            },
            f.member);
    }

    const char* table_;
    const char* keyIndex_;
    std::vector<MappedField<R>> fields_;
    std::vector<SlotField<R>> slots_;
    std::vector<std::string_view> names_;  // the fields', then the slots' names
    std::uint64_t id_ = NextRecordMapId();
};

}  // namespace tarvi::db
