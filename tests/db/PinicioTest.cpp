// The version row and the upgrade run at every open: a new file and a file of an older shape
// both end in the current schema, and a second run changes nothing.
#include "db/DataFile.h"
#include "db/DeedRecords.h"
#include "db/Pinicio.h"
#include "db/Recordset.h"
#include "db/Schema.h"
#include "common/Format.h"

#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace tarvi;
using db::Value;

namespace {

class StartUpgrade : public ::testing::Test {
protected:
    // A file of the shape it ships with, not yet upgraded.
    void SetUp() override {
        auto r = db::Database::open(path(), db::DatabasePassword(), true);
        ASSERT_TRUE(r.db) << r.message;
        ASSERT_TRUE(db::CreateShippedSchema(*r.db)) << r.db->lastError();
        file = std::move(r.db);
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

// An upgraded file that still lacks the amount paid (the step of the newest build).
void WithoutThePaidAmount(db::Database& file) {
    ASSERT_TRUE(PINICIO(file, Date(2024, 5, 2)).ok());
    std::vector<std::vector<Value>> rows;
    ASSERT_TRUE(file.query("SELECT sql FROM sqlite_master WHERE name = 'PERCABE'", {}, rows));
    std::string table = std::get<std::string>(rows.at(0).at(0));
    const std::string column = ", PCabBolImporte CURRENCY";
    const auto at = table.find(column);
    ASSERT_NE(at, std::string::npos) << table;
    table.erase(at, column.size());
    rows.clear();
    ASSERT_TRUE(file.query("SELECT sql FROM sqlite_master WHERE tbl_name = 'PERCABE' AND type = 'index' AND sql IS NOT NULL",
                           {}, rows));
    ASSERT_TRUE(file.exec("DROP TABLE PERCABE"));
    ASSERT_TRUE(file.exec(table)) << file.lastError();
    for (const auto& index : rows)
        ASSERT_TRUE(file.exec(std::get<std::string>(index[0]))) << file.lastError();
    file.invalidateSchema();
    ASSERT_FALSE(file.table("PERCABE")->column("PCabBolImporte") >= 0);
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
        {"a file without the amount paid", WithoutThePaidAmount, "agregar PCabBolImporte a PERCABE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string path = dir.path().toStdString() + "/GX_DATA.MDB";
        auto file = db::Database::open(path, db::DatabasePassword(), true).db;
        ASSERT_TRUE(file);
        ASSERT_TRUE(db::CreateShippedSchema(*file));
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
        EXPECT_TRUE(refused.busy);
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
