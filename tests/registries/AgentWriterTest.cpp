/*
 * Exercises PGRABAMAE, whose integer mode picks the action on an AgentRecord: 1 inserts, 2
 * updates, 3 reads the stored row back into the record, and the tested modes 0 and 4 do nothing.
 * Each test starts from a fresh TestDatabase, writes through PGRABAMAE and then checks MAESTRO
 * directly by seeking the IMAESTRO index on the agent number. The day group expected in MaeDia
 * comes from the last digit of the tax id.
 */
#include "registries/AgentWriter.h"

#include "RegistryRows.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace tarvi::registries {
namespace {

using test::SampleAgent;

// Seeks the row whose IMAESTRO key equals the agent and returns an integer column narrowed to int;
// a failed seek is only a non-fatal expectation failure.
int Stored(test::TestDatabase& t, const std::string& agent, const char* field) {
    db::Recordset rs(t.db(), "MAESTRO", "IMAESTRO");
    EXPECT_TRUE(rs.seek("=", {db::Value{agent}}));
    return static_cast<int>(rs.integer(field));
}

// Text counterpart of Stored, with the same seek on IMAESTRO.
std::string StoredText(test::TestDatabase& t, const std::string& agent, const char* field) {
    db::Recordset rs(t.db(), "MAESTRO", "IMAESTRO");
    EXPECT_TRUE(rs.seek("=", {db::Value{agent}}));
    return rs.text(field);
}

TEST(DayGroup, ThreeGroupsFromTheLastDigit) {
    // Last digits 0–3 give group 8, 4–6 give 9 and 7–9 give 10; multiplying by 10 appends d to the
    // body, so d = 5 makes 20123456785, group 9.
    const int expected[10] = {8, 8, 8, 8, 9, 9, 9, 10, 10, 10};
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(DayGroupFromCuit(TaxId(2012345678LL * 10 + d)), expected[d]) << d;
}

TEST(AgentWriter, InsertStoresEveryFieldWithGroupRsAndDayFromCuit) {
    test::TestDatabase t;
    AgentRecord a = SampleAgent("S-100", 20123456786);
    EXPECT_EQ(PGRABAMAE(t.ctx(), 1, a), RecordOutcome::Done);
    // The insert sets MaeGrupo to RS and derives MaeDia: 20123456786 ends in 6, so the day is 9.
    EXPECT_EQ(StoredText(t, "S-100", "MaeGrupo"), "RS");
    EXPECT_EQ(Stored(t, "S-100", "MaeDia"), 9);

    // A record holding only the key is filled by mode 3; EscBAno, EscBNro and TNom are compared
    // with fixed values.
    AgentRecord back;
    back.maeAgente = "S-100";
    ASSERT_EQ(PGRABAMAE(t.ctx(), 3, back), RecordOutcome::Done);
    EXPECT_EQ(back.maeNombre, a.maeNombre);
    EXPECT_EQ(back.maeCuit, a.maeCuit);
    EXPECT_EQ(back.maeFecIni, a.maeFecIni);
    EXPECT_EQ(back.maeReg, a.maeReg);
    EXPECT_EQ(back.maeEscBAno, 2014);
    EXPECT_EQ(back.maeEscBNro, 9);
    EXPECT_EQ(back.maeTCuit, a.maeTCuit);
    EXPECT_EQ(back.maeTNom, "Garcia Ana");
    EXPECT_EQ(back.locCod, 7);
}

TEST(AgentWriter, DuplicateInsertLeavesTheStoredRowAndSaysSo) {
    test::TestDatabase t;
    AgentRecord a = SampleAgent("S-100", 20123456786);
    ASSERT_EQ(PGRABAMAE(t.ctx(), 1, a), RecordOutcome::Done);
    AgentRecord other = SampleAgent("S-100", 20987654318);
    other.maeNombre = "OTRO";
    // The second insert on the same key reports Duplicate, and the name of the first row survives.
    EXPECT_EQ(PGRABAMAE(t.ctx(), 1, other), RecordOutcome::Duplicate);
    EXPECT_EQ(StoredText(t, "S-100", "MaeNombre"), "PEREZ JUAN");
}

TEST(AgentWriter, UpdateKeepsDayGroupAndRestoresGroupRs) {
    test::TestDatabase t;
    AgentRecord a = SampleAgent("S-100", 20123456786);  // ends in 6: group 9
    ASSERT_EQ(PGRABAMAE(t.ctx(), 1, a), RecordOutcome::Done);
    // Spoils MaeGrupo directly so that the update can be seen putting RS back.
    t.exec("UPDATE MAESTRO SET MaeGrupo = 'XX'");

    // The new tax id ends in 8 (group 10); MaeDia staying 9 shows an update does not recompute the
    // day group.
    a.maeCuit = TaxId(20987654318);  // would be group 10
    a.maeNombre = "PEREZ JUAN CARLOS";
    a.maeEscBNro = 77;
    EXPECT_EQ(PGRABAMAE(t.ctx(), 2, a), RecordOutcome::Done);
    EXPECT_EQ(Stored(t, "S-100", "MaeDia"), 9);
    EXPECT_EQ(StoredText(t, "S-100", "MaeGrupo"), "RS");
    EXPECT_EQ(StoredText(t, "S-100", "MaeNombre"), "PEREZ JUAN CARLOS");
    EXPECT_EQ(Stored(t, "S-100", "MAEESCBNRO"), 77);
}

TEST(AgentWriter, UpdateOfAnUnknownAgentWritesNothing) {
    test::TestDatabase t;
    AgentRecord a = SampleAgent("S-404", 20123456786);
    // Updating a missing key reports NotFound and inserts nothing, so the table stays empty.
    EXPECT_EQ(PGRABAMAE(t.ctx(), 2, a), RecordOutcome::NotFound);
    db::Recordset rs(t.db(), "MAESTRO", "IMAESTRO");
    EXPECT_EQ(rs.recordCount(), 0);
}

TEST(AgentWriter, ReadOfAnUnknownAgentLeavesEveryValue) {
    test::TestDatabase t;
    AgentRecord given = SampleAgent("S-404", 20123456786);
    // read starts as a copy of given, so any field a failed read touched would differ.
    AgentRecord read = given;
    EXPECT_EQ(PGRABAMAE(t.ctx(), 3, read), RecordOutcome::NotFound);
    EXPECT_EQ(read.maeNombre, given.maeNombre);
    EXPECT_EQ(read.maeCuit, given.maeCuit);
    EXPECT_EQ(read.maeFecIni, given.maeFecIni);
    EXPECT_EQ(read.maeEscBNro, given.maeEscBNro);
}

TEST(AgentWriter, TrailingBlanksFindTheStoredAgent) {
    test::TestDatabase t;
    AgentRecord a = SampleAgent("S-100", 20123456786);
    ASSERT_EQ(PGRABAMAE(t.ctx(), 1, a), RecordOutcome::Done);
    AgentRecord read;
    // Three trailing blanks still find S-100: key matching ignores trailing spaces.
    read.maeAgente = "S-100   ";
    EXPECT_EQ(PGRABAMAE(t.ctx(), 3, read), RecordOutcome::Done);
    EXPECT_EQ(read.maeNombre, "PEREZ JUAN");
}

TEST(AgentWriter, UnknownModesChangeNothing) {
    test::TestDatabase t;
    // Modes 0 and 4 lie on either side of the handled modes 1–3.
    for (int mode : {0, 4}) {
        AgentRecord a = SampleAgent("S-100", 20123456786);
        EXPECT_EQ(PGRABAMAE(t.ctx(), mode, a), RecordOutcome::NoAction);
    }
    db::Recordset rs(t.db(), "MAESTRO", "IMAESTRO");
    EXPECT_EQ(rs.recordCount(), 0);
}

}  // namespace
}  // namespace tarvi::registries
