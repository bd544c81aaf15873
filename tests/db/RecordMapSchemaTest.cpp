// Every record map against a freshly created data file: each column mapped once with a member
// of a fitting type, and the key parts in the key index's order.
#include "db/CalendarRecords.h"
#include "db/DeedRecords.h"
#include "db/FileRecords.h"
#include "db/NomenclatorRecords.h"
#include "db/ParcelRecords.h"
#include "db/RegistryRecords.h"
#include "db/StatementRecords.h"
#include "db/Names.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <set>

namespace tarvi::db {
namespace {

// Checks one map against the table the data file really has, going by the table's column list:
// every mapped name must be a column, no column mapped twice, each member type fitting its column
// type, the map's fields and slot fields together covering every column, and key parts matching
// the key index.
template <class R>
void ExpectMapMatchesTable(Database& db, const RecordMap<R>& map) {
    SCOPED_TRACE(map.table());
    const TableInfo* info = db.table(map.table());
    ASSERT_NE(info, nullptr);
    std::set<std::string> mapped;
    for (const auto& f : map.fields()) {
        const int c = info->column(f.name);
        ASSERT_GE(c, 0) << f.name << " is not a column";
        // Names are compared lowered, so "Nro" and "nro" mapped separately count as one column
        // mapped twice.
        EXPECT_TRUE(mapped.insert(LowerName(f.name)).second) << f.name << " mapped twice";
        const FieldType type = info->columns[static_cast<std::size_t>(c)].type;
        // f.member holds a pointer to a member of R; the lambda takes the member's type from it
        // and chooses at compile time which column types may hold it.
        const bool fits = std::visit(
            [&](auto m) {
                using T = std::remove_cvref_t<decltype(std::declval<R>().*m)>;
                // Text members need Text columns and Date members Date columns; Money and TaxId
                // may sit in Currency or Double columns; any other member may sit in any column
                // that is neither Text nor Date.
                if constexpr (std::is_same_v<T, std::string>)
                    return type == FieldType::Text;
                else if constexpr (std::is_same_v<T, Date>)
                    return type == FieldType::Date;
                else if constexpr (std::is_same_v<T, Money> || std::is_same_v<T, TaxId>)
                    return type == FieldType::Currency || type == FieldType::Double;
                else
                    return type != FieldType::Text && type != FieldType::Date;
            },
            f.member);
        EXPECT_TRUE(fits) << f.name << " has a member of another type";
    }
    // Slot fields have no member type to check; each must still be a distinct column, and one that
    // can hold money.
    for (const auto& f : map.slotFields()) {
        const int c = info->column(f.name);
        ASSERT_GE(c, 0) << f.name << " is not a column";
        EXPECT_TRUE(mapped.insert(LowerName(f.name)).second) << f.name << " mapped twice";
        const FieldType type = info->columns[static_cast<std::size_t>(c)].type;
        EXPECT_TRUE(type == FieldType::Currency || type == FieldType::Double) << f.name << " holds no money";
    }
    // Each entry of mapped is a distinct existing column, so equal counts mean no column is left
    // out.
    EXPECT_EQ(mapped.size(), info->columns.size()) << "columns left unmapped";
    const IndexInfo* key = info->index(map.keyIndex());
    ASSERT_NE(key, nullptr);
    // keyPart is the field's position in the key index: 0 must be its first column, 1 its second,
    // and so on; a negative keyPart means the field must not appear in that index at all.
    for (const auto& f : map.fields()) {
        const int c = info->column(f.name);
        auto pos = std::find(key->columns.begin(), key->columns.end(), c);
        if (f.keyPart >= 0) {
            ASSERT_NE(pos, key->columns.end()) << f.name << " is not in " << map.keyIndex();
            EXPECT_EQ(pos - key->columns.begin(), f.keyPart) << f.name;
        } else {
            EXPECT_EQ(pos, key->columns.end()) << f.name << " is a key field";
        }
    }
}

// Each map is checked against the schema a new TestDatabase creates.
TEST(RecordMapSchemaTest, EveryMapMatchesItsTable) {
    test::TestDatabase t;
    ExpectMapMatchesTable(t.db(), DeclaraMap());
    ExpectMapMatchesTable(t.db(), PercabeMap());
    ExpectMapMatchesTable(t.db(), PerdetaMap());
    ExpectMapMatchesTable(t.db(), ConstanciaMap());
    ExpectMapMatchesTable(t.db(), PerpadronMap());
    ExpectMapMatchesTable(t.db(), Perpadron1Map());
    ExpectMapMatchesTable(t.db(), ArchivoMap());
    ExpectMapMatchesTable(t.db(), SistemaMap());
    ExpectMapMatchesTable(t.db(), MaestroMap());
    ExpectMapMatchesTable(t.db(), LocalidadMap());
    ExpectMapMatchesTable(t.db(), PadronMap());
    ExpectMapMatchesTable(t.db(), FeriadoMap());
    ExpectMapMatchesTable(t.db(), VenagenteMap());
    ExpectMapMatchesTable(t.db(), OperaMap());
}

TEST(RecordMapSchemaTest, YearlyValuesOfACodeRoundTripByYear) {
    test::TestDatabase t;
    OperaRecord code;
    code.nro = 9001;
    code.concepto = "LOCAL";
    // Only three years get a value, each in a different member; every other slot keeps its default
    // and must read back equal too.
    code.year(2015).alic = Money::fromRaw(100);
    code.year(2019).minimo = Money::fromUnits(1500);
    code.year(2024).fijo = Money::fromRaw(123456);
    code.inmue = 1;
    {
        Recordset rs(t.db(), "OPERA", "IOPERA", Recordset::Mode::ReadWrite);
        ASSERT_EQ(rs.addNew(), WriteResult::Done);
        OperaMap().write(code, rs);
        ASSERT_EQ(rs.update(), WriteResult::Done) << rs.lastError();
    }
    Recordset rs(t.db(), "OPERA", "IOPERA");
    ASSERT_TRUE(rs.seek("=", OperaMap().key(code)));
    // year(2019).minimo is stored in the column OperaMin2019, where the value set in units reads
    // back unchanged.
    EXPECT_EQ(rs.money("OperaMin2019"), Money::fromUnits(1500));
    EXPECT_EQ(OperaMap().read(rs), code);
}

TEST(RecordMapSchemaTest, RowRoundTripsThroughTheMap) {
    test::TestDatabase t;
    PerdetaRecord line;
    line.pDetNro = 3;
    line.maeAgente = "12";
    line.pCabEsPro = "A";
    line.pCabEsNro = 45;
    line.pCabEsAno = 2024;
    // A raw of 123456789 ten-thousandths is 12345.6789 units; it must come back without rounding.
    line.pDetImpSel = Money::fromRaw(123456789);
    line.pDetFecInst = Date(2024, 2, 29);
    // Non-ASCII letters and two trailing blanks must come back unchanged.
    line.pDetObs = "Ñandú  ";
    // 20123456786 is past the 32-bit range, so the stored value must keep all 64 bits.
    line.pDetExCuil = 20123456786;
    {
        Recordset rs(t.db(), "PERDETA", "IPERDETA", Recordset::Mode::ReadWrite);
        ASSERT_EQ(rs.addNew(), WriteResult::Done);
        PerdetaMap().write(line, rs);
        ASSERT_EQ(rs.update(), WriteResult::Done) << rs.lastError();
    }
    Recordset rs(t.db(), "PERDETA", "IPERDETA");
    // The map builds the seek key from the record's key-part fields in index order.
    ASSERT_TRUE(rs.seek("=", PerdetaMap().key(line)));
    const PerdetaRecord back = PerdetaMap().read(rs);
    EXPECT_EQ(back.pDetImpSel, line.pDetImpSel);
    EXPECT_EQ(back.pDetFecInst, line.pDetFecInst);
    EXPECT_EQ(back.pDetObs, line.pDetObs);
    EXPECT_EQ(back.pDetExCuil, line.pDetExCuil);
    EXPECT_EQ(back.pCabEsNro, 45);
}

}  // namespace
}  // namespace tarvi::db
