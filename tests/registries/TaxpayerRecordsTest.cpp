/*
 * Tests PGRABAPADRON, whose integer mode picks the action: 1 inserts, 2 updates, 3 deletes and 4
 * reads by PadronNro, while 0 and 5 do nothing. Each test writes rows into its own database, calls
 * the routine, then reads PADRON back with a recordset seek. The next-number routine and the
 * lookup of a taxpayer's CUIT and name are checked the same way.
 */
#include "registries/TaxpayerRecords.h"

#include "RegistryRows.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace tarvi::registries {
namespace {

using test::V;

// Fills only the five fields the routine handles; the address fields stay at their defaults.
TaxpayerRecord Sample(int number) {
    TaxpayerRecord t;
    t.padronNro = number;
    t.maeAgente = "S-1";
    t.padronCuitCont = TaxId(20123456786);
    t.padronNomCont = "LOPEZ MARIA";
    t.padronTipo = kIdCuit;
    return t;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; a failed seek is
// reported, but the recordset is still returned.
std::unique_ptr<db::Recordset> AtTaxpayer(test::TestDatabase& t, int number) {
    auto rs = std::make_unique<db::Recordset>(t.db(), "PADRON", "IPADRON");
    EXPECT_TRUE(rs->seek("=", {V(number)}));
    return rs;
}

TEST(TaxpayerRecords, InsertWritesTheFiveFieldsAndNoAddress) {
    test::TestDatabase t;
    TaxpayerRecord tp = Sample(3);
    EXPECT_EQ(PGRABAPADRON(t.ctx(), 1, tp), RecordOutcome::Done);
    auto held = AtTaxpayer(t, 3);
    auto& rs = *held;
    EXPECT_EQ(rs.text("MaeAgente"), "S-1");
    EXPECT_EQ(rs.text("PadronNomCont"), "LOPEZ MARIA");
    // kIdCuit is stored as 1, and the address columns that were never written read as empty or 0.
    EXPECT_EQ(rs.integer("PadronTipo"), 1);
    EXPECT_EQ(rs.money("PadronCuitCont"), Money::fromUnits(20123456786));
    EXPECT_EQ(rs.text("PadronCalleCont"), "");
    EXPECT_EQ(rs.integer("PadronPuertaCont"), 0);
    EXPECT_EQ(rs.integer("PadronLocCod"), 0);
}

TEST(TaxpayerRecords, DuplicateInsertKeepsTheStoredRow) {
    test::TestDatabase t;
    test::AddTaxpayer(t.db(), 3, "PRIMERO");
    TaxpayerRecord tp = Sample(3);
    // A second insert of number 3 is refused as Duplicate and does not overwrite the stored name.
    EXPECT_EQ(PGRABAPADRON(t.ctx(), 1, tp), RecordOutcome::Duplicate);
    EXPECT_EQ(AtTaxpayer(t, 3)->text("PadronNomCont"), "PRIMERO");
}

TEST(TaxpayerRecords, UpdateChangesHandledFieldsAndKeepsTheAddress) {
    test::TestDatabase t;
    test::AddRow(t.db(), "PADRON", "IPADRON",
                 {{"PadronNro", V(4)}, {"PadronNomCont", V("VIEJO")}, {"PadronCalleCont", V("MITRE")},
                  {"PadronPuertaCont", V(55)}, {"PadronLocCod", V(3)}});
    // Mode 2 rewrites the name, agent, type and CUIT, stores kIdCdi as 3, and keeps the street,
    // door and locality the row already had.
    TaxpayerRecord tp = Sample(4);
    tp.padronTipo = kIdCdi;
    EXPECT_EQ(PGRABAPADRON(t.ctx(), 2, tp), RecordOutcome::Done);
    auto held = AtTaxpayer(t, 4);
    auto& rs = *held;
    EXPECT_EQ(rs.text("PadronNomCont"), "LOPEZ MARIA");
    EXPECT_EQ(rs.text("MaeAgente"), "S-1");
    EXPECT_EQ(rs.integer("PadronTipo"), 3);
    EXPECT_EQ(rs.text("PadronCalleCont"), "MITRE");
    EXPECT_EQ(rs.integer("PadronPuertaCont"), 55);
    EXPECT_EQ(rs.integer("PadronLocCod"), 3);
}

TEST(TaxpayerRecords, DeleteIgnoresDeedsThatReferToTheTaxpayer) {
    test::TestDatabase t;
    test::AddTaxpayer(t.db(), 5, "BORRAR");
    // A PERCABE deed points at taxpayer 5; the delete neither refuses because of it nor removes
    // it.
    test::AddRow(t.db(), "PERCABE", "IPERCABE",
                 {{"MaeAgente", V("S-1")}, {"PCabEsPro", V("A")}, {"PCabEsNro", V(1)}, {"PCabEsAno", V(2024)},
                  {"PCabPadNro", V(5)}, {"PCabPadNom", V("BORRAR")}});
    TaxpayerRecord tp;
    tp.padronNro = 5;
    EXPECT_EQ(PGRABAPADRON(t.ctx(), 3, tp), RecordOutcome::Done);
    db::Recordset rs(t.db(), "PADRON", "IPADRON");
    EXPECT_FALSE(rs.seek("=", {V(5)}));
    EXPECT_EQ(test::CountAgentRows(t.db(), "PERCABE", "IPERCABE", "S-1"), 1);
}

TEST(TaxpayerRecords, MissingNumbersChangeNothing) {
    test::TestDatabase t;
    TaxpayerRecord given = Sample(9);
    TaxpayerRecord tp = given;
    // Modes 2, 3 and 4 on the absent number 9 return NotFound and leave tp as given; 0 and 5 give
    // NoAction, and no row is ever created.
    EXPECT_EQ(PGRABAPADRON(t.ctx(), 2, tp), RecordOutcome::NotFound);
    EXPECT_EQ(PGRABAPADRON(t.ctx(), 3, tp), RecordOutcome::NotFound);
    EXPECT_EQ(PGRABAPADRON(t.ctx(), 4, tp), RecordOutcome::NotFound);
    EXPECT_EQ(tp.maeAgente, given.maeAgente);
    EXPECT_EQ(tp.padronNomCont, given.padronNomCont);
    EXPECT_EQ(tp.padronCuitCont, given.padronCuitCont);
    EXPECT_EQ(tp.padronTipo, given.padronTipo);
    for (int mode : {0, 5})
        EXPECT_EQ(PGRABAPADRON(t.ctx(), mode, tp), RecordOutcome::NoAction);
    db::Recordset rs(t.db(), "PADRON", "IPADRON");
    EXPECT_EQ(rs.recordCount(), 0);
}

TEST(TaxpayerRecords, ReadFillsTheHandledFields) {
    test::TestDatabase t;
    TaxpayerRecord stored = Sample(6);
    ASSERT_EQ(PGRABAPADRON(t.ctx(), 1, stored), RecordOutcome::Done);
    TaxpayerRecord read;
    read.padronNro = 6;
    EXPECT_EQ(PGRABAPADRON(t.ctx(), 4, read), RecordOutcome::Done);
    EXPECT_EQ(read.maeAgente, "S-1");
    EXPECT_EQ(read.padronNomCont, "LOPEZ MARIA");
    EXPECT_EQ(read.padronCuitCont, TaxId(20123456786));
    EXPECT_EQ(read.padronTipo, 1);
}

TEST(NextTaxpayerNumber, HighestPlusOneWithoutReusingGaps) {
    test::TestDatabase t;
    // The 99 passed in is ignored: an empty table gives 1, and with 1, 2 and 7 stored the result
    // is 7 + 1 = 8, not the gap at 3.
    int next = 99;
    ASSERT_TRUE(PTRAEULTPADRON(t.ctx(), next));
    EXPECT_EQ(next, 1);
    for (int n : {1, 2, 7})
        test::AddTaxpayer(t.db(), n, "T");
    ASSERT_TRUE(PTRAEULTPADRON(t.ctx(), next));
    EXPECT_EQ(next, 8);
}

TEST(NextTaxpayerNumber, NoNumberAfter32767) {
    test::TestDatabase t;
    // With 32767 stored there is no next number, so the call fails and next keeps 5.
    test::AddTaxpayer(t.db(), 32767, "ULTIMO");
    int next = 5;
    EXPECT_FALSE(PTRAEULTPADRON(t.ctx(), next));
    EXPECT_EQ(next, 5);
}

TEST(TaxpayerIdAndName, FoundOrLeftAsPassed) {
    test::TestDatabase t;
    TaxpayerRecord stored = Sample(6);
    ASSERT_EQ(PGRABAPADRON(t.ctx(), 1, stored), RecordOutcome::Done);

    TaxId cuit(1);
    std::string name = "PREVIO";
    EXPECT_TRUE(PTRAECUITPADRON(t.ctx(), 6, cuit, name));
    EXPECT_EQ(cuit, TaxId(20123456786));
    EXPECT_EQ(name, "LOPEZ MARIA");

    // Number 0 and the absent number 7 both fail and leave cuit and name as passed.
    for (int number : {0, 7}) {
        cuit = TaxId(1);
        name = "PREVIO";
        EXPECT_FALSE(PTRAECUITPADRON(t.ctx(), number, cuit, name));
        EXPECT_EQ(cuit, TaxId(1));
        EXPECT_EQ(name, "PREVIO");
    }
}

}  // namespace
}  // namespace tarvi::registries
