/*
 * Tests RowEditor, which reads one PEOPLE row, keeps it, and later updates or deletes that row
 * only if the stored values still match what it kept. A second connection plays the other
 * workstation: between the read and the write it changes rows, deletes them, or holds the write
 * lock. Each case then checks four things: the outcome, how long the write waited, the stored row
 * afterwards, and that no lock or transaction is left open.
 */
#include "DbFixture.h"

#include "db/RowEditor.h"

#include <chrono>

namespace tarvi::db::test {
namespace {

Value N(std::int64_t n) { return Value{n}; }
Value S(const char* s) { return Value{std::string(s)}; }

class RowEditorTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        makePeople();
        addPerson(10, "S-1", "DIEZ", 1);
        addPerson(20, "S-2", "VEINTE", 2);
        other_ = openSecond();
        ASSERT_TRUE(other_);
        // With no busy wait, any lock the editor leaves behind makes the other workstation's write
        // in expectFileFree fail at once instead of waiting.
        other_->setBusyTimeout(0);
    }
    RowEditor editor() { return RowEditor(db(), "PEOPLE", {"Nro", "Name", "Kind", "Born"}, 1); }
    // The stored row of `nro` as "Name/Kind/Born", or "<none>".
    std::string stored(int nro) {
        std::vector<std::vector<Value>> rows;
        EXPECT_TRUE(db().query("SELECT Name, Kind, Born FROM PEOPLE WHERE Nro = ?1", {N(nro)}, rows));
        if (rows.empty())
            return "<none>";
        // Reads Kind as an integer and Name and Born as text. A Born never given reads back as
        // "0100-01-01".
        return std::get<std::string>(rows[0][0]) + "/" + std::to_string(std::get<std::int64_t>(rows[0][1])) + "/" +
               std::get<std::string>(rows[0][2]);
    }
    // Nothing of the write stays open: the other workstation can write at once.
    void expectFileFree() {
        EXPECT_EQ(db().transactionDepth(), 0);
        // This write succeeds only if the editor committed or rolled back everything it started,
        // because other_ does not wait.
        EXPECT_TRUE(other_->exec("UPDATE PEOPLE SET Note = 'LIBRE' WHERE Nro = 10")) << other_->lastError();
    }
    std::unique_ptr<Database> other_;
};

TEST_F(RowEditorTest, ReadKeepsTheRowAsStored) {
    RowEditor ed = editor();
    ASSERT_EQ(ed.read({N(20)}).outcome, EditOutcome::Done);
    EXPECT_EQ(ed.old(), (std::vector<Value>{N(20), S("VEINTE"), N(2), S("0100-01-01")}));
    EXPECT_EQ(ed.type(3), FieldType::Date);
    // A missing key leaves the editor with no row, so the update below reports NotFound rather
    // than inserting row 99.
    EditResult missing = ed.read({N(99)});
    EXPECT_EQ(missing.outcome, EditOutcome::NotFound);
    EXPECT_FALSE(ed.hasRow());
    EXPECT_EQ(ed.update({N(99), S("X"), N(0), S("")}).outcome, EditOutcome::NotFound);
    EXPECT_EQ(stored(99), "<none>");
}

// What the other workstation does between the read and the write, and what the write meets.
TEST_F(RowEditorTest, WriteAfterTheOtherWorkstation) {
    enum class Op { Update, Remove };
    enum class Held {
        No,
        AMoment,     // the other workstation's write ends while the write waits
        Throughout,  // past the write's wait
    };
    struct Case {
        const char* what;
        const char* otherSql;  // run by the other workstation after the read ("" for nothing)
        Held held;             // the other workstation keeps the file's write lock during the write
        Op op;
        EditOutcome expected;
        const char* storedAfter;
    };
    const Case cases[] = {
        {"clean update", "", Held::No, Op::Update, EditOutcome::Done, "NUEVO/5/2026-03-31"},
        {"clean delete", "", Held::No, Op::Remove, EditOutcome::Done, "<none>"},
        {"update of a changed row", "UPDATE PEOPLE SET Name = 'DE OTRO' WHERE Nro = 20", Held::No, Op::Update,
         EditOutcome::Changed, "DE OTRO/2/0100-01-01"},
        {"delete of a changed row", "UPDATE PEOPLE SET Kind = 9 WHERE Nro = 20", Held::No, Op::Remove,
         EditOutcome::Changed, "VEINTE/9/0100-01-01"},
        {"only trailing blanks added", "UPDATE PEOPLE SET Name = 'VEINTE   ' WHERE Nro = 20", Held::No, Op::Update,
         EditOutcome::Done, "NUEVO/5/2026-03-31"},
        {"a field not edited changed", "UPDATE PEOPLE SET Note = 'OTRA' WHERE Nro = 20", Held::No, Op::Update,
         EditOutcome::Done, "NUEVO/5/2026-03-31"},
        {"update of a row deleted meanwhile", "DELETE FROM PEOPLE WHERE Nro = 20", Held::No, Op::Update,
         EditOutcome::NotFound, "<none>"},
        {"delete of a row deleted meanwhile", "DELETE FROM PEOPLE WHERE Nro = 20", Held::No, Op::Remove,
         EditOutcome::NotFound, "<none>"},
        {"update while the file is held a moment", "", Held::AMoment, Op::Update, EditOutcome::Done,
         "NUEVO/5/2026-03-31"},
        {"delete while the file is held a moment", "", Held::AMoment, Op::Remove, EditOutcome::Done, "<none>"},
        {"update while the file is held past the wait", "", Held::Throughout, Op::Update, EditOutcome::Locked,
         "VEINTE/2/0100-01-01"},
        {"delete while the file is held past the wait", "", Held::Throughout, Op::Remove, EditOutcome::Locked,
         "VEINTE/2/0100-01-01"},
    };
    // 300 ms is the window the write keeps retrying a held file. It must be long enough for five
    // wait notices in the AMoment case, and it is below the 1000 ms bound checked later.
    db().setBusyTimeout(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds row 20 so each case starts from the same stored values, whatever the previous
        // case wrote or deleted.
        exec("DELETE FROM PEOPLE WHERE Nro = 20");
        addPerson(20, "S-2", "VEINTE", 2);
        RowEditor ed = editor();
        ASSERT_EQ(ed.read({N(20)}).outcome, EditOutcome::Done);
        if (*c.otherSql) {
            ASSERT_TRUE(other_->exec(c.otherSql)) << other_->lastError();
        }
        int notices = 0;
        db().setWaitNotice([&] {
            // On the fifth wait notice, the AMoment case releases the other workstation's lock, so
            // the waiting write then goes through with Done. In the Throughout case the lock
            // outlasts the 300 ms wait and the write ends Locked.
            if (++notices == 5 && c.held == Held::AMoment)
                other_->rollback();
        });
        if (c.held != Held::No) {
            ASSERT_TRUE(other_->begin());
        }

        const auto t0 = std::chrono::steady_clock::now();
        const EditResult r = c.op == Op::Update ? ed.update({N(20), S("NUEVO"), N(5), S("2026-03-31")}) : ed.remove();
        const auto waited = std::chrono::steady_clock::now() - t0;
        EXPECT_EQ(r.outcome, c.expected) << r.error;
        // An outcome other than Done must always carry an error text, and Done must never carry
        // one.
        EXPECT_EQ(r.done(), r.error.empty());
        EXPECT_EQ(notices > 0, c.held != Held::No) << "the write waits while the other workstation writes";
        // Unheld writes must finish well inside the 300 ms wait. Held ones may use it all but must
        // give up before 1000 ms.
        EXPECT_LT(waited, std::chrono::milliseconds(c.held == Held::No ? 250 : 1000));
        if (c.held == Held::Throughout)
            other_->rollback();
        EXPECT_EQ(stored(20), c.storedAfter);
        expectFileFree();
    }
}

TEST_F(RowEditorTest, AnUpdateKeepsItsValuesForTheNextWrite) {
    RowEditor ed = editor();
    ASSERT_EQ(ed.read({N(10)}).outcome, EditOutcome::Done);
    EXPECT_EQ(ed.update({N(10), S("UNO"), N(1), S("")}).outcome, EditOutcome::Done);
    // After a successful update, the written values become what the next update compares against.
    // Without that, this second update would see "UNO" and report Changed.
    EXPECT_EQ(ed.update({N(10), S("DOS"), N(1), S("")}).outcome, EditOutcome::Done);
    EXPECT_EQ(stored(10), "DOS/1/0100-01-01");
    // The key is not rewritten by an update.
    EXPECT_EQ(ed.update({N(11), S("TRES"), N(1), S("")}).outcome, EditOutcome::Done);
    EXPECT_EQ(stored(10), "TRES/1/0100-01-01");
    EXPECT_EQ(stored(11), "<none>");
}

TEST_F(RowEditorTest, RememberedRowIsComparedLikeARead) {
    RowEditor ed = editor();
    // The remembered row is compared as a read is: trailing blanks are ignored, and the empty
    // Value matches the stored default date. So this update finds no change.
    ed.remember({N(10), S("DIEZ  "), N(1), Value{}});  // as a form shows it: blanks, no date
    EXPECT_EQ(ed.update({N(10), S("OTRO"), N(1), S("")}).outcome, EditOutcome::Done);
    ed.remember({N(20), S("VIEJO"), N(2), Value{}});
    const EditResult r = ed.remove();
    // Remembered "VIEJO" differs from the stored "VEINTE", so the delete is refused and row 20
    // stays.
    EXPECT_EQ(r.outcome, EditOutcome::Changed);
    EXPECT_EQ(r.errorNumber(), kErrChangedByOther);
    EXPECT_EQ(r.error, "PEOPLE fue modificada.");
    EXPECT_EQ(stored(10), "OTRO/1/0100-01-01");
    EXPECT_EQ(stored(20), "VEINTE/2/0100-01-01");
}

TEST_F(RowEditorTest, Insert) {
    struct Case {
        const char* what;
        int nro;
        bool otherHoldsLock;
        EditOutcome expected;
        int errorNumber;
        const char* storedAfter;
    };
    const Case cases[] = {
        {"new key", 30, false, EditOutcome::Done, 0, "TREINTA/3/2026-01-15"},
        {"key taken", 20, false, EditOutcome::Duplicate, kErrDuplicateKey, "VEINTE/2/0100-01-01"},
        {"file held past the busy wait", 40, true, EditOutcome::Locked, kErrLocked, "<none>"},
    };
    // A short busy wait keeps the held-lock case quick. The other workstation holds the lock
    // through the whole insert, so it ends Locked.
    db().setBusyTimeout(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowEditor ed = editor();
        if (c.otherHoldsLock) {
            ASSERT_TRUE(other_->begin());
        }
        const EditResult r = ed.insert({N(c.nro), S("TREINTA"), N(3), S("2026-01-15")});
        if (c.otherHoldsLock)
            other_->rollback();
        EXPECT_EQ(r.outcome, c.expected) << r.error;
        EXPECT_EQ(r.errorNumber(), c.errorNumber);
        // A successful insert leaves the editor holding the new row, ready for a later update or
        // remove. A failed one leaves it with none.
        EXPECT_EQ(ed.hasRow(), r.done());
        EXPECT_EQ(stored(c.nro), c.storedAfter);
        expectFileFree();
    }
}

}  // namespace
}  // namespace tarvi::db::test
