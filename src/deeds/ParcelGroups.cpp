#include "deeds/ParcelGroups.h"

#include "db/Recordset.h"
#include "statements/KeyValues.h"

#include <variant>

namespace tarvi::deeds {

using db::Recordset;
using db::Value;
using db::WriteResult;

namespace {

std::int64_t wholeNumber(const Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return static_cast<std::int64_t>(*d);
    return 0;
}

}  // namespace

WriteResult DeleteParcelGroups(db::Database& db, const DeedKey& deed, std::optional<int> code, DeedRows& rows,
                               std::optional<int> owner) {
    // No index of PERPADRON begins with the deed (IPERPADRON begins with PPadNro): the deed's
    // group numbers are found by one filtered read, then each group is reached by its key.
    // With a code, it is the first value (?1) and the deed follows (?2..?7); the owner is ?8.
    std::vector<Value> params = statements::NumberAndDeedValues(code.value_or(0), deed);
    params.emplace_back(std::int64_t{owner.value_or(0)});
    std::string sql =
        "SELECT PPADNRO FROM PERPADRON WHERE MAEAGENTE = ?2 AND PCABESPRO = ?3 AND PCABESNRO = ?4 AND "
        "PCABESANO = ?5 AND PCABESBIS = ?6 AND PCABESSEC = ?7";
    if (code)
        sql += " AND PPADOPERANRO = ?1";
    else
        sql += " AND ?1 = 0";
    if (owner)
        sql += " AND IFNULL(PPADDETNRO, 0) = ?8";
    else
        sql += " AND ?8 = 0";
    std::vector<std::vector<Value>> found;
    if (!db.hasTable("PERPADRON"))
        return WriteResult::Done;  // an old file without parcels
    if (!db.query(sql, params, found))
        return WriteResult::Failed;

    Recordset groups(db, "PERPADRON", "IPERPADRON", Recordset::Mode::ReadWrite);
    Recordset parcels(db, "PERPADRON1", "IPERPADRON11", Recordset::Mode::ReadWrite);
    if (!groups.isOpen() || !parcels.isOpen())
        return WriteResult::Failed;
    for (const auto& row : found) {
        const std::vector<Value> key = statements::NumberAndDeedValues(wholeNumber(row.at(0)), deed);
        if (parcels.seek("=", key)) {
            for (; !parcels.eof() && parcels.keyMatches(key); parcels.moveNext()) {
                if (parcels.integer("PPadLin") <= 0)
                    continue;
                if (const WriteResult w = parcels.remove(); w != WriteResult::Done)
                    return w;
                ++rows.parcels;
            }
        }
        if (groups.seek("=", key)) {
            if (const WriteResult w = groups.remove(); w != WriteResult::Done)
                return w;
            ++rows.groups;
        }
    }
    return WriteResult::Done;
}

}  // namespace tarvi::deeds
