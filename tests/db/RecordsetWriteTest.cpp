/*
 * Tests the writing side of Recordset on the fixture's PEOPLE table: adding, editing, deleting and
 * emptying rows, what each refusal returns, waiting for and holding the file's write lock against
 * a second connection, walks that must go on correctly while rows are written under them, and
 * nesting Transaction guards. SetUp stores Nro 10 to 60, odd n under agent S-1 and even n under
 * S-2, with Kind n % 3. Writes made outside a guard are checked to leave the transaction depth at
 * 0, and numbers() rereads every Nro to see what was kept.
 */
#include "DbFixture.h"

#include <sqlcipher/sqlite3.h>
#include <chrono>

namespace tarvi::db::test {
namespace {

Value N(std::int64_t n) { return Value{n}; }

class RecordsetWrite : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        makePeople();
        // This gives 10 S-1 Kind 1, 20 S-2 Kind 2, 30 S-1 Kind 0, 40 S-2 Kind 1, 50 S-1 Kind 2, 60
        // S-2 Kind 0.
        for (int n = 1; n <= 6; ++n)
            addPerson(n * 10, n % 2 ? "S-1" : "S-2", "P" + std::to_string(n), n % 3);
    }
    // Reads through the default key index, so the list is in ascending Nro.
    std::vector<int> numbers() {
        std::vector<int> out;
        Recordset rs(db(), "PEOPLE");
        for (bool ok = rs.moveFirst(); ok; ok = rs.moveNext())
            out.push_back(static_cast<int>(rs.integer("Nro")));
        return out;
    }
    // Uses the engine's typeof, giving the storage class of one field in the row with that Nro, or
    // "" when no such row exists.
    std::string typeOf(const std::string& field, int nro) {
        std::vector<std::vector<Value>> rows;
        EXPECT_TRUE(db().query("SELECT typeof(" + field + ") FROM PEOPLE WHERE Nro = ?1", {N(nro)}, rows));
        return rows.empty() ? "" : std::get<std::string>(rows[0][0]);
    }
};

// A new row begins with an empty of each field's type rather than Null: untouched Agent is stored
// as text, Kind as integer, Rate as real, Note is not Null, and Born holds the empty date.
TEST_F(RecordsetWrite, InsertStartsFromTypedEmptiesAndBecomesCurrent) {
    Recordset rs(db(), "PEOPLE", {}, Recordset::Mode::ReadWrite);
    ASSERT_EQ(rs.addNew(), WriteResult::Done);
    rs.setInt("nro", 5);
    rs.setInt("Cuit", 20);                     // whole units into a Currency field
    rs.setMoney("Rate", Money::fromRaw(15));    // money into a Double field
    rs.setText("Name", "NOMBRE LARGO QUE PASA EL ANCHO DEL CAMPO DE CUARENTA  ");
    ASSERT_EQ(rs.update(), WriteResult::Done) << rs.lastError();
    // With no guard open, update commits its own work, and the new row is current afterwards.
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(rs.integer("Nro"), 5);
    EXPECT_EQ(rs.text("Name"), "NOMBRE LARGO QUE PASA EL ANCHO DEL CAMPO DE CUARENTA  ");  // stored as given

    EXPECT_EQ(typeOf("Agent", 5), "text");
    EXPECT_EQ(typeOf("Kind", 5), "integer");
    EXPECT_EQ(typeOf("Rate", 5), "real");
    Recordset check(db(), "PEOPLE");
    ASSERT_TRUE(check.seek("=", {N(5)}));
    EXPECT_FALSE(check.isNull("Note"));
    EXPECT_EQ(check.date("Born"), EmptyDate);
    // The empty date is stored as the text 0100-01-01, which date() reads as EmptyDate.
    EXPECT_EQ(check.text("Born"), "0100-01-01");
    EXPECT_EQ(check.money("Cuit"), Money::fromUnits(20));
    EXPECT_EQ(check.money("Rate"), Money::fromRaw(15));
}

// Nro 30 already exists.
TEST_F(RecordsetWrite, DuplicateKeyIsReportedAndLeavesNothingOpen) {
    Recordset rs(db(), "PEOPLE", {}, Recordset::Mode::ReadWrite);
    ASSERT_EQ(rs.addNew(), WriteResult::Done);
    rs.setInt("Nro", 30);
    EXPECT_EQ(rs.update(), WriteResult::Duplicate);
    // The refused insert is dropped, not left pending, so the next addNew starts clean and 31 goes
    // in.
    EXPECT_FALSE(rs.editing());
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(ErrorNumber(WriteResult::Duplicate), 3022);
    ASSERT_EQ(rs.addNew(), WriteResult::Done);
    rs.setInt("Nro", 31);
    EXPECT_EQ(rs.update(), WriteResult::Done);
    EXPECT_EQ(numbers(), (std::vector<int>{10, 20, 30, 31, 40, 50, 60}));
}

TEST_F(RecordsetWrite, ReadOnlyAndNoCurrentRecordAreRefused) {
    Recordset ro(db(), "PEOPLE");
    ASSERT_TRUE(ro.moveFirst());
    // A read-only recordset refuses every write with Failed, even on a current row.
    EXPECT_EQ(ro.edit(), WriteResult::Failed);
    EXPECT_EQ(ro.addNew(), WriteResult::Failed);
    EXPECT_EQ(ro.remove(), WriteResult::Failed);
    Recordset rw(db(), "PEOPLE", {}, Recordset::Mode::ReadWrite);
    EXPECT_FALSE(rw.seek("=", {N(99)}));
    // With no current row the refusal is NoCurrentRecord instead.
    EXPECT_EQ(rw.edit(), WriteResult::NoCurrentRecord);
    EXPECT_EQ(rw.remove(), WriteResult::NoCurrentRecord);
    EXPECT_EQ(ErrorNumber(WriteResult::NoCurrentRecord), 3021);
}

// Emptying a table in one statement: undone with the transaction it ran in, refused on a
// read-only recordset, and the recordset keeps no row of it.
TEST_F(RecordsetWrite, RemoveAllEmptiesTheTableInsideTheTransaction) {
    Recordset ro(db(), "PEOPLE");
    EXPECT_EQ(ro.removeAll(), WriteResult::Failed);
    Recordset rw(db(), "PEOPLE", {}, Recordset::Mode::ReadWrite);
    ASSERT_TRUE(rw.moveFirst());
    {
        // The guard is never committed, so leaving the block rolls the deletion back.
        Transaction tx(db());
        ASSERT_EQ(rw.removeAll(), WriteResult::Done);
        EXPECT_TRUE(rw.eof());
        EXPECT_EQ(rw.recordCount(), 0);
    }
    EXPECT_EQ(numbers(), (std::vector<int>{10, 20, 30, 40, 50, 60}));
    // Outside a guard the deletion is committed at once.
    ASSERT_EQ(rw.removeAll(), WriteResult::Done);
    EXPECT_FALSE(rw.moveNext());
    EXPECT_TRUE(numbers().empty());
}

TEST_F(RecordsetWrite, EditReadsTheRowAgainUnderTheLock) {
    Recordset rs(db(), "PEOPLE", {}, Recordset::Mode::ReadWrite);
    ASSERT_TRUE(rs.seek("=", {N(20)}));
    // Lets go of the shared lock the seek's read held, so the second connection can write the row.
    db().releaseReadLocks();
    auto other = openSecond();
    ASSERT_TRUE(other->exec("UPDATE PEOPLE SET Name = 'CAMBIADO' WHERE Nro = 20"));
    // edit locks the row and reads it again, getting the other connection's change instead of the
    // value the seek read.
    ASSERT_EQ(rs.edit(), WriteResult::Done);
    EXPECT_EQ(rs.text("Name"), "CAMBIADO");
    rs.setInt("Kind", 7);
    ASSERT_EQ(rs.update(), WriteResult::Done);
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(rs.integer("Kind"), 7);
    EXPECT_EQ(rs.text("Name"), "CAMBIADO");
}

TEST_F(RecordsetWrite, LockedByAnotherWorkstation) {
    auto other = openSecond();
    ASSERT_TRUE(other->begin());  // holds the write lock of the file
    Recordset rs(db(), "PEOPLE", {}, Recordset::Mode::ReadWrite);
    ASSERT_TRUE(rs.seek("=", {N(20)}));

    const auto t0 = std::chrono::steady_clock::now();
    // FailNow tries the lock once: Locked within half a second, no transaction left open, and the
    // stored busy timeout left at its default.
    EXPECT_EQ(rs.edit(Recordset::LockWait::FailNow), WriteResult::Locked);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(db().busyTimeout(), kBusyWaitMs);

    int notices = 0;
    db().setWaitNotice([&] { ++notices; });
    db().setBusyTimeout(1000);
    const auto t1 = std::chrono::steady_clock::now();
    // LockForEdit waits out the whole 1000 ms busy timeout, calling the wait notice again and
    // again, before giving up with Locked.
    EXPECT_EQ(LockForEdit(rs), WriteResult::Locked);
    const auto waited = std::chrono::steady_clock::now() - t1;
    EXPECT_GT(notices, 5);
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(3));
    EXPECT_FALSE(rs.editing());

    other->rollback();
    notices = 0;
    // Once the file is free the lock is had at the first try.
    EXPECT_EQ(LockForEdit(rs), WriteResult::Done);
    EXPECT_EQ(notices, 0) << "a free file is had without a wait";
    EXPECT_TRUE(rs.editing());
    // While edited, the other workstation cannot write.
    other->setBusyTimeout(0);
    // With a timeout of 0 the other connection's begin fails at once while this edit holds the
    // lock; cancelUpdate lets it go.
    EXPECT_FALSE(other->begin());
    rs.cancelUpdate();
    EXPECT_TRUE(other->begin());
    other->rollback();
}

TEST_F(RecordsetWrite, WaitingForTheLockLetsTheOtherWorkstationCommit) {
    exec("CREATE TABLE OTHER (Nro INTEGER)");
    exec("CREATE UNIQUE INDEX IOTHER ON OTHER (Nro)");
    exec("INSERT INTO OTHER VALUES (1)");
    auto other = openSecond();
    other->setBusyTimeout(0);
    // The second connection holds an uncommitted insert of 99 and, with a timeout of 0, waits for
    // nothing.
    ASSERT_TRUE(other->begin());
    ASSERT_TRUE(other->exec("INSERT INTO PEOPLE (Nro) VALUES (99)"));

    Recordset walk(db(), "PEOPLE");  // a walk half done: its pending read holds a shared lock
    ASSERT_TRUE(walk.moveFirst());
    ASSERT_TRUE(walk.moveNext());
    Recordset rs(db(), "OTHER", {}, Recordset::Mode::ReadWrite);
    ASSERT_TRUE(rs.moveFirst());
    bool committed = false;
    // Each wait notice retries the commit until it succeeds; the || stops any commit after that.
    // The test needs that commit to get through during the wait, despite the walk's pending read.
    db().setWaitNotice([&] { committed = committed || other->commit(); });
    db().setBusyTimeout(4000);
    EXPECT_EQ(LockForEdit(rs), WriteResult::Done);
    EXPECT_TRUE(committed) << "the lock was had after a wait";
    rs.cancelUpdate();
    // The walk keeps its place at 20 and, going on, also meets the row 99 the other connection
    // committed.
    EXPECT_EQ(walk.integer("Nro"), 20);
    std::vector<int> rest;
    while (walk.moveNext())
        rest.push_back(static_cast<int>(walk.integer("Nro")));
    EXPECT_EQ(rest, (std::vector<int>{30, 40, 50, 60, 99}));
}

TEST_F(RecordsetWrite, DeletingDuringAWalkGoesOnWithTheNextRow) {
    exec("CREATE TABLE OTHER (Nro INTEGER)");
    exec("CREATE UNIQUE INDEX IOTHER ON OTHER (Nro)");
    exec("INSERT INTO OTHER VALUES (1), (2)");
    Recordset rs(db(), "PEOPLE", {}, Recordset::Mode::ReadWrite);
    Recordset reader(db(), "OTHER");  // a pending read must not hold the deletes back
    std::vector<int> seen;
    for (bool ok = rs.moveFirst(); ok; ok = rs.moveNext()) {
        seen.push_back(static_cast<int>(rs.integer("Nro")));
        // Rows 20, 40 and 60 are deleted: 20 after LockForEdit has opened an edit, the others
        // without, each just after a fresh read on OTHER is left pending.
        if (rs.integer("Nro") % 20 == 0) {
            if (rs.integer("Nro") == 20) {
                ASSERT_EQ(LockForEdit(rs), WriteResult::Done);  // locked first, or not
            }
            ASSERT_TRUE(reader.moveFirst());
            ASSERT_EQ(rs.remove(), WriteResult::Done);
            // Even after deleting 60, the last row, eof stays false; the following moveNext is
            // what ends the walk.
            EXPECT_FALSE(rs.eof());
            // Each delete is committed at once, whether or not LockForEdit came first.
            EXPECT_EQ(db().transactionDepth(), 0);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 40, 50, 60}));
    auto other = openSecond();
    std::vector<std::vector<Value>> rows;
    ASSERT_TRUE(other->query("SELECT group_concat(Nro, ',') FROM (SELECT Nro FROM PEOPLE ORDER BY Nro)", {}, rows));
    // A second connection reads the file, so the deletes must be committed, not only seen by this
    // one.
    EXPECT_EQ(std::get<std::string>(rows[0][0]), "10,30,50");  // on disk for the others
}

TEST_F(RecordsetWrite, ChangingKeysDuringAWalkNeitherRevisitsNorSkips) {
    Recordset rs(db(), "PEOPLE", {}, Recordset::Mode::ReadWrite);
    std::vector<int> seen;
    for (bool ok = rs.moveFirst(); ok; ok = rs.moveNext()) {
        const auto nro = rs.integer("Nro");
        seen.push_back(static_cast<int>(nro));
        ASSERT_EQ(rs.edit(), WriteResult::Done);
        // 20, 40 and 60 move past every remaining Nro (1020, 1040, 1060) while 10, 30 and 50 move
        // behind the walk (5, 25, 45); each first-seen row must still be visited exactly once.
        rs.setInt("Nro", nro % 20 == 0 ? nro + 1000 : nro - 5);  // ahead of the walk, or behind it
        ASSERT_EQ(rs.update(), WriteResult::Done);
        EXPECT_EQ(rs.integer("Nro"), nro % 20 == 0 ? nro + 1000 : nro - 5);
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(numbers(), (std::vector<int>{5, 25, 45, 1020, 1040, 1060}));
}

TEST_F(RecordsetWrite, RowsAddedAheadOfAWalkAreSeen) {
    Recordset walk(db(), "PEOPLE", "IPEOPLE2");
    Recordset add(db(), "PEOPLE", {}, Recordset::Mode::ReadWrite);
    const std::vector<Value> agent{Value{"S-1"}};
    std::vector<int> seen;
    // A separate recordset adds the rows while this one walks IPEOPLE2.
    for (bool ok = walk.seek("=", agent); ok && walk.keyMatches(agent); ok = walk.moveNext()) {
        const auto nro = walk.integer("Nro");
        seen.push_back(static_cast<int>(nro));
        if (nro == 10) {
            for (int n : {7, 11, 55}) {  // behind, ahead, ahead in (Agent, Kind desc, Nro) order
                ASSERT_EQ(add.addNew(), WriteResult::Done);
                add.setText("Agent", "S-1");
                add.setInt("Nro", n);
                add.setInt("Kind", 1);
                ASSERT_EQ(add.update(), WriteResult::Done);
            }
        }
    }
    // S-1 rows: Kind 2 (50), Kind 1 (10 then added 11, 55; 7 sorts before 10), Kind 0 (30).
    EXPECT_EQ(seen, (std::vector<int>{50, 10, 11, 55, 30}));
}

TEST_F(RecordsetWrite, InsertInsideAWalkKeepsTheWalkWhereItWas) {
    Recordset rs(db(), "PEOPLE", {}, Recordset::Mode::ReadWrite);
    std::vector<int> seen;
    for (bool ok = rs.moveFirst(); ok; ok = rs.moveNext()) {
        const auto nro = rs.integer("Nro");
        seen.push_back(static_cast<int>(nro));
        if (nro == 20) {
            ASSERT_EQ(rs.addNew(), WriteResult::Done);
            rs.setInt("Nro", 45);
            ASSERT_EQ(rs.update(), WriteResult::Done);
            EXPECT_EQ(rs.integer("Nro"), 45);  // the new row is current
        }
    }
    // The walk went on from 20, not from 45 where update left the current row, and met 45 in its
    // place between 40 and 50.
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 40, 45, 50, 60}));
}

TEST_F(RecordsetWrite, WritesToAnotherTableLeaveAWalkAlone) {
    exec("CREATE TABLE COPY (Nro INTEGER, Name TEXT(40) COLLATE RTRIM)");
    exec("CREATE UNIQUE INDEX ICOPY ON COPY (Nro)");
    Recordset walk(db(), "PEOPLE");
    Recordset copy(db(), "COPY", {}, Recordset::Mode::ReadWrite);
    // All copies go in under one guard while the PEOPLE walk stays open.
    Transaction tx(db());
    int rows = 0;
    for (bool ok = walk.moveFirst(); ok; ok = walk.moveNext(), ++rows) {
        ASSERT_EQ(copy.addNew(), WriteResult::Done);
        copy.setInt("Nro", walk.integer("Nro"));
        copy.setText("Name", walk.text("Name"));
        ASSERT_EQ(copy.update(), WriteResult::Done);
    }
    ASSERT_TRUE(tx.commit());
    EXPECT_EQ(rows, 6);
    std::vector<std::vector<Value>> out;
    ASSERT_TRUE(db().query("SELECT group_concat(Name, ',') FROM (SELECT Name FROM COPY ORDER BY Nro)", {}, out));
    EXPECT_EQ(std::get<std::string>(out[0][0]), "P1,P2,P3,P4,P5,P6");
}

TEST_F(RecordsetWrite, WalksOverFieldsAddedLaterThatHoldNull) {
    // A field added by an upgrade holds Null in the older rows; it sorts before every value
    // (and last where the index runs downwards).
    exec("ALTER TABLE PEOPLE ADD COLUMN Seq DOUBLE");
    // Nro / 20 is integer division: 30 gives 1, 40 and 50 give 2, 60 gives 3, while 10 and 20 keep
    // Null.
    exec("UPDATE PEOPLE SET Seq = Nro / 20 WHERE Nro >= 30");
    exec("CREATE INDEX IPEOPLE3 ON PEOPLE (Seq, Nro)");
    exec("CREATE INDEX IPEOPLE4 ON PEOPLE (Seq DESC, Nro)");
    struct Case {
        const char* index;
        std::vector<int> order;
    } cases[] = {{"IPEOPLE3", {10, 20, 30, 40, 50, 60}}, {"IPEOPLE4", {60, 40, 50, 30, 10, 20}}};
    // Ascending, the Null rows 10 and 20 come first; with Seq DESC the order is 60, then 40 and
    // 50, then 30, and the Null rows last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Recordset rs(db(), "PEOPLE", c.index, Recordset::Mode::ReadWrite);
        std::vector<int> seen;
        for (bool ok = rs.moveFirst(); ok; ok = rs.moveNext()) {
            seen.push_back(static_cast<int>(rs.integer("Nro")));
            ASSERT_EQ(rs.edit(), WriteResult::Done);  // each write makes the walk find its place again
            rs.setInt("Kind", 9);
            ASSERT_EQ(rs.update(), WriteResult::Done);
        }
        EXPECT_EQ(seen, c.order);
        std::vector<int> back;
        // The backward walk, gathered at the front, must give the same order as the forward one.
        for (bool ok = rs.moveLast(); ok; ok = rs.movePrevious())
            back.insert(back.begin(), static_cast<int>(rs.integer("Nro")));
        EXPECT_EQ(back, c.order);
    }
}

TEST_F(RecordsetWrite, NestedGuardsDeferToTheOutermost) {
    {
        // The outer guard opens the transaction; the inner one only nests in it.
        Transaction outer(db());
        ASSERT_TRUE(outer.ok());
        {
            Transaction inner(db());
            ASSERT_TRUE(inner.ok());
            Recordset rs(db(), "PEOPLE", {}, Recordset::Mode::ReadWrite);
            ASSERT_EQ(rs.addNew(), WriteResult::Done);
            rs.setInt("Nro", 1);
            ASSERT_EQ(rs.update(), WriteResult::Done);
            ASSERT_TRUE(rs.seek("=", {N(60)}));
            ASSERT_EQ(LockForEdit(rs), WriteResult::Done);
            rs.setText("Name", "X");
            ASSERT_EQ(rs.update(), WriteResult::Done);
            ASSERT_TRUE(rs.seek("=", {N(50)}));
            ASSERT_EQ(rs.remove(), WriteResult::Done);
            // The inner commit leaves the work pending under the outer guard, which is why the
            // depth is still 1.
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_EQ(db().transactionDepth(), 1);
    }  // the outer guard rolls everything back
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(numbers(), (std::vector<int>{10, 20, 30, 40, 50, 60}));
    Recordset rs(db(), "PEOPLE");
    ASSERT_TRUE(rs.seek("=", {N(60)}));
    EXPECT_EQ(rs.text("Name"), "P6");

    {
        Transaction outer(db());
        Transaction inner(db());
        exec("DELETE FROM PEOPLE WHERE Nro = 10");
        // After the inner rollback, the delete of 10 is gone from the result while the delete of
        // 20 made afterwards stays, and outer.commit reports success.
        inner.rollback();
        exec("DELETE FROM PEOPLE WHERE Nro = 20");
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(numbers(), (std::vector<int>{10, 30, 40, 50, 60}));
}

TEST_F(RecordsetWrite, ABusyFileMakesTheGuardFail) {
    auto other = openSecond();
    ASSERT_TRUE(other->begin());
    db().setBusyTimeout(50);
    // With the file held by the other connection and a 50 ms wait, the guard cannot begin: ok and
    // commit are both false.
    Transaction tx(db());
    EXPECT_FALSE(tx.ok());
    EXPECT_FALSE(tx.commit());
    Recordset rs(db(), "PEOPLE", {}, Recordset::Mode::ReadWrite);
    ASSERT_EQ(rs.addNew(), WriteResult::Done);
    rs.setInt("Nro", 1);
    // update reports the lock and leaves no transaction open.
    EXPECT_EQ(rs.update(), WriteResult::Locked);
    EXPECT_EQ(db().transactionDepth(), 0);
    other->rollback();
}

}  // namespace
}  // namespace tarvi::db::test

namespace tarvi::db::test {
namespace {

// "Locked" tells a person to wait for another workstation: say it only when that is so.
TEST_F(RecordsetWrite, FailedBeginIsLockedOnlyWhenTheFileIsBusy) {
    auto other = openSecond();
    ASSERT_TRUE(other->begin());
    // No wait at all, so the begin fails at once.
    db().setBusyTimeout(0);
    {
        Transaction tx(db());
        EXPECT_FALSE(tx.ok());
        EXPECT_EQ(tx.beginFailure(), WriteResult::Locked);
    }
    other->rollback();
    // A transaction the engine already has open (not through this layer): BEGIN fails for
    // another reason than another workstation.
    ASSERT_EQ(sqlite3_exec(db().handle(), "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        // beginFailure tells the two causes apart: Failed here, Locked above.
        Transaction tx(db());
        EXPECT_FALSE(tx.ok());
        EXPECT_EQ(tx.beginFailure(), WriteResult::Failed);
    }
    // Ends the engine's own transaction so the fixture's connection is left without one.
    sqlite3_exec(db().handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace tarvi::db::test
