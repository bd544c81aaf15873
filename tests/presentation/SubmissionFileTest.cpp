// PGENERAARCHIVO over a small statement: the lines staged, the file written into a temporary
// folder and read back as bytes, and the refusals that leave everything as it was.
#include "SubmissionFixture.h"
#include "presentation/SubmissionFile.h"
#include "presentation/SubmissionWriter.h"
#include "support/DamagedPage.h"
#include "support/OneRefusal.h"
#include "support/UnreadableTables.h"

#include "common/Leftovers.h"
#include "db/Recordset.h"
#include "deeds/DeedAnnulment.h"
#include "deeds/DeedHeader.h"
#include "statements/Footing.h"

#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

namespace tarvi::test {
namespace {

using presentation::GenerationResult;
using presentation::PGENERAARCHIVO;

// An agent with a statement and nothing else: its file has the five lines of every file.
void AddBareStatement(TestDatabase& tdb, const StatementKey& k) {
    tdb.exec("INSERT INTO MAESTRO (MaeAgente) VALUES ('" + k.agent + "')");
    tdb.exec("INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec) VALUES ('" + k.agent + "', " +
             std::to_string(k.year) + ", " + std::to_string(k.month) + ", " + std::to_string(k.sequence) + ")");
}

// Each test gets its own database with scripted dialogs, a PresentationData bound to it and an
// empty temporary folder for the file. Members are built in declaration order, so tdb must stay
// declared above data, which takes it in the constructor.
class SubmissionFileTest : public ::testing::Test {
protected:
    // data reads and fills the tables of tdb, so it may be built only once tdb exists: the order
    // of the fields below makes that hold.
    SubmissionFileTest() : data(tdb) {}

    // The default name is what SubmissionFileName gives for S-0123, 2024, month 3, sequence 0
    // (checked in FileNamesAndPaths), so every run on kMarch writes to this path.
    QString filePath(const char* name = "S-0123_2024030.dat") const { return out.filePath(QString::fromLatin1(name)); }
    // The defaults are kMarch and 1500 units to deposit; tests that need another key or amount
    // pass them.
    GenerationResult run(const StatementKey& key = kMarch, Money amount = Money::fromUnits(1500)) {
        return PGENERAARCHIVO(tdb.ctx(), key, amount);
    }
    // The statement filled and its file written once; what the run left in ARCHIVO, and no file.
    void generateOnce(std::vector<db::ArchivoRecord>& archivo) {
        // The ASSERT below only returns from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop there too.
        data.fillStatement();
        // Each run asks for a folder; a queued answer is used once, and a run with none queued
        // ends as Cancelled (see CancelWritesNoFileAndKeepsTheStagedLines).
        tdb.dialogs().nextFolder(out.path().toStdString());
        ASSERT_EQ(run(), GenerationResult::Generated);
        // The baseline that later refused runs must leave untouched, row by row.
        archivo = data.archivo();
        // Removing the file lets callers check afterwards that the folder stays empty.
        QFile::remove(filePath());
    }

    // The data file the runs read and write, with its dialog recorder.
    TestDatabase tdb;
    // Fills the statement's tables and reads ARCHIVO back.
    PresentationData data;
    // Removed with the fixture, along with whatever a run left in it.
    QTemporaryDir out;
};

TEST_F(SubmissionFileTest, WritesTheStatementInItsOrderAsWindows1252WithCrLf) {
    data.fillStatement();
    tdb.dialogs().nextFolder(out.path().toStdString() + "  ");  // blanks around the folder are dropped
    ASSERT_EQ(run(), GenerationResult::Generated);
    // Two boxes are shown, the folder question first, while texts() holds only the closing
    // message.
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Generado"});
    ASSERT_EQ(tdb.dialogs().shown().size(), 2u);
    EXPECT_EQ(tdb.dialogs().shown()[0].text, presentation::kFolderTitle);

    bool complete = false;
    // complete is set only when the bytes end in CR LF, so a last line without one fails the
    // check.
    const std::vector<std::string> lines = SplitCrLf(ReadBytes(filePath()), &complete);
    EXPECT_TRUE(complete) << "every line, the last too, ends in CR LF";
    std::vector<int> types;
    for (const auto& l : lines)
        types.push_back(std::stoi(l.substr(0, l.find('|'))));
    // The written order and the staged order in ARCHIVO must both match kMarchTypes.
    EXPECT_EQ(types, kMarchTypes);
    EXPECT_EQ(data.archivoTypes(), kMarchTypes);

    ASSERT_GE(lines.size(), 10u);
    // Numeric fields are right-aligned and padded with blanks to a fixed width; the month keeps
    // two digits.
    EXPECT_EQ(lines[0], "1|S-0123|2024|03|0|    150000|       112");
    // 11 bytes are "2|MU" (4), one byte for the letter and "OZ ANA" (6); in UTF-8 that letter
    // takes two bytes and the prefix would differ.
    EXPECT_EQ(lines[1].substr(0, 11), "2|MU\xd1OZ ANA") << "one byte for the n with tilde";
    EXPECT_EQ(lines[6], "7|   7|GOMEZ|0|          0||    0||||5000|CORDOBA");
    EXPECT_EQ(lines[8], "10|   1| 101|         0") << "group 1 first, whatever the stored order";
    EXPECT_EQ(lines[9].substr(0, 7), "11|   1") << "parcel line 0 is not written";
    EXPECT_EQ(lines[11], "10|   2| 102|         0");

    // The staged rows are the file's lines, numbered from 1.
    const auto staged = data.archivo();
    // One staged row per written line, so a line skipped in either place breaks the count.
    ASSERT_EQ(staged.size(), lines.size());
    for (std::size_t i = 0; i < staged.size(); ++i) {
        // archivoNro follows the file order, starting at 1.
        EXPECT_EQ(staged[i].archivoNro, static_cast<int>(i) + 1);
        EXPECT_EQ(staged[i].maeAgente, "S-0123");
    }
    // Depth 0 means the run left no transaction open behind it.
    EXPECT_EQ(tdb.db().transactionDepth(), 0);
}

// A unit of four digits, as the parcel editor takes it, is no refusal: its three-character field
// holds what the fixed-width rule keeps of it, after each operation line that repeats the parcel.
TEST_F(SubmissionFileTest, AUnitOfFourDigitsGoesInItsFieldByTheFixedWidthRule) {
    data.fillStatement();
    tdb.exec("UPDATE PERPADRON1 SET PPadPadPH = 1234 WHERE PPadLin = 2");
    tdb.dialogs().nextFolder(out.path().toStdString());
    ASSERT_EQ(run(), GenerationResult::Generated) << ::testing::PrintToString(tdb.dialogs().texts());
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Generado"});
    int written = 0;
    for (const std::string& line : SplitCrLf(ReadBytes(filePath()))) {
        // rfind at position 0 is a starts-with test: only type 11 lines of parcel 2.
        if (line.rfind("11|   2|", 0) != 0)
            continue;
        ++written;
        std::vector<std::string> fields;
        // Splits on every bar and keeps empty fields, including the one after the last bar.
        for (std::size_t from = 0, bar;; from = bar + 1) {
            bar = line.find('|', from);
            fields.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos)
                break;
        }
        // 14 fields means 13 bars, so the wide value did not push out or add a field.
        ASSERT_EQ(fields.size(), 14u) << line;
        // 1234 keeps its first three characters, "123".
        EXPECT_EQ(fields[7], "123") << line;
    }
    EXPECT_EQ(written, 2) << "the parcel after each of deed 1's two operations";
}

TEST_F(SubmissionFileTest, FileNamesAndPaths) {
    // The name is agent, underscore, four-digit year, two-digit month and the sequence: 2024, 3, 0
    // gives "2024030".
    EXPECT_EQ(presentation::SubmissionFileName({"S-0123", 2024, 3, 0}), "S-0123_2024030.dat");
    EXPECT_EQ(presentation::SubmissionFileName({"S-0123", 2024, 3, 2}), "S-0123_2024032.dat");
    // The sequence is not padded, so month 11 with sequence 12 gives "20241112", one character
    // longer.
    EXPECT_EQ(presentation::SubmissionFileName({"S-0123", 2024, 11, 12}), "S-0123_20241112.dat");
    // Blanks around the folder are dropped and a separator is added before the name.
    EXPECT_EQ(presentation::SubmissionFilePath("  /tmp/envios ", "a.dat"), "/tmp/envios/a.dat");
    // A trailing separator is not doubled.
    EXPECT_EQ(presentation::SubmissionFilePath("/tmp/envios/", "a.dat"), "/tmp/envios/a.dat");
    // A folder of blanks alone gives an empty path.
    EXPECT_EQ(presentation::SubmissionFilePath("   ", "a.dat"), "");
    EXPECT_EQ(presentation::SubmissionFilePath("/tmp/envios", "../a.dat"), "") << "never outside the folder";

    struct Case { const char* agent; bool safe; };
    // Dots inside a number are accepted ("AB.12"), but "." and ".." are not. Path separators, a
    // drive colon, wildcards, quotes, angle brackets, the bar and control characters, ASCII or
    // multi-byte, are all refused.
    const Case cases[] = {{"S-0123", true}, {"AB.12", true},  {"", false},     {"   ", false},  {"..", false},
                          {".", false},     {"S/01", false},  {"S\\01", false}, {"C:01", false}, {"S*", false},
                          {"S?", false},    {"S\"", false},   {"S<", false},    {"S>", false},   {"S|1", false},
                          {"S\t1", false},  {"S\x7f", false}, {"S\xc2\x85", false}};
    for (const auto& c : cases)
        EXPECT_EQ(presentation::IsSafeAgentNumber(c.agent), c.safe) << c.agent;
}

// The panel was opened on a stored statement: its agent or the statement itself deleted at
// another workstation since gives no file of zeros, and says why.
TEST(SubmissionFileGone, AnAgentOrStatementDeletedElsewhereGivesNoFile) {
    const struct {
        const char* change;
        const char* sql;
        statements::Lack lack;
    } cases[] = {
        {"agent deleted", "DELETE FROM MAESTRO WHERE MaeAgente = 'S-0123'", statements::Lack::AgentGone},
        {"statement deleted", "DELETE FROM DECLARA WHERE MaeAgente = 'S-0123'", statements::Lack::StatementGone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh database, data and folder per case, so the first deletion does not carry into
        // the second.
        TestDatabase tdb;
        PresentationData data(tdb);
        QTemporaryDir out;
        data.fillStatement();
        // A second connection to the same data file stands for the other workstation.
        auto other = tdb.openSecond();
        ASSERT_TRUE(other->exec(c.sql));
        tdb.dialogs().nextFolder(out.path().toStdString());
        // The statement was filled before the deletion, so only a check made during the run can
        // see it gone.
        EXPECT_EQ(PGENERAARCHIVO(tdb.ctx(), kMarch, Money::fromUnits(1500)), GenerationResult::Failed);
        // The reason comes from LackText for the case's Lack, with the run's own closing sentence.
        EXPECT_EQ(tdb.dialogs().texts(),
                  std::vector<std::string>{statements::LackText(tdb.db(), c.lack, "No se generó el archivo.")});
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
        // Nothing was staged before, and the failed run stages nothing either.
        EXPECT_TRUE(data.archivo().empty());
    }
}

TEST_F(SubmissionFileTest, SecondRunReplacesTheFileAndAnotherAgentLeavesOnlyItsRows) {
    data.fillStatement();
    tdb.dialogs().nextFolder(out.path().toStdString());
    ASSERT_EQ(run(), GenerationResult::Generated);
    const std::string first = ReadBytes(filePath());

    // Only deed 1 is annulled between the two runs.
    tdb.exec("UPDATE PERCABE SET PCabAnula = 'S' WHERE PCabEsNro = 1");
    tdb.dialogs().nextFolder(out.path().toStdString());
    ASSERT_EQ(run(), GenerationResult::Generated);
    const std::string second = ReadBytes(filePath());
    EXPECT_NE(first, second);
    // The annulled mark adds exactly one byte, so the rest of the file is unchanged in length.
    EXPECT_EQ(second.size(), first.size() + 1) << "the annulled mark of deed 1";
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 1) << "no temporary file left behind";

    // An agent with nothing but a statement gives the five lines every file has.
    AddBareStatement(tdb, {"T-9", 2024, 3, 0});
    tdb.dialogs().nextFolder(out.path().toStdString());
    ASSERT_EQ(run({"T-9", 2024, 3, 0}), GenerationResult::Generated);
    const auto rows = data.archivo();
    // Five rows, all T-9: S-0123's staged rows from the earlier runs are gone.
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& r : rows)
        EXPECT_EQ(r.maeAgente, "T-9");
}

TEST_F(SubmissionFileTest, CancelWritesNoFileAndKeepsTheStagedLines) {
    data.fillStatement();
    // No folder was queued, so the folder question is answered as a cancel.
    ASSERT_EQ(run(), GenerationResult::Cancelled);
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Cancelado"});
    ASSERT_EQ(tdb.dialogs().shown().size(), 2u);
    // The paths are compared as filesystem paths, not as raw strings.
    EXPECT_EQ(std::filesystem::path(tdb.dialogs().shown()[0].caption), std::filesystem::path(tdb.path()).parent_path())
        << "the folder question opens in the data file's folder";
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    // The lines were staged before the folder question, and cancelling does not remove them.
    EXPECT_EQ(data.archivoTypes(), kMarchTypes);
}

// Every field of the run that cannot be written is listed in one message, in plain words.
TEST_F(SubmissionFileTest, RefusalsNameRecordAndFieldAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(TestDatabase&)> change;
        StatementKey key;
        std::vector<std::string> inMessage;
        Money amount{};  // the amount to deposit the panel passes
    };
    // Each case breaks one or more fields on a freshly filled statement. inMessage holds fragments
    // that the single refusal box must contain.
    const std::vector<Case> cases = {
        {"too-wide amount",
         [](TestDatabase& t) { t.exec("UPDATE PERDETA SET PDetBImp = 1234567890000 WHERE PCabEsNro = 3"); }, kMarch,
         {"- la base imponible de la operación 1 (código 200) de la escritura B 3/2024: no cabe en los 10 caracteres"}},
        {"pipe", [](TestDatabase& t) { t.exec("UPDATE PERDETA SET PDetObs = 'A|B' WHERE PCabEsNro = 1 AND PDetNro = 2"); },
         kMarch,
         {"- el nombre del escribano de otra jurisdicción de la operación 2 (código 102) de la escritura A 1/2024: "
          "tiene el carácter \"|\""}},
        {"carriage return",
         [](TestDatabase& t) {
             // With a CUIT set, the contributor is named by it: 201234567860000 is shown as
             // 20-12345678-6. Without one, as in the case below, it is named "Nro 7".
             t.exec("UPDATE PADRON SET PadronNomCont = 'GOMEZ' || char(13), PadronCuitCont = 201234567860000 "
                    "WHERE PadronNro = 7");
         },
         kMarch, {"- el nombre del contribuyente 20-12345678-6 de la escritura A 1/2024: tiene un salto de línea"}},
        {"tab in a parcel",
         [](TestDatabase& t) { t.exec("UPDATE PERPADRON1 SET PPADPADLET = char(9) WHERE PPADLIN = 2"); }, kMarch,
         {"- la letra de la partida 2 del grupo de partidas 1 de la escritura A 1/2024: tiene un tabulador"}},
        {"every text of the run, each once",
         [](TestDatabase& t) {
             // Every row of MAESTRO is changed, which here is the one agent.
             t.exec("UPDATE MAESTRO SET MaeCalle = 'SAN|MARTIN'");
             // A character outside the file's code page is named, with its code point, in the
             // expected text.
             t.exec("UPDATE PADRON SET PadronNomCont = 'L\xce\xb1PEZ' WHERE PadronNro = 7");
             t.exec("UPDATE LOCALIDAD SET LocDes = 'C' || char(10) || 'BA'");
             // 1e9 does not fit the 10 characters of the field.
             t.exec("UPDATE PERPADRON SET PPadTotal = 1e9 WHERE PPadNro = 2 AND PCabEsNro = 1");
             t.exec("UPDATE PERDETA SET PDetOperaDesc = 'VENTA|A' WHERE PCabEsNro = 3");
         },
         kMarch,
         {"- la calle del agente S-0123: tiene el carácter \"|\"\n"
          "- el nombre del contribuyente Nro 7 de la escritura A 1/2024: tiene el carácter \"\xce\xb1\" (U+03B1)\n"
          "- el nombre de la localidad del contribuyente Nro 7 de la escritura A 1/2024: tiene un salto de línea\n"
          "- el total del grupo de partidas 2 de la escritura A 1/2024: no cabe en los 10 caracteres de su campo\n"
          "- la descripción de la operación 1 (código 200) de la escritura B 3/2024: tiene el carácter \"|\"\n\n"}},
        {"agent with a slash", [](TestDatabase&) {}, {"S/0123", 2024, 3, 0}, {"S/0123", "nombre del archivo"}},
        {"amount to deposit whose sum overflows",
         // 2^62 ten-thousandths to deposit, passed and stored: their sum overflows.
         [](TestDatabase& t) { t.exec("UPDATE PERCABE SET PCabTotalSel = 4611686018427387904 WHERE PCabEsNro = 1"); },
         kMarch, {"el importe a depositar", "declaración 2024/03-0", "10 caracteres"}, Money::fromUnits(1)},
        {"legacy negative agent CUIT", [](TestDatabase& t) { t.exec("UPDATE MAESTRO SET MaeCuit = -201234567890000"); },
         kMarch, {"- el CUIT del agente S-0123: no cabe en los 11 caracteres de su campo"}},
        {"deed number of seven digits, said once for the deed and its operation",
         [](TestDatabase& t) {
             // Deed 3 is renumbered in both tables so it keeps its operations. The 7 digits are
             // named for the deed and for the statement's last deed, but not again for the
             // operation.
             t.exec("UPDATE PERCABE SET PCabEsNro = 1234567 WHERE PCabEsNro = 3");
             t.exec("UPDATE PERDETA SET PCabEsNro = 1234567 WHERE PCabEsNro = 3");
         },
         kMarch,
         {"estos datos no pueden ir en él tal como están grabados.\n\n"
          "- el número de la última escritura de la declaración 2024/03-0 del agente S-0123: no cabe en los 6 "
          "caracteres de su campo\n"
          "- el número de la escritura B 1234567/2024: no cabe en los 6 caracteres de su campo\n\n",
          "números más anchos que su campo"}},
        {"certificate number, on the deed and as the statement's first and last",
         [](TestDatabase& t) { t.exec("UPDATE PERCABE SET PCabNroCons = 1000000 WHERE PCabEsNro = 1"); }, kMarch,
         {"- el número de la primera constancia de la declaración 2024/03-0 del agente S-0123: no cabe en los 6",
          "- el número de la última constancia de la declaración 2024/03-0",
          "- el número de constancia de la escritura A 1/2024: no cabe en los 6"}},
        {"negative taxpayer identification",
         [](TestDatabase& t) { t.exec("UPDATE PADRON SET PadronCuitCont = -201234567860000 WHERE PadronNro = 7"); },
         kMarch, {"- el número de identificación del contribuyente Nro 7 de la escritura A 1/2024: no cabe en los 11"}},
        {"one-digit field",
         [](TestDatabase& t) { t.exec("UPDATE PERDETA SET PDetTipo = 12 WHERE PCabEsNro = 1 AND PDetNro = 2"); }, kMarch,
         {"- el tipo de operación de la operación 2 (código 102) de la escritura A 1/2024: no cabe en el único "
          "carácter de su campo"}},
    };
    for (const auto& c : cases) {
        // Each case starts from its own database; the folder is shared, so the file is removed
        // before the change.
        TestDatabase t;
        PresentationData d(t);
        d.fillStatement();
        t.dialogs().nextFolder(out.path().toStdString());
        // A good run first gives the ARCHIVO rows that the refused run must leave alone. It uses
        // kMarch and zero to deposit, whatever the case passes later.
        ASSERT_EQ(PGENERAARCHIVO(t.ctx(), kMarch, Money()), GenerationResult::Generated);
        const auto before = d.archivo();
        QFile::remove(filePath());
        // Clearing the dialogs leaves only the boxes of the refused run to count.
        t.dialogs().clear();

        c.change(t);
        t.dialogs().nextFolder(out.path().toStdString());
        EXPECT_EQ(PGENERAARCHIVO(t.ctx(), c.key, c.amount), GenerationResult::Failed) << c.what;
        // One box means the refusal came before the folder question, so the folder is never
        // chosen.
        ASSERT_EQ(t.dialogs().shown().size(), 1u) << c.what << ": refused before the folder question";
        for (const auto& part : c.inMessage)
            EXPECT_NE(t.dialogs().shown()[0].text.find(part), std::string::npos)
                << c.what << ": " << t.dialogs().shown()[0].text << " lacks " << part;
        EXPECT_TRUE(QDir(out.path()).isEmpty()) << c.what;
        const auto after = d.archivo();
        ASSERT_EQ(after.size(), before.size()) << c.what;
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].archivoChar, before[i].archivoChar) << c.what;
        EXPECT_EQ(t.db().transactionDepth(), 0) << c.what;
    }
}

// A workstation switched off in the middle of a deed: "&Agregar" inserted the header and one line
// of 400.00 was stored, the header never saved (no date, no payer). The file names the deed and
// is not written, nothing changes, until the deed is completed.
TEST_F(SubmissionFileTest, ADeedWhoseHeaderWasNeverSavedIsNamedAndStopsTheFile) {
    std::vector<db::ArchivoRecord> before;
    ASSERT_NO_FATAL_FAILURE(generateOnce(before));
    // EXPECT rather than ASSERT, since the lambda returns a record; the seek uses DECLARA's key of
    // agent, year, month and sequence.
    auto storedStatement = [&] {
        db::Recordset rs(tdb.db(), "DECLARA", "IDECLARA");
        EXPECT_TRUE(rs.seek("=", {db::Value{kMarch.agent}, db::Value{2024}, db::Value{3}, db::Value{0}}));
        return db::DeclaraMap().read(rs);
    };
    const db::DeclaraRecord statementBefore = storedStatement();

    // The same key serves the header insert now and its completion below.
    const DeedKey killed{kMarch.agent, "A", 105, 2024, 0, 0};
    // This inserts the header alone, as "&Agregar" does; it stays without date or payer.
    ASSERT_EQ(deeds::PGRABACABECERA(tdb.ctx(), killed, 2024, 3, 0).outcome, db::RecordOutcome::Done);
    db::PercabeRecord header = Deed("A", 105, 3, 0);
    db::PerdetaRecord line = Operation(header, 1, 101);
    line.pDetImpSel = Money::fromUnits(400);
    // The 400.00 line is stored directly under the never-saved header.
    Put(tdb.db(), db::PerdetaMap(), line);

    // Drops the boxes of generateOnce, so only this run's boxes are counted.
    tdb.dialogs().clear();
    tdb.dialogs().nextFolder(out.path().toStdString());
    EXPECT_EQ(run(), GenerationResult::Failed);
    ASSERT_EQ(tdb.dialogs().shown().size(), 1u) << "stopped before the folder question";
    const std::string said = tdb.dialogs().shown()[0].text;
    EXPECT_EQ(said, "Tiene Escrituras con Operaciones que nunca fueron grabadas (sin fecha ni sujeto percibido):\n"
                    "\n- A 105/2024\n\n"
                    "No se genera el Archivo!. Complételas con \"Modifica Escritura\" o elimínelas, o espere a que "
                    "terminen de grabarlas si se están cargando en otra estación de trabajo.");
    EXPECT_EQ(tdb.dialogs().shown()[0].icon, BoxIcon::Warning);
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    const auto after = data.archivo();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].archivoChar, before[i].archivoChar);
    const db::DeclaraRecord statementAfter = storedStatement();
    // DecCantEsc and DecEscNroU unchanged show the refused run recomputed no totals into DECLARA.
    EXPECT_EQ(statementAfter.decCantEsc, statementBefore.decCantEsc) << "the totals are not stored either";
    EXPECT_EQ(statementAfter.decEscNroU, statementBefore.decEscNroU);
    EXPECT_EQ(tdb.db().transactionDepth(), 0);

    // Completed in "Modifica Percepción": the deed, its 400.00 and the totals are in the file.
    const auto saved = deeds::PACTUALCABECERA(tdb.ctx(), killed, Date(2024, 3, 20), 0, "", 7, 0);
    ASSERT_EQ(saved.outcome, db::RecordOutcome::Done);
    tdb.dialogs().clear();
    tdb.dialogs().nextFolder(out.path().toStdString());
    ASSERT_EQ(run(), GenerationResult::Generated);
    const std::vector<std::string> lines = SplitCrLf(ReadBytes(filePath()));
    ASSERT_GE(lines.size(), 5u);
    // The same run amount now gives 190000 where it gave 150000: the deed's 400.00 is counted.
    EXPECT_EQ(lines[0], "1|S-0123|2024|03|0|    190000|       112");
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               // The deed line, with its date and 40000 for 400.00, ends with
                               // payer 7 right-aligned in four characters.
                               return l.rfind("6|A|   105|2024|  0|20/03/24|     40000|   1||", 0) == 0 &&
                                      l.substr(l.size() - 4) == "   7";
                           }),
              lines.end());
}

// Only a deed with stored lines and a header never saved stops the file: a header without lines
// (its editor left without adding one, or not yet at its first line) is not written, as it is
// none of the statement's totals; a deed saved without date or payer, and a deed annulled or
// left without effect before its save are written.
TEST_F(SubmissionFileTest, OnlyANeverSavedDeedWithLinesStopsTheFile) {
    struct Case {
        const char* what;
        std::function<void(TestDatabase&, const DeedKey&)> make;
        // Whether a type 6 line for A 105 must appear in the file.
        bool written = true;
    };
    const std::vector<Case> cases = {
        {"header without lines", [](TestDatabase& t, const DeedKey& k) {
             // A header with no lines is not written and does not stop the file.
             ASSERT_EQ(deeds::PGRABACABECERA(t.ctx(), k, 2024, 3, 0).outcome, db::RecordOutcome::Done);
         }, false},
        {"saved without date or payer", [](TestDatabase& t, const DeedKey& k) {
             ASSERT_EQ(deeds::PGRABACABECERA(t.ctx(), k, 2024, 3, 0).outcome, db::RecordOutcome::Done);
             Put(t.db(), db::PerdetaMap(), Operation(Deed("A", 105, 3, 0), 1, 101));
             // An empty Date and payer 0 save the header without date or payer; it is still
             // written.
             ASSERT_EQ(deeds::PACTUALCABECERA(t.ctx(), k, Date(), 0, "", 0, 0).outcome, db::RecordOutcome::Done);
         }},
        {"annulled before its save", [](TestDatabase& t, const DeedKey& k) {
             ASSERT_EQ(deeds::PGRABACABECERA(t.ctx(), k, 2024, 3, 0).outcome, db::RecordOutcome::Done);
             Put(t.db(), db::PerdetaMap(), Operation(Deed("A", 105, 3, 0), 1, 101));
             ASSERT_EQ(deeds::PGRABAESCANULADA(t.ctx(), k, Date(), 2024, 3, 0, true), db::RecordOutcome::Done);
         }},
        // "Sin Efecto" in "Modifica Percepción" marks it alone: no recording date, date or payer.
        {"left without effect before its save", [](TestDatabase& t, const DeedKey& k) {
             ASSERT_EQ(deeds::PGRABACABECERA(t.ctx(), k, 2024, 3, 0).outcome, db::RecordOutcome::Done);
             Put(t.db(), db::PerdetaMap(), Operation(Deed("A", 105, 3, 0), 1, 101));
             ASSERT_EQ(deeds::PANULAESCRITURA(t.ctx(), k).outcome, db::RecordOutcome::Done);
         }},
    };
    for (const auto& c : cases) {
        TestDatabase t;
        PresentationData d(t);
        d.fillStatement();
        // Every case builds deed A 105/2024 for kMarch's agent.
        c.make(t, {kMarch.agent, "A", 105, 2024, 0, 0});
        t.dialogs().clear();
        t.dialogs().nextFolder(out.path().toStdString());
        EXPECT_EQ(PGENERAARCHIVO(t.ctx(), kMarch, Money()), GenerationResult::Generated)
            << c.what << ": " << ::testing::PrintToString(t.dialogs().texts());
        const std::vector<std::string> lines = SplitCrLf(ReadBytes(filePath()));
        const bool written = std::any_of(lines.begin(), lines.end(),
                                         [](const std::string& l) { return l.rfind("6|A|   105|", 0) == 0; });
        EXPECT_EQ(written, c.written) << c.what;
        // The folder is shared by the cases, so each one's file is removed before the next.
        QFile::remove(filePath());
    }
}

// A row that cannot be read stops the run, whichever table it is in: never a deed, an operation
// or a parcel left out, a line 5 in its "no statement" form or version 0, with "Generado".
TEST_F(SubmissionFileTest, ARowThatCannotBeReadStopsTheRunAndChangesNothing) {
    std::vector<db::ArchivoRecord> before;
    ASSERT_NO_FATAL_FAILURE(generateOnce(before));
    for (const char* table :
         {"SISTEMA", "MAESTRO", "DECLARA", "PERCABE", "PADRON", "LOCALIDAD", "PERDETA", "PERPADRON", "PERPADRON1"}) {
        tdb.dialogs().clear();
        tdb.dialogs().nextFolder(out.path().toStdString());
        GenerationResult result;
        {
            // The block ends the unreadable state before the checks, so data.archivo() and the
            // next table's run can read again.
            UnreadableTables unreadable(tdb.db(), {table});
            result = run();
        }
        EXPECT_EQ(result, GenerationResult::Failed) << table;
        ASSERT_EQ(tdb.dialogs().shown().size(), 1u) << table << ": stopped before the folder question";
        // The text must carry "no se pudo leer" whichever of the nine tables failed.
        EXPECT_NE(tdb.dialogs().shown()[0].text.find("no se pudo leer"), std::string::npos)
            << table << ": " << tdb.dialogs().shown()[0].text;
        EXPECT_TRUE(QDir(out.path()).isEmpty()) << table;
        const auto after = data.archivo();
        ASSERT_EQ(after.size(), before.size()) << table;
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].archivoChar, before[i].archivoChar) << table;
        EXPECT_EQ(tdb.db().transactionDepth(), 0) << table;
        tdb.dialogs().clear();
    }
}

// A damaged page stops the run, whichever of the statement's tables it is in, with one box that
// says the file is damaged and how to restore it: trying again reads the same page.
TEST_F(SubmissionFileTest, ADamagedPageStopsTheRunSayingHowToRestore) {
    for (const char* table : {"DECLARA", "PERCABE", "PERDETA"}) {
        SCOPED_TRACE(table);
        TestDatabase t;
        PresentationData d(t);
        d.fillStatement();
        // Each case damages a different table of a freshly filled statement.
        DamageTablePageUnder(t.db(), table);
        t.dialogs().nextFolder(out.path().toStdString());
        EXPECT_EQ(PGENERAARCHIVO(t.ctx(), kMarch, Money::fromUnits(1500)), GenerationResult::Failed);
        ASSERT_EQ(t.dialogs().shown().size(), 1u) << "stopped before the folder question";
        // The box starts with the refusal sentence and the damage is told once; the generic
        // read-failure wording must not appear as well.
        EXPECT_EQ(t.dialogs().texts()[0].rfind("No se generó el archivo", 0), 0u) << t.dialogs().texts()[0];
        ExpectDamageToldOnce(t.dialogs().texts());
        EXPECT_EQ(t.dialogs().texts()[0].find("No se pudo leer el archivo de datos"), std::string::npos)
            << "the damage is said once, in its own words: " << t.dialogs().texts()[0];
        EXPECT_TRUE(QDir(out.path()).isEmpty());
    }
}

// The totals are recomputed from the deeds and their certificates before any line: a certificate
// that cannot be read stops the run there, with the totals and ARCHIVO as they were and no file.
TEST_F(SubmissionFileTest, TotalsThatCannotBeRecomputedStopTheRun) {
    std::vector<db::ArchivoRecord> before;
    ASSERT_NO_FATAL_FAILURE(generateOnce(before));
    // Deed 1 now has certificate 4/2024, so the recomputation must read CONSTANCIA.
    tdb.exec("UPDATE PERCABE SET PCabNroCons = 4, PCabAnoCons = 2024 WHERE PCabEsNro = 1");
    // The stored count is 7, so a recomputation that got stored would show as a different value.
    tdb.exec("UPDATE DECLARA SET DecConsEmitidas = 7");
    tdb.dialogs().clear();
    tdb.dialogs().nextFolder(out.path().toStdString());
    GenerationResult result;
    {
        // Only CONSTANCIA fails, and only while this block lasts.
        UnreadableTables unreadable(tdb.db(), {"CONSTANCIA"});
        result = run();
    }
    EXPECT_EQ(result, GenerationResult::Failed);
    ASSERT_EQ(tdb.dialogs().shown().size(), 1u) << "stopped before the folder question";
    EXPECT_NE(tdb.dialogs().shown()[0].text.find("no se pudieron recalcular los totales"), std::string::npos)
        << tdb.dialogs().shown()[0].text;
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    const auto after = data.archivo();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].archivoChar, before[i].archivoChar);
    db::Recordset declara(tdb.db(), "DECLARA", "IDECLARA");
    ASSERT_TRUE(declara.seek("=", {db::Value{kMarch.agent}, db::Value{2024}, db::Value{3}, db::Value{0}}));
    // Still 7: the recomputed totals were not stored.
    EXPECT_EQ(declara.integer("DecConsEmitidas"), 7) << "the totals are not stored";
    EXPECT_EQ(tdb.db().transactionDepth(), 0);
}

// Destinations nobody can write, whoever runs the test (root included): a chosen "folder" that
// is a regular file, and a file name already taken by a folder that a file cannot replace. The
// message names the path, and whatever stood there is left as it was.
TEST_F(SubmissionFileTest, UnwritableDestinationLeavesWhatWasThereAndSaysWhere) {
    data.fillStatement();
    // A plain file that is later offered as the folder.
    const QString plainFile = out.filePath(QStringLiteral("plain.txt"));
    {
        QFile plain(plainFile);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write("a file, not a folder");
    }
    // A folder made at the exact path of the final file, with an entry inside that must survive.
    ASSERT_TRUE(QDir(out.path()).mkpath(filePath()));
    {
        QFile older(filePath() + QStringLiteral("/older"));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older entry");
    }
    struct Case {
        const char* what;
        QString folder;
        QString path;
        const char* reason;
    };
    // The reasons are the Spanish words expected in the box for each case.
    const std::vector<Case> cases = {
        {"the folder is a regular file", plainFile, plainFile + QStringLiteral("/S-0123_2024030.dat"),
         "la carpeta no existe"},
        {"the name is taken by a folder", out.path(), filePath(), "es una carpeta"},
    };
    for (const Case& c : cases) {
        tdb.dialogs().clear();
        tdb.dialogs().nextFolder(c.folder.toStdString());
        EXPECT_EQ(run(), GenerationResult::Failed) << c.what;
        ASSERT_EQ(tdb.dialogs().shown().size(), 2u) << c.what;
        EXPECT_NE(tdb.dialogs().shown()[1].text.find(c.path.toStdString()), std::string::npos)
            << c.what << ": " << tdb.dialogs().shown()[1].text;
        // The system's reason in the person's words, never the C library's English.
        EXPECT_NE(tdb.dialogs().shown()[1].text.find(c.reason), std::string::npos)
            << c.what << ": " << tdb.dialogs().shown()[1].text;
        // The English word of the system's message must not leak into the box.
        EXPECT_EQ(tdb.dialogs().shown()[1].text.find("directory"), std::string::npos) << tdb.dialogs().shown()[1].text;
        // Hidden entries are listed too, so a leftover temporary file would show.
        QStringList entries = QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        entries.sort();
        EXPECT_EQ(entries, (QStringList{QStringLiteral("S-0123_2024030.dat"), QStringLiteral("plain.txt")}))
            << c.what << ": no temporary file is left behind";
        EXPECT_EQ(ReadBytes(plainFile), "a file, not a folder") << c.what;
        EXPECT_EQ(ReadBytes(filePath() + QStringLiteral("/older")), "older entry") << c.what;
    }
}

// Another workstation holding the file (writing, or reading so that the run's commit waits) is
// the one refusal every task says; the engine's words never reach the box; nothing is written.
TEST_F(SubmissionFileTest, ADataFileInUseIsSaidAsSuchAndWritesNothing) {
    data.fillStatement();
    auto other = tdb.openSecond();
    // 50 ms keeps the run from waiting long on the other connection's hold.
    tdb.db().setBusyTimeout(50);
    for (const bool writing : {true, false}) {
        SCOPED_TRACE(writing ? "the other writes" : "the other reads");
        std::optional<db::Recordset> reading;
        if (writing) {
            // In the writing case the other connection opens a transaction; in the reading case it
            // keeps a recordset open on PERCABE.
            ASSERT_TRUE(other->begin());
        } else {
            reading.emplace(*other, "PERCABE", "IPERCABE");
            ASSERT_TRUE(reading->moveFirst());
        }
        tdb.dialogs().clear();
        tdb.dialogs().nextFolder(out.path().toStdString());
        EXPECT_EQ(run(), GenerationResult::Failed);
        // The other connection's hold is released only after the run has returned.
        if (writing)
            other->rollback();
        reading.reset();
        // The refusal must be the one every task gives for a data file in use.
        ExpectTheOneRefusal(tdb.dialogs());
        EXPECT_TRUE(QDir(out.path()).isEmpty());
        // Unlike a cancel, this refusal leaves no staged lines.
        EXPECT_TRUE(data.archivo().empty());
    }
}

// A run killed while its file was being written left the file under a name of its own beside
// the final one: the next run into that folder removes it, unless another workstation is still
// writing it. Files of other names stay.
TEST_F(SubmissionFileTest, TheNextRunRemovesWhatAKilledRunLeftButNotAFileBeingWritten) {
    data.fillStatement();
    const QDir folder(out.path());
    // Of these four, only "…dat.Ab3dE9" is missing from the list after the run; ".old", the longer
    // suffix and T-9's file all stay.
    for (const char* name : {"S-0123_2024030.dat.Ab3dE9", "S-0123_2024030.dat.old", "T-9_2024030.dat.Ab3dE9",
                             "S-0123_2024030.dat.Ab3dE9x"}) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1|S-0123|2024|03|0|");
    }
    // Holds a writer's lock on a leftover-style name, as another workstation still writing would.
    const WriterLock writing = WriterLock::creating(folder.filePath(QStringLiteral("S-0123_2024030.dat.Zz9Yy8")).toStdString());
    ASSERT_TRUE(writing.held());

    tdb.dialogs().nextFolder(out.path().toStdString());
    EXPECT_EQ(run(), GenerationResult::Generated);
    // Sorted by name for the comparison below.
    QStringList left = folder.entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{"S-0123_2024030.dat", "S-0123_2024030.dat.Ab3dE9x", "S-0123_2024030.dat.Zz9Yy8",
                                 "S-0123_2024030.dat.old", "T-9_2024030.dat.Ab3dE9"}));
}

TEST_F(SubmissionFileTest, AFolderThatIsNotOneFails) {
    AddBareStatement(tdb, {"T-9", 2024, 3, 0});
    // The data file itself is offered as the folder.
    tdb.dialogs().nextFolder(tdb.path());  // the data file itself
    EXPECT_EQ(run({"T-9", 2024, 3, 0}), GenerationResult::Failed);
    ASSERT_EQ(tdb.dialogs().shown().size(), 2u);
    // The refusal names the file that was to be written.
    EXPECT_NE(tdb.dialogs().shown()[1].text.find("T-9_2024030.dat"), std::string::npos);
    // The data file is still a file, not replaced or removed.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(tdb.path())).isFile());
}

}  // namespace
}  // namespace tarvi::test
