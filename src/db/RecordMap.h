// A table's record map: its typed record and the one list of its columns (field name, member,
// key part). Procedures read and write whole rows through it, so a field name is written once
// for the whole program and the schema test checks every map against its table.
#pragma once

#include "common/Date.h"
#include "common/Money.h"
#include "common/TaxId.h"
#include "db/Recordset.h"

#include <algorithm>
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

template <class R>
class RecordMap {
public:
    RecordMap(const char* table, const char* keyIndex, std::vector<MappedField<R>> fields,
              std::vector<SlotField<R>> yearly = {})
        : table_(table), keyIndex_(keyIndex), fields_(std::move(fields)), slots_(std::move(yearly)) {}

    const char* table() const { return table_; }
    const char* keyIndex() const { return keyIndex_; }
    const std::vector<MappedField<R>>& fields() const { return fields_; }
    const std::vector<SlotField<R>>& slotFields() const { return slots_; }

    // The current row (or edit buffer) of `rs` into a record. Texts keep their stored blanks.
    R read(const Recordset& rs) const {
        R r{};
        readInto(rs, r);
        return r;
    }
    void readInto(const Recordset& rs, R& r) const {
        for (const auto& f : fields_) {
            std::visit(
                [&](auto m) {
                    auto& v = slot(r, m);
                    using T = std::remove_reference_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::string>)
                        v = rs.text(f.name);
                    else if constexpr (std::is_same_v<T, int>)
                        v = static_cast<int>(rs.integer(f.name));
                    else if constexpr (std::is_same_v<T, std::int64_t>)
                        v = rs.integer(f.name);  // a Currency column gives whole units (a CUIT)
                    else if constexpr (std::is_same_v<T, TaxId>)
                        v = TaxId(rs.integer(f.name));
                    else if constexpr (std::is_same_v<T, Money>)
                        v = rs.money(f.name);
                    else
                        v = rs.date(f.name);
                },
                f.member);
        }
        for (const auto& f : slots_)
            f.slot(r) = rs.money(f.name);
    }
    // Every mapped field of the row being added or edited in `rs` from the record.
    void write(const R& r, Recordset& rs) const {
        for (const auto& f : fields_)
            writeField(r, f, rs);
        writeSlots(r, rs, {}, false);
    }
    // Every field but the key's (an update that keeps the row's key).
    void writeNonKey(const R& r, Recordset& rs) const {
        for (const auto& f : fields_)
            if (f.keyPart < 0)
                writeField(r, f, rs);
        writeSlots(r, rs, {}, false);
    }
    // Every field but the named ones (the row keeps what it holds there).
    void writeExcept(const R& r, Recordset& rs, std::initializer_list<std::string_view> names) const {
        for (const auto& f : fields_)
            if (std::none_of(names.begin(), names.end(), [&](std::string_view n) { return n == f.name; }))
                writeField(r, f, rs);
        writeSlots(r, rs, names, false);
    }
    // Only the named fields (the others keep what the row holds).
    void writeOnly(const R& r, Recordset& rs, std::initializer_list<std::string_view> names) const {
        for (const auto& f : fields_)
            for (std::string_view n : names)
                if (n == f.name)
                    writeField(r, f, rs);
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
        for (const auto& f : slots_) {
            const bool named =
                std::any_of(names.begin(), names.end(), [&](std::string_view n) { return n == f.name; });
            if (named == only)
                rs.setMoney(f.name, f.slot(const_cast<R&>(r)));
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
    static void writeField(const R& r, const MappedField<R>& f, Recordset& rs) {
        std::visit(
            [&](auto m) {
                const auto& v = slot(r, m);
                using T = std::remove_cvref_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>)
                    rs.setText(f.name, v);
                else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>)
                    rs.setInt(f.name, static_cast<std::int64_t>(v));  // a Currency column gets units
                else if constexpr (std::is_same_v<T, TaxId>)
                    rs.setInt(f.name, v.digits());
                else if constexpr (std::is_same_v<T, Money>)
                    rs.setMoney(f.name, v);
                else
                    rs.setDate(f.name, v);
            },
            f.member);
    }

    const char* table_;
    const char* keyIndex_;
    std::vector<MappedField<R>> fields_;
    std::vector<SlotField<R>> slots_;
};

}  // namespace tarvi::db
