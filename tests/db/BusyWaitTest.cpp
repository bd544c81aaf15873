// How a connection waits for the file another workstation holds: long enough for its import to
// end, saying so between the tries and once at the end, within its bound, and never entering the
// engine again from inside the wait.
#include "DbFixture.h"

#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace tarvi::db::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

Value N(std::int64_t n) { return Value{n}; }

class BusyWait : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        makePeople();
        addPerson(10, "S-1", "DIEZ", 1);
        other_ = openSecond();
        ASSERT_TRUE(other_);
        other_->setBusyTimeout(0);
        db().setWaitNotice([this] {
            ++notices_;
            if (onNotice_)
                onNotice_();
        });
        db().setWaitOver([this] { ++overs_; });
    }
    // The other workstation lets go of the file at the `n`th notice.
    void releaseAtNotice(int n, const char* how = "ROLLBACK") {
        onNotice_ = [this, n, how] {
            if (notices_ == n) {
                EXPECT_TRUE(other_->exec(how)) << other_->lastError();
            }
        };
    }
    std::unique_ptr<Database> other_;
    int notices_ = 0;
    int overs_ = 0;
    std::function<void()> onNotice_;
};

TEST_F(BusyWait, AStatementWaitsAMinuteUnlessTold) {
    EXPECT_EQ(db().busyTimeout(), kBusyWaitMs);
    EXPECT_GE(kBusyWaitMs, 60000);
}

// A write and a read that meet the file held: they wait, the notice runs between the tries, and
// once the other workstation lets go they go through; the end of the wait is said once.
TEST_F(BusyWait, WritesAndReadsWaitOutTheOtherWorkstationSayingSo) {
    struct Case {
        const char* what;
        const char* otherHolds;  // how the other workstation holds the file
        bool write;
    };
    const Case cases[] = {
        {"a write meets another's write", "BEGIN IMMEDIATE", true},
        {"a read meets another's write that took the whole file", "BEGIN EXCLUSIVE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notices_ = overs_ = 0;
        ASSERT_TRUE(other_->exec(c.otherHolds)) << other_->lastError();
        releaseAtNotice(20);
        if (c.write) {
            Transaction tx(db());
            ASSERT_TRUE(tx.ok()) << db().lastError();
            EXPECT_EQ(overs_, 1) << "the wait is over once the lock is had, before the write goes on";
            ASSERT_TRUE(db().exec("UPDATE PEOPLE SET Name = 'ESPERO' WHERE Nro = 10"));
            EXPECT_TRUE(tx.commit());
        } else {
            Recordset rs(db(), "PEOPLE");
            EXPECT_TRUE(rs.seek("=", {N(10)}));
            EXPECT_FALSE(rs.readFailed()) << rs.lastError();
        }
        EXPECT_GE(notices_, 20);
        EXPECT_EQ(overs_, 1);
    }
}

// The bound is kept by the clock, whatever the notice takes between the tries (painting the
// windows takes its time); the wait that gives up is over too, and says so once.
TEST_F(BusyWait, AWaitThatRunsOutIsBoundedByTheClock) {
    ASSERT_TRUE(other_->exec("BEGIN IMMEDIATE"));
    db().setBusyTimeout(600);
    onNotice_ = [] { std::this_thread::sleep_for(milliseconds(80)); };
    const auto t0 = Clock::now();
    Transaction tx(db());
    const auto waited = Clock::now() - t0;
    EXPECT_FALSE(tx.ok());
    EXPECT_EQ(tx.beginFailure(), WriteResult::Locked);
    EXPECT_GE(waited, milliseconds(550));
    EXPECT_LT(waited, milliseconds(1100));
    EXPECT_EQ(overs_, 1);
    EXPECT_TRUE(other_->exec("ROLLBACK"));
}

// Events run by the notice may ask the same connection for a statement: each way into the
// engine refuses it as busy (the engine is waiting inside this connection), and the wait goes on
// to its end; outside the wait the same statement runs.
TEST_F(BusyWait, AStatementAskedForInsideTheWaitIsRefusedAsBusy) {
    const std::string read = "SELECT count(*) FROM PEOPLE WHERE Kind >= 0";
    struct Case {
        const char* what;
        std::function<int(sqlite3_stmt* preparedBefore)> ask;  // the engine's answer
        int outside;                                           // its answer outside the wait
    };
    const std::vector<Case> cases = {
        {"prepared there",
         [&](sqlite3_stmt*) {
             sqlite3_stmt* stmt = nullptr;
             const int rc = db().prepare(read + " AND Nro > 0", &stmt);
             sqlite3_finalize(stmt);
             return rc;
         },
         SQLITE_OK},
        {"prepared before and stepped there",
         [&](sqlite3_stmt* before) {
             const int rc = db().step(before);
             sqlite3_reset(before);
             return rc;
         },
         SQLITE_ROW},
        {"run whole there", [&](sqlite3_stmt*) { return db().exec(read) ? SQLITE_OK : db().lastErrorCode(); }, SQLITE_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notices_ = 0;
        sqlite3_stmt* before = nullptr;
        ASSERT_EQ(db().prepare(read, &before), SQLITE_OK);
        ASSERT_TRUE(other_->exec("BEGIN IMMEDIATE"));
        int nested = -1;
        onNotice_ = [&] {
            if (notices_ == 3)
                nested = c.ask(before);
            if (notices_ == 10) {
                EXPECT_TRUE(other_->exec("ROLLBACK"));
            }
        };
        {
            Transaction tx(db());
            EXPECT_TRUE(tx.ok()) << db().lastError();
            EXPECT_TRUE(IsBusyCode(nested)) << nested;
            ASSERT_TRUE(db().exec("UPDATE PEOPLE SET Kind = 2 WHERE Nro = 10"));
            EXPECT_TRUE(tx.commit());
        }
        onNotice_ = nullptr;
        EXPECT_EQ(c.ask(before), c.outside) << "outside the wait it runs";
        sqlite3_finalize(before);
    }
}

// A connection's own waits by its clock (the backup's copy) say so the same way.
TEST_F(BusyWait, AWaitByTheCallersClockSaysSoLikeTheEnginesWaits) {
    db().waitingForFile();
    db().waitingForFile();
    EXPECT_EQ(notices_, 2);
    EXPECT_EQ(overs_, 0);
    db().waitForFileOver();
    db().waitForFileOver();
    EXPECT_EQ(overs_, 1);
}

}  // namespace
}  // namespace tarvi::db::test
