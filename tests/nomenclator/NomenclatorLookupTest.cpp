/*
 * Tests PTRAENOMENCLA, which looks a code up in the OPERA table and returns a RecordOutcome
 * together with a found flag of 0 or 1. It copies stored columns into the caller's row only on a
 * hit, and never writes the code itself. Each test starts from Sentinel values, so any write
 * shows. The tests cover present and absent codes, code 9999, rows with sparse columns, and a
 * table locked by another connection.
 */
#include "NomenclatorTestData.h"
#include "support/TestDatabase.h"
#include "nomenclator/NomenclatorLookup.h"

#include <gtest/gtest.h>

using namespace tarvi;
using namespace tarvi::nomenclator;
using namespace tarvi::test;

namespace {

// What the caller's variables hold before the call.
NomenclatorRow Sentinel() {
    // Code 4321 and these texts differ from the stored sample rows, so a copied column replaces
    // what was there.
    NomenclatorRow r = SampleRow(4321, "SIN TOCAR");
    r.descrip = "valor del llamador";
    return r;
}

}  // namespace

TEST(NomenclatorLookupTest, PresentCodeGivesEveryColumnByName) {
    TestDatabase tdb;
    const NomenclatorRow stored = SampleRow(19, "COMPRAVENTA");
    InsertNomenclatorRow(tdb.db(), stored);
    InsertNomenclatorRow(tdb.db(), SampleRow(20, "OTRA"));

    NomenclatorRow values = Sentinel();
    int found = -1;
    EXPECT_EQ(PTRAENOMENCLA(tdb.ctx(), 19, values, found), db::RecordOutcome::Done);
    EXPECT_EQ(found, 1);
    NomenclatorRow expected = stored;
    expected.nro = 4321;  // the code is the caller's input, never written
    EXPECT_EQ(values, expected);
    // The 2019 triple: rate, fixed amount and minimum each in their own field.
    EXPECT_EQ(values.year(2019).alic, M("0.05"));
    EXPECT_EQ(values.year(2019).fijo, M("50.5"));
    EXPECT_EQ(values.year(2019).minimo, Money::fromUnits(519));
}

TEST(NomenclatorLookupTest, AbsentCodeLeavesTheCallersValues) {
    TestDatabase tdb;
    InsertNomenclatorRow(tdb.db(), SampleRow(19, "COMPRAVENTA"));
    InsertNomenclatorRow(tdb.db(), SampleRow(25, "MAS ALTO"));
    // Codes between, above and below the stored ones, zero and a negative code all report NotFound
    // with found set to 0.
    for (int code : {20, 26, 0, -3}) {
        NomenclatorRow values = Sentinel();
        int found = -1;
        EXPECT_EQ(PTRAENOMENCLA(tdb.ctx(), code, values, found), db::RecordOutcome::NotFound) << code;
        EXPECT_EQ(found, 0) << code;
        EXPECT_EQ(values, Sentinel()) << code;
    }
}

TEST(NomenclatorLookupTest, FreeCodeCopiesNothingAndOnlyTellsWhetherItExists) {
    TestDatabase tdb;
    NomenclatorRow values = Sentinel();
    int found = -1;
    (void)PTRAENOMENCLA(tdb.ctx(), 9999, values, found);
    EXPECT_EQ(found, 0);

    InsertNomenclatorRow(tdb.db(), SampleRow(9999, "LIBRE CON VALORES"));
    (void)PTRAENOMENCLA(tdb.ctx(), 9999, values, found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(values, Sentinel());
}

TEST(NomenclatorLookupTest, EmptyYearlyColumnsReadAsZero) {
    TestDatabase tdb;
    // Only the code and concept are set, so every other column is empty.
    tdb.exec("INSERT INTO OPERA (OperaNro, OperaConcepto) VALUES (5, 'ANTIGUO')");
    NomenclatorRow values = Sentinel();
    int found = 0;
    (void)PTRAENOMENCLA(tdb.ctx(), 5, values, found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(values.concepto, "ANTIGUO");
    for (int y = NomenclatorRow::kFirstYear; y <= NomenclatorRow::kLastYear; ++y)
        EXPECT_EQ(values.year(y), NomenclatorYear{}) << y;
    EXPECT_EQ(values.inmue, 0);
    EXPECT_EQ(values.descrip, "");
}

TEST(NomenclatorLookupTest, PresentThenAbsentKeepsTheFirstValues) {
    TestDatabase tdb;
    InsertNomenclatorRow(tdb.db(), SampleRow(19, "COMPRAVENTA"));
    NomenclatorRow values;
    int found = 0;
    (void)PTRAENOMENCLA(tdb.ctx(), 19, values, found);
    const NomenclatorRow afterFirst = values;
    (void)PTRAENOMENCLA(tdb.ctx(), 18, values, found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(values, afterFirst);
    EXPECT_EQ(values.concepto, "COMPRAVENTA");
}

// Another workstation holding the file: the code is not known to be missing, and the caller's
// values stay as they were.
TEST(NomenclatorLookupTest, AnUnreadableFileIsNotAMissingCode) {
    TestDatabase tdb;
    InsertNomenclatorRow(tdb.db(), SampleRow(19, "COMPRAVENTA"));
    tdb.db().setBusyTimeout(50);
    auto other = tdb.openSecond();
    // An exclusive transaction on a second connection keeps this connection from reading.
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
    NomenclatorRow values = Sentinel();
    int found = -1;
    // Locked is distinct from NotFound, but found still becomes 0 and the caller's values stay.
    EXPECT_EQ(PTRAENOMENCLA(tdb.ctx(), 19, values, found), db::RecordOutcome::Locked);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(values, Sentinel());
    ASSERT_TRUE(other->exec("ROLLBACK"));
    // The recorded read failure is cleared before the retry, which then succeeds.
    tdb.db().clearReadFailure();
    EXPECT_EQ(PTRAENOMENCLA(tdb.ctx(), 19, values, found), db::RecordOutcome::Done);
}
