// A misspelt name is an error in every build: the write fails naming it, nothing is written,
// and the handler hears of every unknown table, index or field.
#include "db/Recordset.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace tarvi::db {
namespace {

class UnknownNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = SetUnknownNameHandler([this](const std::string& what) { heard_.push_back(what); });
    }
    void TearDown() override { SetUnknownNameHandler(std::move(previous_)); }

    test::TestDatabase t_;
    std::vector<std::string> heard_;
    UnknownNameHandler previous_;
};

TEST_F(UnknownNameTest, AWriteThroughAMisspeltFieldFailsAndWritesNothing) {
    {
        Recordset rs(t_.db(), "MAESTRO", "IMAESTRO", Recordset::Mode::ReadWrite);
        ASSERT_EQ(rs.addNew(), WriteResult::Done);
        rs.setText("MaeAgente", "S-1");
        rs.setText("MaeCalel", "SAN MARTIN");
        EXPECT_EQ(rs.update(), WriteResult::Failed);
        EXPECT_NE(rs.lastError().find("MaeCalel"), std::string::npos) << rs.lastError();
        EXPECT_FALSE(rs.editing());
    }
    Recordset rs(t_.db(), "MAESTRO", "IMAESTRO");
    EXPECT_FALSE(rs.seek("=", {Value{std::string("S-1")}}));
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_NE(heard_[0].find("MaeCalel"), std::string::npos);
}

TEST_F(UnknownNameTest, ReadsOfUnknownFieldsTablesAndIndexesAreHeard) {
    t_.exec("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (1, 1, 'A', '')");
    Recordset rs(t_.db(), "LOCALIDAD", "ILOCALIDAD");
    ASSERT_TRUE(rs.moveFirst());
    EXPECT_EQ(rs.text("LocDesc"), "");
    Recordset noTable(t_.db(), "LOCALIDADES", "ILOCALIDADES");
    EXPECT_FALSE(noTable.isOpen());
    Recordset noIndex(t_.db(), "LOCALIDAD", "ILOC9");
    EXPECT_FALSE(noIndex.isOpen());
    ASSERT_EQ(heard_.size(), 3u);
    EXPECT_NE(heard_[0].find("LocDesc"), std::string::npos);
    EXPECT_NE(heard_[1].find("LOCALIDADES"), std::string::npos);
    EXPECT_NE(heard_[2].find("ILOC9"), std::string::npos);
}

// A recordset opened on some fields reads those and its index's; reading another one is heard
// like an unknown name and reads as empty, even where the row holds a value.
TEST_F(UnknownNameTest, AFieldARecordsetDoesNotReadIsHeard) {
    t_.exec("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (1, 1, 'ALFA', '5000'), "
            "(2, 1, 'BETA', '5001')");
    Recordset rs(t_.db(), "LOCALIDAD", "ILOCALIDAD", std::vector<std::string_view>{"LocDes"});
    ASSERT_TRUE(rs.seek("=", {Value{std::int64_t{2}}}));
    EXPECT_EQ(rs.text("LocDes"), "BETA");
    EXPECT_EQ(rs.integer("LocCod"), 2);  // the index's field
    EXPECT_TRUE(heard_.empty());
    EXPECT_EQ(rs.text("LocPos"), "");
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_NE(heard_[0].find("LocPos"), std::string::npos);
    EXPECT_EQ(rs.addNew(), WriteResult::Failed);  // read-only
}

}  // namespace
}  // namespace tarvi::db
