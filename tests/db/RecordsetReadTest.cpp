/*
 * Exercises reading through Recordset on the fixture's PEOPLE table: seeks by each operator on the
 * unique key and on composite indexes, walks in both directions, reading stored values as other
 * types, Nulls and absent rows, schema changes under a kept map, missing names, and a file locked
 * by a second connection. SetUp seeds six people whose agent "S-1" appears with and without
 * trailing blanks, so every S-1 seek must treat them as one key. The walk helper collects Nro from
 * wherever a seek or move left the recordset, which is how most cases compare a landing place and
 * the order after it.
 */
#include "DbFixture.h"

#include "db/RecordMap.h"

#include <algorithm>
#include <iterator>

namespace tarvi::db::test {
namespace {

class RecordsetRead : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        makePeople();
        // Agent "S-1  " is stored with trailing blanks; it is the same key as "S-1".
        addPerson(1, "S-1", "ANA", 1);
        addPerson(2, "S-1  ", "BETO", 3);
        addPerson(3, "S-2", "CARLA", 2);
        addPerson(4, "S-1", "DORA", 3);
        addPerson(5, "S-10", "EVA", 1);
        addPerson(6, "S-1", "FEDE", 2);
    }
    void walksFollowTheIndex(const std::string& index, const std::string& orderBy);
    // Numbers from the current row to the end, or while the key matches.
    static std::vector<int> walk(Recordset& rs, const std::vector<Value>* key = nullptr) {
        std::vector<int> out;
        // Starting from !eof makes a failed seek yield an empty list; with a key, the walk ends at
        // the first row whose key no longer matches, even when later rows exist.
        for (bool ok = !rs.eof(); ok && (!key || rs.keyMatches(*key)); ok = rs.moveNext())
            out.push_back(static_cast<int>(rs.integer("Nro")));
        return out;
    }
};

// In IPEOPLE2 (Agent, Kind descending, Nro) the rows run 2 and 4 (S-1, Kind 3), 6 (Kind 2), 1
// (Kind 1), then 5 (S-10) and 3 (S-2).
TEST_F(RecordsetRead, SeeksOnTheIndexOrderWithDescendingFieldsAndBlankInsensitiveTexts) {
    Recordset rs(db(), "people", "ipeople2");
    ASSERT_TRUE(rs.isOpen());
    struct Case {
        const char* op;
        std::vector<Value> key;
        bool stopAtKey;
        std::vector<int> rows;
    } cases[] = {
        {"=", {Value{"S-1   "}}, true, {2, 4, 6, 1}},          // Kind descending, then Nro
        {"=", {Value{"S-1"}, Value{std::int64_t{2}}}, true, {6}},
        {"=", {Value{"S-1"}, Value{std::int64_t{3}}, Value{std::int64_t{4}}}, true, {4}},
        {">=", {Value{"S-1"}, Value{std::int64_t{2}}}, false, {6, 1, 5, 3}},  // "at least" runs downwards in Kind
        {">=", {Value{"S-1"}, Value{std::int64_t{9}}}, false, {2, 4, 6, 1, 5, 3}},
        {">=", {Value{"S-15"}}, false, {3}},
        {"=", {Value{"S-3"}}, true, {}},
        {">=", {Value{"S-3"}}, false, {}},
        {"=", {Value{"S-1"}, Value{std::int64_t{0}}}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.key.size()));
        // Every case seeks the same recordset again, so a seek must not depend on where the
        // previous one left it.
        const bool found = rs.seek(c.op, c.key);
        EXPECT_EQ(found, !c.rows.empty());
        EXPECT_EQ(rs.noMatch(), c.rows.empty());
        // ">=" cases walk to the index's end: >= ("S-1", 2) lands on 6 because Kind runs
        // downwards, then 1 and the later agents follow; >= "S-15" lands on 3, S-2 being the first
        // text above it.
        EXPECT_EQ(walk(rs, c.stopAtKey ? &c.key : nullptr), c.rows);
    }
}

// Cases trace Nro 1 to 6: "<" 4 lands on 3, ">" 4 on 5, while ">=" 7 and "<" 1 fall off the ends.
TEST_F(RecordsetRead, SeekOperatorsOnAUniqueKey) {
    Recordset rs(db(), "PEOPLE");  // the key index IPEOPLE by default
    ASSERT_TRUE(rs.isOpen());
    struct Case {
        const char* op;
        std::int64_t nro;
        int expect;  // 0: no match
    } cases[] = {{"=", 4, 4}, {"=", 9, 0}, {">=", 0, 1}, {">=", 7, 0}, {">", 4, 5}, {"<=", 4, 4}, {"<", 4, 3}, {"<", 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(rs.seek(c.op, {Value{c.nro}}), c.expect != 0) << c.op << c.nro;
        // With no current row Nro reads 0, which is the expected value of the no-match cases.
        EXPECT_EQ(rs.integer("Nro"), c.expect) << c.op << c.nro;
    }
    // Seeks, found or not, leave the row count at six.
    EXPECT_EQ(rs.recordCount(), 6);
}

TEST_F(RecordsetRead, MovesBothWays) {
    Recordset rs(db(), "PEOPLE", "IPEOPLE2");
    ASSERT_TRUE(rs.moveFirst());
    EXPECT_EQ(walk(rs), (std::vector<int>{2, 4, 6, 1, 5, 3}));
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.moveNext());
    ASSERT_TRUE(rs.moveLast());
    EXPECT_EQ(rs.integer("nro"), 3);
    ASSERT_TRUE(rs.movePrevious());
    EXPECT_EQ(rs.integer("Nro"), 5);
    ASSERT_TRUE(rs.movePrevious());
    EXPECT_EQ(rs.integer("Nro"), 1);
    ASSERT_TRUE(rs.moveNext());
    EXPECT_EQ(rs.integer("Nro"), 5);
    ASSERT_TRUE(rs.moveFirst());
    // Moving before the first row fails and sets eof, as moving past the last does.
    EXPECT_FALSE(rs.movePrevious());
    EXPECT_TRUE(rs.eof());
}

TEST_F(RecordsetRead, NullAndMissingValuesReadAsEmpty) {
    exec("INSERT INTO PEOPLE (Nro) VALUES (7)");
    Recordset rs(db(), "PEOPLE");
    ASSERT_TRUE(rs.seek("=", {Value{std::int64_t{7}}}));
    EXPECT_TRUE(rs.isNull("Name"));
    EXPECT_EQ(rs.text("Name"), "");
    EXPECT_EQ(rs.integer("Kind"), 0);
    EXPECT_EQ(rs.money("Cuit"), Money{});
    EXPECT_EQ(rs.real("Rate"), 0.0);
    EXPECT_EQ(rs.date("Born"), EmptyDate);

    // A failed seek leaves none of the previous row's values: Nro reads 0 rather than 7.
    EXPECT_FALSE(rs.seek("=", {Value{std::int64_t{70}}}));
    EXPECT_EQ(rs.text("Name"), "");
    EXPECT_EQ(rs.integer("Nro"), 0);
    EXPECT_EQ(rs.date("Born"), EmptyDate);
}

TEST_F(RecordsetRead, ConvertsStoredFormsToTheAskedType) {
    exec("INSERT INTO PEOPLE (Nro, Name, Kind, Cuit, Rate, Born) "
         "VALUES (8, 'X', 2, 205, 1.23456, '2024-02-29')");
    exec("INSERT INTO PEOPLE (Nro, Rate, Cuit) VALUES (9, 2.5, -15000)");
    Recordset rs(db(), "PEOPLE");
    ASSERT_TRUE(rs.seek("=", {Value{std::int64_t{8}}}));
    // Cuit 205 is 0.0205 units; Rate 1.23456 is 12345.6 ten-thousandths and rounds to 12346;
    // Kind's integer 2 is taken as whole units.
    EXPECT_EQ(rs.money("Cuit").raw(), 205);                 // ten-thousandths as stored
    EXPECT_EQ(rs.money("Rate").raw(), 12346);               // a Double rounds to ten-thousandths
    EXPECT_EQ(rs.money("Kind"), Money::fromUnits(2));
    EXPECT_EQ(rs.date("Born"), Date(2024, 2, 29));
    EXPECT_EQ(rs.text("NAME"), "X");
    ASSERT_TRUE(rs.seek("=", {Value{std::int64_t{9}}}));
    EXPECT_EQ(rs.integer("Rate"), 3);                       // rounds half away from zero
    EXPECT_EQ(rs.integer("Cuit"), -2);                      // whole units of -1.5
    EXPECT_DOUBLE_EQ(rs.real("Cuit"), -1.5);
}

// A walk runs from its seek through the rest of the index in the index's order, across the
// ranges of the key it was sought by (descending fields, fields after the texts compared as
// one row value, and Nulls included), both ways.
TEST_F(RecordsetRead, WalksFromAnySeekFollowTheIndexOrderToItsEnds) {
    // Null Agents and Kinds are added so seeks and walks cross Null ranges; in an ascending field
    // Null sorts before every value.
    exec("INSERT INTO PEOPLE (Nro, Agent, Kind) VALUES (7, 'S-1', NULL), (8, NULL, 2), (9, 'S-2', NULL), "
         "(10, 'S-1', 2), (11, NULL, NULL), (12, 'S-1', 2)");
    // The same fields with Kind ascending, so a middle field is covered in both directions.
    exec("CREATE INDEX IPEOPLE3 ON PEOPLE (Agent, Kind, Nro)");
    for (const auto& [index, order_by] : {std::pair{"IPEOPLE2", "Agent, Kind DESC, Nro"},
                                          std::pair{"IPEOPLE3", "Agent, Kind, Nro"}})
        walksFollowTheIndex(index, order_by);
    // Where seeks land when the fields after the text are compared together.
    Recordset rs(db(), "PEOPLE", "IPEOPLE3");
    // In IPEOPLE3 the S-1 rows run 7 (Kind Null), 1, then 6, 10, 12 (Kind 2), then 2, 4 (Kind 3),
    // followed by S-10's 5. Since (Kind, Nro) is compared as one pair, >= (2, 7) passes 6 to land
    // on 10, >= (2, 13) passes the Kind 2 rows to 2, and >= (3, 5) runs past S-1 into 5.
    const Value s1{"S-1"};
    struct Case {
        const char* op;
        std::int64_t kind, nro;
        int lands;  // 0: no match
    } cases[] = {{">=", 2, 7, 10}, {"=", 2, 6, 6}, {">", 2, 10, 12}, {">=", 2, 13, 2}, {"=", 2, 13, 0}, {">=", 3, 5, 5}};
    for (const auto& c : cases) {
        const bool found = rs.seek(c.op, {s1, Value{c.kind}, Value{c.nro}});
        EXPECT_EQ(found, c.lands != 0) << c.op << c.kind << c.nro;
        if (found) {
            EXPECT_EQ(rs.integer("Nro"), c.lands) << c.op << c.kind << c.nro;
        }
    }
}

// The reference order comes from the engine reading the same index with its ORDER BY, with rowid
// settling any ties; each landing of each seek must be followed forwards by the rest of that order
// and backwards by everything before it, reversed.
void RecordsetRead::walksFollowTheIndex(const std::string& index, const std::string& orderBy) {
    SCOPED_TRACE(index);
    std::vector<std::vector<Value>> ordered;
    ASSERT_TRUE(db().query("SELECT Nro FROM PEOPLE INDEXED BY " + index + " ORDER BY " + orderBy + ", rowid", {},
                           ordered));
    std::vector<int> order;
    for (const auto& row : ordered)
        order.push_back(static_cast<int>(std::get<std::int64_t>(row[0])));
    Recordset rs(db(), "PEOPLE", index);
    // Keys include a lone Null, a Null after a text, a text below every agent (S-0) and a Kind
    // above those of S-2.
    const std::vector<std::vector<Value>> keys = {
        {Value{"S-1"}}, {Value{"S-1"}, Value{std::int64_t{2}}}, {Value{"S-1"}, Value{std::int64_t{2}}, Value{std::int64_t{6}}},
        {Value{}}, {Value{"S-1"}, Value{}}, {Value{"S-0"}}, {Value{"S-2"}, Value{std::int64_t{5}}}};
    for (const char* op : {"=", ">=", ">", "<=", "<"})
        for (const auto& key : keys) {
            SCOPED_TRACE(std::string(op) + " " + std::to_string(key.size()));
            // Only the landing place is compared with the reference here; whether a key ought to
            // be found is left to the other tests.
            if (!rs.seek(op, key))
                continue;
            const auto at = std::find(order.begin(), order.end(), static_cast<int>(rs.integer("Nro")));
            ASSERT_NE(at, order.end());
            std::vector<int> forward;
            for (bool ok = true; ok; ok = rs.moveNext())
                forward.push_back(static_cast<int>(rs.integer("Nro")));
            EXPECT_EQ(forward, std::vector<int>(at, order.end()));
            // The forward walk left the recordset at the end, so the seek is repeated before
            // walking back.
            ASSERT_TRUE(rs.seek(op, key));
            std::vector<int> backward;
            for (bool ok = true; ok; ok = rs.movePrevious())
                backward.push_back(static_cast<int>(rs.integer("Nro")));
            // Reversing from at + 1 yields the landing row first, then each earlier row down to
            // the index's first.
            EXPECT_EQ(backward, std::vector<int>(std::make_reverse_iterator(at + 1), order.rend()));
        }
}

struct Person {
    int nro = 0;
    std::string name;
};

// After the schema changed, seeks and record maps find the new index and columns, not the
// statements and column places kept for the old ones.
TEST_F(RecordsetRead, SeeksAndMapsFollowAChangedSchema) {
    // Being static, this one map serves all three walks below, across each change of the table.
    static const RecordMap<Person> map("PEOPLE", "IPEOPLE", {{"Nro", &Person::nro, 0}, {"Name", &Person::name}});
    const std::vector<Value> agent{Value{"S-1"}};
    auto walk = [&] {
        Recordset rs(db(), "PEOPLE", "IPEOPLE2");
        std::vector<std::string> names;
        for (bool ok = rs.seek("=", agent); ok && rs.keyMatches(agent); ok = rs.moveNext())
            names.push_back(map.read(rs).name);
        return names;
    };
    EXPECT_EQ(walk(), (std::vector<std::string>{"BETO", "DORA", "FEDE", "ANA"}));  // Kind descending

    exec("DROP INDEX IPEOPLE2");
    // Without Kind the S-1 rows fall back to Nro order: 1, 2, 4, 6.
    exec("CREATE INDEX IPEOPLE2 ON PEOPLE (Agent, Nro)");
    EXPECT_EQ(walk(), (std::vector<std::string>{"ANA", "BETO", "DORA", "FEDE"}));

    // The same table built again with its columns in another order.
    exec("CREATE TABLE PEOPLE_OLD AS SELECT * FROM PEOPLE");
    exec("DROP TABLE PEOPLE");
    // Name now comes first and Nro last, and the new index runs Nro downwards: 6, 4, 2, 1.
    exec("CREATE TABLE PEOPLE (Name TEXT(40) COLLATE RTRIM, Agent TEXT(10) COLLATE RTRIM, Nro INTEGER)");
    exec("INSERT INTO PEOPLE (Name, Agent, Nro) SELECT Name, Agent, Nro FROM PEOPLE_OLD");
    exec("CREATE INDEX IPEOPLE2 ON PEOPLE (Agent, Nro DESC)");
    EXPECT_EQ(walk(), (std::vector<std::string>{"FEDE", "DORA", "BETO", "ANA"}));
}

TEST_F(RecordsetRead, MissingTableOrIndexIsNotOpen) {
    std::vector<std::string> heard;
    // The test's handler collects the names; the previous one is put back before the count is
    // checked.
    UnknownNameHandler previous = SetUnknownNameHandler([&](const std::string& what) { heard.push_back(what); });
    Recordset noTable(db(), "NOPE");
    EXPECT_FALSE(noTable.isOpen());
    EXPECT_FALSE(noTable.moveFirst());
    Recordset noIndex(db(), "PEOPLE", "IPEOPLE9");
    EXPECT_FALSE(noIndex.isOpen());
    EXPECT_FALSE(noIndex.seek("=", {Value{std::int64_t{1}}}));
    EXPECT_EQ(noIndex.addNew(), WriteResult::Failed);
    SetUnknownNameHandler(std::move(previous));
    // Two reports, one per missing name at open; the failed moveFirst, seek and addNew on the
    // unopened recordsets add none.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(RecordsetRead, EmptyTableIsNoError) {
    exec("DELETE FROM PEOPLE");
    Recordset rs(db(), "PEOPLE");
    EXPECT_FALSE(rs.moveFirst());
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.moveLast());
    EXPECT_EQ(rs.recordCount(), 0);
}

}  // namespace
}  // namespace tarvi::db::test

namespace tarvi::db::test {
namespace {

// Another workstation holds the file past the busy wait: the read says so, never "no such
// table" or "no such row", and the program hears of it once.
TEST_F(RecordsetRead, ReadsUnderAnotherWorkstationsLockFailAsBusy) {
    std::vector<std::pair<bool, std::string>> reports;
    db().setReadFailureReport([&](bool busy, const std::string& why) { reports.emplace_back(busy, why); });
    db().invalidateSchema();  // the next open reads the table's description from the file
    db().setBusyTimeout(50);
    auto other = openSecond();
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));

    // With the schema invalidated, the open itself must read the file, so it is the open that
    // meets the lock and fails.
    Recordset unopened(db(), "PEOPLE", "IPEOPLE");
    EXPECT_FALSE(unopened.isOpen());
    EXPECT_TRUE(unopened.readFailed());
    EXPECT_EQ(unopened.readFailure(), WriteResult::Locked);
    // The message must not claim the table is missing.
    EXPECT_EQ(unopened.lastError().find("No existe"), std::string::npos) << unopened.lastError();

    ASSERT_TRUE(other->exec("ROLLBACK"));
    Recordset rs(db(), "PEOPLE", "IPEOPLE");
    ASSERT_TRUE(rs.isOpen());
    // The lock is taken again after a successful open, so this time the seek is what fails.
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(rs.seek("=", {Value{std::int64_t{3}}}));
    EXPECT_TRUE(rs.readFailed());
    EXPECT_EQ(rs.readFailure(), WriteResult::Locked);
    ASSERT_EQ(reports.size(), 1u);  // once until the program has shown it
    EXPECT_TRUE(reports[0].first);

    ASSERT_TRUE(other->exec("ROLLBACK"));
    // clearReadFailure marks the failure as shown; the next seek then succeeds and, failing
    // nowhere, reports nothing new.
    db().clearReadFailure();
    EXPECT_TRUE(rs.seek("=", {Value{std::int64_t{3}}}));
    EXPECT_FALSE(rs.readFailed());
    EXPECT_EQ(rs.text("Name"), "CARLA");
    EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
}  // namespace tarvi::db::test
