// The version row and the upgrade run at every open: a new file and a file of an older shape
// both end in the current schema, and a second run changes nothing.
#include "db/DataFile.h"
#include "db/DeedRecords.h"
#include "db/Pinicio.h"
#include "db/Recordset.h"
#include "db/Schema.h"
#include "common/Format.h"
#include "OlderShapes.h"
#include "support/DamagedPage.h"

#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

using namespace tarvi;
using db::Value;

namespace {

class StartUpgrade : public ::testing::Test {
protected:
    // A file of the shape it ships with, not yet upgraded.
    void SetUp() override {
        file = test::ShippedFile(path());
        ASSERT_TRUE(file);
    }
    std::string path() const { return dir.path().toStdString() + "/GX_DATA.MDB"; }
    Context context() { return Context{*file, dialogs, status, [] { return Date(2024, 5, 2); }}; }
    void start() {
        Context ctx = context();
        const UpgradeOutcome done = PINICIO(ctx);
        EXPECT_TRUE(done.ok()) << done.failedStep;
    }
    void exec(const std::string& sql) { ASSERT_TRUE(file->exec(sql)) << file->lastError() << '\n' << sql; }
    long long count(const std::string& sql) {
        std::vector<std::vector<Value>> rows;
        EXPECT_TRUE(file->query(sql, {}, rows)) << file->lastError();
        return rows.empty() ? -1 : std::get<std::int64_t>(rows[0][0]);
    }
    int columnsLike(const std::string& table, const std::string& prefix) {
        int n = 0;
        for (const auto& c : file->table(table)->columns)
            if (c.name.rfind(prefix, 0) == 0)
                ++n;
        return n;
    }
    std::string indexColumns(const std::string& table, const std::string& index) {
        const db::TableInfo* t = file->table(table);
        const db::IndexInfo* i = t ? t->index(index) : nullptr;
        if (!i)
            return "<none>";
        std::string out;
        for (size_t k = 0; k < i->columns.size(); ++k)
            out += (k ? "," : "") + ToUpper(t->columns[i->columns[k]].name) + (i->descending[k] ? " DESC" : "");
        return (i->unique ? "U:" : "") + out;
    }

    QTemporaryDir dir;
    std::unique_ptr<db::Database> file;
    ScriptedDialogs dialogs;
    NullStatus status;
};

}  // namespace

TEST_F(StartUpgrade, NewFileIsEncryptedAndReachesTheCurrentSchema) {
    std::ifstream raw(dir.path().toStdString() + "/GX_DATA.MDB", std::ios::binary);
    char head[16] = {};
    raw.read(head, sizeof head);
    EXPECT_NE(std::string(head, 15), "SQLite format 3");

    start();
    for (const char* t : {"SISTEMA", "MAESTRO", "LOCALIDAD", "PADRON", "FERIADO", "VENAGENTE", "OPERA", "DECLARA",
                          "PERCABE", "PERDETA", "PERPADRON", "PERPADRON1", "CONSTANCIA", "ARCHIVO"})
        EXPECT_TRUE(file->hasTable(t)) << t;
    EXPECT_EQ(columnsLike("OPERA", "OPERAALIC2"), 10);
    EXPECT_EQ(file->table("OPERA")->column("OperaInmue") >= 0, true);
    EXPECT_EQ(file->table("OPERA")->columns.size(), 42u);
    EXPECT_EQ(file->table("MAESTRO")->columns.size(), 30u);
    EXPECT_EQ(file->table("PERDETA")->columns.size(), 39u);
    EXPECT_EQ(file->table("PERCABE")->columns.size(), 27u);  // PCabBolImporte, the amount paid
    EXPECT_EQ(file->table("PERPADRON")->columns.size(), 11u);  // PPadDetNro, the owning line
    EXPECT_EQ(file->table("PERPADRON1")->columns.size(), 20u);
    EXPECT_EQ(indexColumns("OPERA", "IOPER1"), "OPERACONCEPTO");
    EXPECT_EQ(indexColumns("PERCABE", "IPERCABE"), "U:MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC");
    EXPECT_EQ(indexColumns("PERDETA", "IPERDETA"),
              "U:PDETNRO,MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC");
    EXPECT_EQ(indexColumns("PERDETA", "IPERDETA1"), "MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC");
    EXPECT_EQ(indexColumns("CONSTANCIA", "ICONSTANCIA1"),
              "MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC");
    EXPECT_EQ(indexColumns("PERCABE", "IPERCABUSU1"), "MAEAGENTE,PCABESPRO,PCABESANO,PCABESNRO DESC");
    EXPECT_EQ(indexColumns("PERCABE", "IPERCABUSU2"), "MAEAGENTE,PCABBOLETA DESC");
    EXPECT_EQ(indexColumns("PERPADRON1", "IPERPADRON11"),
              "U:PPADNRO,MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC,PPADLIN");

    SystemVersion v = ReadSystemVersion(*file);
    ASSERT_TRUE(v.found);
    EXPECT_EQ(v.number, 12);
    EXPECT_EQ(v.version, Money::fromRaw(11200));
    EXPECT_EQ(v.updated, Date(2024, 5, 2));
    EXPECT_EQ(v.description, "Aplicativo TARVI - Versión 1.12");
}

TEST_F(StartUpgrade, SecondStartLeavesOneVersionRowAndSaysNothing) {
    start();
    start();
    EXPECT_EQ(count("SELECT count(*) FROM SISTEMA"), 1);
    EXPECT_TRUE(dialogs.shown().empty());
}

// A start stopped after the parcel groups' table was made and before the parcels' one: the
// next start makes the second.
TEST_F(StartUpgrade, AStartStoppedBetweenTheParcelTablesIsCompletedByTheNext) {
    start();
    exec("DROP TABLE PERPADRON1");
    file->invalidateSchema();
    start();
    EXPECT_TRUE(file->hasTable("PERPADRON1"));
    EXPECT_EQ(indexColumns("PERPADRON1", "IPERPADRON11"),
              "U:PPADNRO,MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC,PPADLIN");
    EXPECT_EQ(indexColumns("PERPADRON1", "IPERPADRON12"), "MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC");
}

TEST_F(StartUpgrade, VersionIsTheHighestPositiveNumber) {
    exec("INSERT INTO SISTEMA VALUES (11, 11100, '2020-01-01', 'vieja')");
    exec("INSERT INTO SISTEMA VALUES (0, 99900, '2020-01-01', 'cero')");
    exec("INSERT INTO SISTEMA VALUES (-3, 99900, '2020-01-01', 'negativa')");
    EXPECT_EQ(ReadSystemVersion(*file).number, 11);
    start();
    EXPECT_EQ(ReadSystemVersion(*file).number, 12);
}

TEST_F(StartUpgrade, NomenclatorWithSomeYearsGainsOnlyTheMissingOnes) {
    for (int y = 2015; y <= 2019; ++y) {
        const std::string s = std::to_string(y);
        exec("ALTER TABLE OPERA ADD COLUMN OperaAlic" + s + " DOUBLE");
        exec("ALTER TABLE OPERA ADD COLUMN OperaMin" + s + " DOUBLE");
        exec("ALTER TABLE OPERA ADD COLUMN OperaFijo" + s + " DOUBLE");
        if (y == 2017)
            exec("ALTER TABLE OPERA ADD COLUMN OperaInmue DOUBLE");
    }
    file->invalidateSchema();
    const size_t before = file->table("OPERA")->columns.size();
    start();
    EXPECT_EQ(file->table("OPERA")->columns.size(), before + 15);
}

TEST_F(StartUpgrade, OldDeedsGetSequenceZeroAndRectificationsFitTheKey) {
    exec("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis) VALUES ('S-1', 'A', 7, 2023, 0)");
    start();
    EXPECT_EQ(count("SELECT count(*) FROM PERCABE WHERE PCabEsSec = 0"), 1);

    db::Recordset deeds(*file, "PERCABE", "IPERCABE", db::Recordset::Mode::ReadWrite);
    ASSERT_EQ(deeds.addNew(), db::WriteResult::Done);
    deeds.setText("MaeAgente", "S-1");
    deeds.setText("PCabEsPro", "A");
    deeds.setInt("PCabEsNro", 7);
    deeds.setInt("PCabEsAno", 2023);
    deeds.setInt("PCabEsSec", 1);
    EXPECT_EQ(deeds.update(), db::WriteResult::Done);
    ASSERT_TRUE(deeds.seek("=", {Value{std::string("S-1")}, Value{std::string("A")}, Value{std::int64_t{7}},
                                 Value{std::int64_t{2023}}, Value{std::int64_t{0}}, Value{std::int64_t{0}}}));
    EXPECT_EQ(deeds.integer("PCabEsSec"), 0);
}

// A file from before the amount paid was kept: each paid deed paid its total; a slip without a
// payment date paid nothing. A later start leaves the amounts as they are.
TEST_F(StartUpgrade, EachPaidDeedOfAnOlderFilePaidItsTotal) {
    const std::string insert =
        "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabTotalSel, PCabBoleta, "
        "PCabBolFPago) VALUES ('S-1', 'A', ";
    exec(insert + "1, 2023, 0, 15000000, 20, '2023-05-02')");   // 1 500.00, paid
    exec(insert + "2, 2023, 0, 7000000, 21, '0100-01-01')");    // a slip not paid
    exec(insert + "3, 2023, 0, 9000000, 22, NULL)");            // nor here
    exec(insert + "4, 2023, 1, 25000, 0, '2023-06-30')");       // a payment date without slip
    start();
    EXPECT_TRUE(dialogs.shown().empty());
    const auto paidAmounts = [&] {
        std::vector<Money> out;
        db::Recordset deeds(*file, "PERCABE", "IPERCABE");
        for (bool more = deeds.moveFirst(); more; more = deeds.moveNext())
            out.push_back(db::PercabeMap().read(deeds).pCabBolImporte);
        return out;
    };
    const std::vector<Money> expected = {Money::fromUnits(1500), Money{}, Money{}, Money::fromRaw(25000)};
    EXPECT_EQ(paidAmounts(), expected);

    exec("UPDATE PERCABE SET PCabTotalSel = 500015000000 WHERE PCabEsNro = 1");  // a line added since
    start();
    EXPECT_EQ(paidAmounts(), expected);
}

// Payments stored since by a workstation whose program does not keep the amount (NULL), or on
// a header with none recorded (0): each start keeps the paid deed's total as what it paid. An
// unpaid slip keeps no amount: its next print records one.
TEST_F(StartUpgrade, EachStartKeepsTheTotalOfAPaidDeedWithNoAmountPaid) {
    start();
    const std::string insert =
        "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabTotalSel, PCabBoleta, "
        "PCabBolFPago, PCabBolImporte) VALUES ('S-1', 'A', ";
    exec(insert + "1, 2023, 0, 15000000, 20, '2023-05-02', NULL)");  // 1 500.00, paid
    exec(insert + "2, 2023, 0, 7000000, 21, '2023-05-03', 0)");      // 700.00, paid
    exec(insert + "3, 2023, 0, 9000000, 22, '2023-05-04', 25000)");  // paid 2.50, recorded
    exec(insert + "4, 2023, 0, 9000000, 23, NULL, 0)");              // not paid
    exec(insert + "5, 2023, 0, 9000000, 24, '0100-01-01', NULL)");   // nor here
    start();
    EXPECT_TRUE(dialogs.shown().empty());
    std::vector<Money> paidAmounts;
    db::Recordset deeds(*file, "PERCABE", "IPERCABE");
    for (bool more = deeds.moveFirst(); more; more = deeds.moveNext())
        paidAmounts.push_back(db::PercabeMap().read(deeds).pCabBolImporte);
    EXPECT_EQ(paidAmounts, (std::vector<Money>{Money::fromUnits(1500), Money::fromUnits(700), Money::fromRaw(25000),
                                               Money{}, Money{}}));
}

TEST_F(StartUpgrade, AKeyThatCannotBeRebuiltKeepsTheOldIndex) {
    // An old file whose line index was not unique and holds a repeated key.
    exec("DROP INDEX IPERDETA");
    exec("CREATE INDEX IPERDETA ON PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis)");
    exec("INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis) VALUES (1,'S-1','A',1,2023,0)");
    exec("INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis) VALUES (1,'S-1','A',1,2023,0)");
    file->invalidateSchema();
    start();
    EXPECT_EQ(indexColumns("PERDETA", "IPERDETA"), "PDETNRO,MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS");
    EXPECT_EQ(count("SELECT count(*) FROM PERDETA"), 2);
    // The other steps still ran.
    EXPECT_TRUE(file->hasTable("PERPADRON1"));
}

TEST_F(StartUpgrade, OpeningTheDataFileUpgradesIt) {
    exec("INSERT INTO SISTEMA VALUES (11, 11100, '2020-01-01', 'vieja')");
    file.reset();
    auto r = db::OpenDataFile(dir.path().toStdString() + "/", db::DatabasePassword(), Date(2024, 6, 3));
    ASSERT_TRUE(r.db) << r.message;
    EXPECT_TRUE(r.db->hasTable("PERPADRON1"));
    const SystemVersion v = ReadSystemVersion(*r.db);
    EXPECT_EQ(v.number, 12);
    EXPECT_EQ(v.updated, Date(2024, 6, 3));
}

TEST(OpenDataFile, ANewFileIsEncryptedAndAlreadyUpgraded) {
    QTemporaryDir dir;
    auto r = db::OpenDataFile(dir.path().toStdString() + "/", db::DatabasePassword(), Date(2024, 6, 3));
    ASSERT_TRUE(r.db) << r.message;
    EXPECT_TRUE(r.created);
    EXPECT_TRUE(r.db->hasTable("PERPADRON1"));
    EXPECT_EQ(ReadSystemVersion(*r.db).number, 12);
    std::ifstream raw(dir.path().toStdString() + "/GX_DATA.MDB", std::ios::binary);
    char head[16] = {};
    raw.read(head, sizeof head);
    EXPECT_NE(std::string(head, 15), "SQLite format 3");
}

namespace {

// The shape of a file: every definition of its schema, and its version rows.
std::string ShapeOf(db::Database& file) {
    std::vector<std::vector<Value>> rows;
    EXPECT_TRUE(file.query("SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master ORDER BY name)", {}, rows))
        << file.lastError();
    std::string shape = rows.empty() ? "" : std::get<std::string>(rows[0][0]);
    rows.clear();
    EXPECT_TRUE(file.query("SELECT count(*) FROM SISTEMA", {}, rows)) << file.lastError();
    return shape + "|" + std::to_string(rows.empty() ? -1 : std::get<std::int64_t>(rows[0][0]));
}

}  // namespace

// While another workstation holds a write, the start's upgrade waits for it, saying so; when the
// other never lets go within the bound the run reports the step it could not run and leaves the
// file as it was; when the other lets go within the bound the upgrade completes.
TEST(StartUpgradeHeldUp, WaitsThenReportsTheStepAndChangesNothingOrCompletes) {
    struct Case {
        const char* name;
        std::function<void(db::Database&)> shape;
        const char* step;
    };
    const std::vector<Case> cases = {
        {"an older file", [](db::Database&) {}, "grabar la versión del sistema"},
        {"a file without the amount paid", test::WithoutThePaidAmount, "agregar PCabBolImporte a PERCABE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string path = dir.path().toStdString() + "/GX_DATA.MDB";
        auto file = test::ShippedFile(path);
        ASSERT_TRUE(file);
        c.shape(*file);
        const std::string before = ShapeOf(*file);
        auto other = db::Database::open(path, db::DatabasePassword()).db;
        ASSERT_TRUE(other);

        ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
        int notices = 0;
        file->setWaitNotice([&] { ++notices; });
        file->setBusyTimeout(200);
        const UpgradeOutcome refused = PINICIO(*file, Date(2024, 5, 2));
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(refused.failedStep, c.step);
        EXPECT_EQ(refused.fault, db::FileFault::Held);
        EXPECT_GE(notices, 1) << "it waited, saying so";
        EXPECT_EQ(file->busyTimeout(), 200);
        ASSERT_TRUE(other->exec("ROLLBACK"));
        EXPECT_EQ(ShapeOf(*file), before);
        const std::string text = UpgradeFailureText(path, refused);
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find("no se pudo " + std::string(c.step)), std::string::npos) << text;
        EXPECT_NE(text.find("inicie el aplicativo nuevamente"), std::string::npos) << text;

        ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
        notices = 0;
        file->setWaitNotice([&] {
            if (++notices == 1) {
                EXPECT_TRUE(other->exec("ROLLBACK"));
            }
        });
        file->setBusyTimeout(10000);
        const UpgradeOutcome done = PINICIO(*file, Date(2024, 5, 2));
        EXPECT_TRUE(done.ok()) << done.failedStep;
        EXPECT_GE(notices, 1);
        file->invalidateSchema();
        EXPECT_GE(file->table("PERCABE")->column("PCabBolImporte"), 0);
        EXPECT_EQ(ReadSystemVersion(*file).number, 12);
    }
}

namespace {

// Runs `action` as the connection starts its n-th write transaction of a run (1 = the first),
// before it asks for the lock: another workstation acts between a step's look at the file and
// its write.
class AtBegin {
public:
    AtBegin(db::Database& db, int n, std::function<void()> action, std::string sql = "BEGIN IMMEDIATE")
        : db_(db), n_(n), action_(std::move(action)), sql_(std::move(sql)) {
        sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_STMT, &AtBegin::traced, this);
    }
    ~AtBegin() { sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr); }
    AtBegin(const AtBegin&) = delete;
    AtBegin& operator=(const AtBegin&) = delete;

private:
    static int traced(unsigned, void* self, void* stmt, void*) {
        auto* me = static_cast<AtBegin*>(self);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (sql && sql == me->sql_ && ++me->seen_ == me->n_)
            me->action_();
        return 0;
    }
    db::Database& db_;
    int n_;
    int seen_ = 0;
    std::function<void()> action_;
    std::string sql_;
};

// Refuses, while it lives, every read of the description of `table` (as a page of the file's
// schema that cannot be read): the table seems not to be there.
class UnreadableDescription {
public:
    UnreadableDescription(db::Database& db, std::string table) : db_(db), table_(std::move(table)) {
        sqlite3_set_authorizer(db_.handle(), &UnreadableDescription::authorize, this);
    }
    ~UnreadableDescription() { sqlite3_set_authorizer(db_.handle(), nullptr, nullptr); }
    UnreadableDescription(const UnreadableDescription&) = delete;
    UnreadableDescription& operator=(const UnreadableDescription&) = delete;

private:
    static int authorize(void* self, int action, const char* pragma, const char* argument, const char*, const char*) {
        const auto* me = static_cast<UnreadableDescription*>(self);
        if (action != SQLITE_PRAGMA || !pragma || !argument || ToUpper(pragma) != "TABLE_INFO")
            return SQLITE_OK;
        std::string named = ToUpper(argument);
        std::erase(named, '"');
        return named == me->table_ ? SQLITE_DENY : SQLITE_OK;
    }
    db::Database& db_;
    std::string table_;  // in capitals
};

}  // namespace

// Two first starts of this build at once on a file of the shape before: each step looks again
// under the write lock, so the start that waited for the other's step finds it done and goes on.
TEST_F(StartUpgrade, AStepAnotherStartDidWhileThisOneWaitedIsNotDoneTwice) {
    test::WithoutThePaidAmount(*file);
    exec("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, PCabTotalSel, "
         "PCabBoleta, PCabBolFPago) VALUES ('S-1', 'A', 1, 2023, 0, 0, 15000000, 20, '2023-05-02')");
    auto other = db::Database::open(path(), db::DatabasePassword()).db;
    ASSERT_TRUE(other);
    UpgradeOutcome otherStart;
    {
        // This start has seen the column missing; the other adds it before this one has the lock.
        const AtBegin between(*file, 1, [&] { otherStart = PINICIO(*other, Date(2024, 5, 2)); });
        start();
    }
    EXPECT_TRUE(otherStart.ok()) << otherStart.failedStep;
    file->invalidateSchema();
    EXPECT_GE(file->table("PERCABE")->column("PCabBolImporte"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM PERCABE WHERE PCabBolImporte = 15000000"), 1);
}

// A step that cannot run ends the run: the steps after it may build on it, and none of them runs.
TEST_F(StartUpgrade, NoStepRunsAfterOneThatFailed) {
    exec("CREATE TABLE IOPER1 (x)");  // the name the nomenclator's index needs is taken
    file->invalidateSchema();
    const UpgradeOutcome refused = PINICIO(*file, Date(2024, 5, 2));
    EXPECT_EQ(refused.failedStep, "crear IOPER1");
    EXPECT_EQ(refused.fault, db::FileFault::Other);
    file->invalidateSchema();
    EXPECT_EQ(columnsLike("OPERA", "OPERAALIC2"), 0);
    EXPECT_FALSE(file->hasTable("PERPADRON"));
    EXPECT_LT(file->table("PERCABE")->column("PCabBolImporte"), 0);
}

// A description of the file that cannot be read looks like a table that is not there; the run
// does not take it for one (the steps on that table would be skipped unseen) and fails.
TEST_F(StartUpgrade, AFailedReadOfTheFilesDescriptionFailsTheRun) {
    UpgradeOutcome refused;
    {
        const UnreadableDescription unreadable(*file, "OPERA");
        refused = PINICIO(*file, Date(2024, 5, 2));
    }
    EXPECT_EQ(refused.failedStep, "leer la estructura del archivo de datos");
    EXPECT_FALSE(file->readFailed()) << "the program's own first failed read is still told";
    file->invalidateSchema();
    EXPECT_EQ(columnsLike("OPERA", "OPERAALIC2"), 0);
}

// Nor does a step after it run: a paid deed without its amount keeps none.
TEST_F(StartUpgrade, NoStepRunsAfterAFailedReadOfTheFilesDescription) {
    start();
    exec("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, PCabTotalSel, "
         "PCabBoleta, PCabBolFPago, PCabBolImporte) VALUES ('S-1', 'A', 1, 2023, 0, 0, 15000000, 20, '2023-05-02', "
         "NULL)");
    UpgradeOutcome refused;
    {
        const UnreadableDescription unreadable(*file, "OPERA");
        refused = PINICIO(*file, Date(2024, 5, 2));
    }
    EXPECT_EQ(refused.failedStep, "leer la estructura del archivo de datos");
    EXPECT_EQ(count("SELECT count(*) FROM PERCABE WHERE PCabBolImporte IS NULL"), 1);
}

// The description the scan of the amounts paid reads last is checked too: one it could not read
// would skip the scan unseen.
TEST_F(StartUpgrade, AFailedReadOfADescriptionAtTheLastStepFailsTheRun) {
    test::WithoutThePaidAmount(*file);
    UpgradeOutcome refused;
    {
        // Once the column of the amount paid is added, the deeds' description cannot be read.
        std::optional<UnreadableDescription> unreadable;
        const AtBegin added(*file, 1, [&] { unreadable.emplace(*file, "PERCABE"); }, "COMMIT");
        refused = PINICIO(*file, Date(2024, 5, 2));
        ASSERT_TRUE(unreadable) << "the column was added";
    }
    EXPECT_EQ(refused.failedStep, "leer la estructura del archivo de datos");
}

// Every wait of a run for another workstation comes out of one bound: a second step that finds
// the file held again gets only what the first left, and the start is refused then.
TEST_F(StartUpgrade, TheStepsShareOneBoundForTheirWaits) {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    auto other = db::Database::open(path(), db::DatabasePassword()).db;
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    const auto begun = Clock::now();
    auto heldFrom = begun;
    int phase = 1;  // 1 the first step waits, 2 it ran, 3 the second step waits, 4 the other let go
    file->setBusyTimeout(2000);
    file->setWaitNotice([&] {
        const auto held = Clock::now() - heldFrom;
        if ((phase == 1 && held >= milliseconds(1200)) || (phase == 3 && held >= milliseconds(1600))) {
            EXPECT_TRUE(other->exec("ROLLBACK"));
            ++phase;
        }
    });
    UpgradeOutcome run;
    {
        const AtBegin second(*file, 2, [&] {
            EXPECT_TRUE(other->exec("BEGIN IMMEDIATE"));
            heldFrom = Clock::now();
            phase = 3;
        });
        run = PINICIO(*file, Date(2024, 5, 2));
    }
    if (phase == 3) {
        EXPECT_TRUE(other->exec("ROLLBACK"));
    }
    EXPECT_FALSE(run.ok()) << "the second step waited past what the first left";
    EXPECT_EQ(run.fault, db::FileFault::Held);
    EXPECT_NE(run.failedStep, "grabar la versión del sistema");
    EXPECT_EQ(phase, 3) << "the other still held the file when the second step gave up";
    EXPECT_LT(Clock::now() - begun, milliseconds(2000 + 1000));
    EXPECT_EQ(file->busyTimeout(), 2000);
}

// Each refusal says its own reason: only a full disk speaks of room on the disk, a damaged file
// says how to put a backup back, one that cannot be written says so.
TEST(StartUpgradeRefused, SaysTheTrueReason) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<db::Database>(const std::string& path)> file;
        db::FileFault fault;
        std::vector<std::string> said;
    };
    const auto opened = [](const std::string& path) { return db::Database::open(path, db::DatabasePassword()).db; };
    const std::vector<Case> cases = {
        {"full disk",
         [&](const std::string& path) {
             auto file = opened(path);
             // The file may not grow by a page: as a disk with no room left.
             std::vector<std::vector<Value>> rows;
             EXPECT_TRUE(file->query("PRAGMA page_count", {}, rows));
             EXPECT_TRUE(file->exec("PRAGMA max_page_count = " + std::to_string(std::get<std::int64_t>(rows.at(0).at(0)))));
             return file;
         },
         db::FileFault::DiskFull,
         {"no queda lugar en el disco"}},
        {"cannot be written",
         [](const std::string& path) { return db::Database::openForReading(path, db::DatabasePassword()).db; },
         db::FileFault::NotWritable,
         {"no se puede escribir en el archivo o en la carpeta de datos"}},
        {"damaged",
         [&](const std::string& path) {
             {
                 auto file = opened(path);
                 test::WithoutThePaidAmount(*file);
                 EXPECT_TRUE(file->exec("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                                        "PCabEsSec) VALUES ('S-1', 'A', 1, 2023, 0, 0)"));
             }
             test::DamageTablePage(path, "PERCABE");
             return opened(path);
         },
         db::FileFault::Damaged,
         {"está dañado", "GX_DATABKP.MDB", "\"Salvar Datos del Sistema\"", "con el nombre GX_DATA.MDB"}},
        {"refused by the engine",
         [&](const std::string& path) {
             auto file = opened(path);
             EXPECT_TRUE(file->exec("CREATE TABLE IOPER1 (x)"));
             return file;
         },
         db::FileFault::Other,
         {"rechazó la operación"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string path = dir.path().toStdString() + "/GX_DATA.MDB";
        ASSERT_TRUE(test::ShippedFile(path));
        auto file = c.file(path);
        ASSERT_TRUE(file);
        const UpgradeOutcome refused = PINICIO(*file, Date(2024, 5, 2));
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.fault, c.fault);
        const std::string text = UpgradeFailureText(path, refused);
        for (const std::string& words : c.said)
            EXPECT_NE(text.find(words), std::string::npos) << text;
        EXPECT_EQ(text.find("lugar en el disco") != std::string::npos, c.fault == db::FileFault::DiskFull) << text;
        EXPECT_NE(text.find("inicie el aplicativo nuevamente"), std::string::npos) << text;
    }
}
