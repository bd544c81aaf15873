/*
 * Tests PIMPORTANOMEN, which reads a '|'-separated file chosen through a scripted file dialog and
 * rewrites the nomenclator table, and ParseNomenclatorLine, which checks and converts a single
 * 42-field line. Each fixture test seeds five rows, queues a file path, runs the import, then
 * reads the last dialog message and the stored rows. The accepted files show official codes
 * missing from the file being dropped while local codes stay. Every refusal, whether from a bad
 * line, an empty file, a cancelled or unopenable file or a held write lock, must leave the seeded
 * rows exactly as they were.
 */
#include "NomenclatorTestData.h"
#include "support/TestDatabase.h"
#include "support/OneRefusal.h"
#include "nomenclator/NomenclatorFile.h"
#include "nomenclator/NomenclatorImport.h"

#include <QDir>
#include <filesystem>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvi;
using namespace tarvi::nomenclator;
using namespace tarvi::test;

namespace {

class NomenclatorImportTest : public ::testing::Test {
protected:
    // The table before every import: official 1, 2 and 5, local 9001 and 9500.
    void SetUp() override {
        // Each seeded concept is "ANTES " followed by its code, so any row the import rewrote no
        // longer matches it.
        for (int code : {1, 2, 5, 9001, 9500})
            InsertNomenclatorRow(tdb.db(), SampleRow(code, "ANTES " + std::to_string(code)));
    }
    void import(const std::string& fixture) {
        // The path must be queued before PIMPORTANOMEN opens its file prompt, because the scripted
        // dialog hands it to the next prompt.
        tdb.dialogs().nextFile(NomenclatorFixture(fixture));
        PIMPORTANOMEN(tdb.ctx());
    }
    std::string lastMessage() {
        const auto texts = tdb.dialogs().texts();
        // Returns an empty string when no message was shown, instead of reading past an empty
        // list.
        return texts.empty() ? std::string() : texts.back();
    }
    void expectUntouched() {
        // Both the code list and the text of row 1 are compared, so a refused import that rewrote
        // rows in place is caught too.
        EXPECT_EQ(NomenclatorCodes(tdb.db()), (std::vector<int>{1, 2, 5, 9001, 9500}));
        EXPECT_EQ(StoredNomenclatorRow(tdb.db(), 1).concepto, "ANTES 1");
    }
    TestDatabase tdb;
};

// The 42 fields of a line; `patch` changes one field (1-based) before joining.
std::string Line(int code, std::vector<std::pair<int, std::string>> patch = {}) {
    // The first eight fields are fixed samples, with field 8 as the type; every later field starts
    // as "0".
    std::vector<std::string> f = {std::to_string(code), "CONCEPTO", "DESCRIPCION", "N1", "N2", "CALC", "100", "1"};
    // Padding stops at 41 fields and the push after the loop adds the 42nd, the last field, which
    // the tests patch to set inmue.
    while (f.size() < 41)
        f.push_back("0");
    f.push_back("0");
    // Patch positions are 1-based and must lie between 1 and 42: field 8 lands at index 7.
    for (auto& [field, text] : patch)
        f[static_cast<std::size_t>(field - 1)] = text;
    std::string line;
    // Fields are joined by '|' with no trailing separator, so Line(1) has exactly 42 fields.
    for (std::size_t i = 0; i < f.size(); ++i)
        line += (i ? "|" : "") + f[i];
    return line;
}

DelimitedRecord Record(const std::string& line) {
    // Splitting keeps empty pieces, so Line(1) + "|" gives a 43rd empty field, which the parser
    // accepts.
    std::vector<std::string> fields;
    for (const QString& f : QString::fromStdString(line).split(QLatin1Char('|')))
        fields.push_back(f.toStdString());
    return DelimitedRecord(1, fields);
}

}  // namespace

// The file holds codes 1, 2 and 3: official 5 is dropped because the file lacks it, 3 is added,
// and local 9001 keeps its old concept.
TEST_F(NomenclatorImportTest, ReplacesOfficialCodesAndKeepsLocalOnes) {
    import("nomenclador_1_2_3.txt");
    EXPECT_EQ(lastMessage(), "Actualizado!");
    EXPECT_EQ(NomenclatorCodes(tdb.db()), (std::vector<int>{1, 2, 3, 9001, 9500}));
    EXPECT_EQ(StoredNomenclatorRow(tdb.db(), 9001).concepto, "ANTES 9001");

    const NomenclatorRow one = StoredNomenclatorRow(tdb.db(), 1);
    EXPECT_EQ(one.concepto, "COMPRAVENTA DE INMUEBLES");
    EXPECT_EQ(one.norma2, "ART 1 INC A");
    EXPECT_EQ(one.baseImp, Money::fromUnits(100));
    EXPECT_EQ(one.alic, M("0.01"));
    EXPECT_EQ(one.minimo, Money::fromUnits(50));
    EXPECT_EQ(one.impFijo, Money());
    EXPECT_EQ(one.inmue, 1);
    // In the file each triple is rate, minimum, fixed amount.
    EXPECT_EQ(one.year(2015), (NomenclatorYear{M("0.015"), Money::fromUnits(1500), Money()}));
    EXPECT_EQ(one.year(2016), (NomenclatorYear{M("0.021"), Money::fromUnits(201), M("20.5")}));
    EXPECT_EQ(one.year(2024), (NomenclatorYear{M("0.101"), Money::fromUnits(1001), M("100.5")}));
    EXPECT_EQ(StoredNomenclatorRow(tdb.db(), 3).tipo, 3);
}

TEST_F(NomenclatorImportTest, LocalCodeInTheFileOverwritesAllItsColumns) {
    import("nomenclador_locales.txt");
    EXPECT_EQ(lastMessage(), "Actualizado!");
    // Official 1, 2 and 5 are gone, while the local 9500 stays next to the new 9700.
    EXPECT_EQ(NomenclatorCodes(tdb.db()), (std::vector<int>{9001, 9500, 9700}));
    const NomenclatorRow local = StoredNomenclatorRow(tdb.db(), 9001);
    EXPECT_EQ(local.concepto, "LOCAL REEMPLAZADO");
    EXPECT_EQ(local.tipo, 2);
    // The expected minimum is 100 * 9 + 9001 = 9901, the fixture's 2023 value for this code.
    EXPECT_EQ(local.year(2023).minimo, Money::fromUnits(100 * 9 + 9001));
    EXPECT_EQ(local.inmue, 0);
}

TEST_F(NomenclatorImportTest, LastLineOfACodeWins) {
    import("nomenclador_repetido.txt");
    EXPECT_EQ(NomenclatorCodes(tdb.db()), (std::vector<int>{7, 8, 9001, 9500}));
    // Code 7 appears twice in the file, and only the concept from the later line is stored.
    EXPECT_EQ(StoredNomenclatorRow(tdb.db(), 7).concepto, "SEGUNDA VERSION");
}

TEST_F(NomenclatorImportTest, AnsiTextIsDecodedAndCutToTheColumnWidth) {
    import("nomenclador_ansi.txt");
    const NomenclatorRow r = StoredNomenclatorRow(tdb.db(), 4);
    EXPECT_EQ(r.concepto, "CESIÓN DE DERECHOS Y ACCIONES HEREDITARI");  // 48 characters cut to 40
    EXPECT_EQ(r.descrip, "ESCRIBANOS PÚBLICOS Ñ");
}

TEST_F(NomenclatorImportTest, ABadLineRefusesTheWholeFileAndSaysWhich) {
    import("nomenclador_linea_mala.txt");
    EXPECT_EQ(lastMessage(), "Error en la línea 3: tiene 41 campos y deben ser 42.\nNo se modificó el nomenclador.");
    expectUntouched();
}

TEST_F(NomenclatorImportTest, ADueDateFileChosenByMistakeChangesNothing) {
    import("vencimientos.txt");
    // A one-field line gets the singular "campo" in the message.
    EXPECT_EQ(lastMessage(), "Error en la línea 1: tiene 1 campo y deben ser 42.\nNo se modificó el nomenclador.");
    expectUntouched();
}

TEST_F(NomenclatorImportTest, AnEmptyFileNoLongerWipesTheNomenclator) {
    import("nomenclador_vacio.txt");
    // An empty file is refused, not treated as a file that lists no codes.
    EXPECT_EQ(lastMessage(), "El archivo no tiene líneas de nomenclador.\nNo se modificó el nomenclador.");
    expectUntouched();
}

TEST_F(NomenclatorImportTest, CancellingTheFileChoiceChangesNothing) {
    // No file is queued, so the scripted file prompt answers as cancelled.
    PIMPORTANOMEN(tdb.ctx());
    ASSERT_FALSE(tdb.dialogs().shown().empty());
    EXPECT_EQ(tdb.dialogs().shown().front().kind, "file");
    EXPECT_EQ(tdb.dialogs().shown().front().text, "ACTUALIZACION DE NOMENCLADOR DE OPERACIONES");
    // The prompt's caption field holds the folder that contains the database file.
    EXPECT_EQ(std::filesystem::path(tdb.dialogs().shown().front().caption),
              std::filesystem::path(tdb.path()).parent_path());
    EXPECT_EQ(lastMessage(), "Cancela");
    expectUntouched();
}

TEST_F(NomenclatorImportTest, AFileThatCannotBeOpenedChangesNothing) {
    tdb.dialogs().nextFile(NomenclatorFixture("no_existe.txt"));
    PIMPORTANOMEN(tdb.ctx());
    EXPECT_EQ(lastMessage(), "Error de Apertura");
    expectUntouched();
}

TEST_F(NomenclatorImportTest, AFileNameWithBlanksAroundIsTrimmed) {
    // Blanks before and after the chosen path are dropped before the file is opened.
    tdb.dialogs().nextFile("  " + NomenclatorFixture("nomenclador_1_2_3.txt") + " ");
    PIMPORTANOMEN(tdb.ctx());
    EXPECT_EQ(lastMessage(), "Actualizado!");
}

TEST_F(NomenclatorImportTest, ABusyDataFileRefusesTheImportAndKeepsTheOldRows) {
    auto other = tdb.openSecond();
    ASSERT_TRUE(other->begin());  // another workstation holds the write lock
    ASSERT_TRUE(other->exec("UPDATE SISTEMA SET SistemaNro = SistemaNro"));
    // A short busy timeout makes the import's write attempt give up quickly against the held lock.
    tdb.db().setBusyTimeout(50);
    import("nomenclador_1_2_3.txt");
    // The lock is released only after the import returns, so the refusal happened while the lock
    // was held.
    other->rollback();
    ExpectTheOneRefusal(tdb.dialogs());
    expectUntouched();
}

TEST(NomenclatorLineTest, ChecksEveryLineBeforeWriting) {
    struct Case {
        std::string line;
        std::string reason;  // empty: accepted
    } cases[] = {
        {Line(1), ""},
        {Line(1) + "|", ""},  // a trailing separator
        {Line(0), "el código 0 no está entre 1 y 9999"},
        {Line(10000), "el código 10000 no está entre 1 y 9999"},
        {Line(-5), "el código -5 no está entre 1 y 9999"},
        // Types and flags are the revenue office's: stored as read.
        {Line(1, {{8, "4"}}), ""},
        {Line(1, {{8, "0"}}), ""},
        {Line(1, {{42, "2"}}), ""},
        {Line(1, {{8, "70000"}}), "el campo tipo vale 70000 y no cabe en el archivo"},
        {Line(1, {{8, "x"}}), "el campo 8 (tipo) no es un número: \"x\""},
        {Line(1, {{9, "abc"}}), "el campo 9 (OperaAlic) no es un número: \"abc\""},
        {Line(1, {{13, "1.5.0"}}), "el campo 13 (OperaMin2015) no es un número: \"1.5.0\""},
        {Line(1, {{41, "-"}}), "el campo 41 (OperaFijo2024) no es un número: \"-\""},
        {Line(1, {{1, "x1"}}), "el campo 1 (código) no es un número: \"x1\""},
        {Line(1) + "|9", "tiene 43 campos y deben ser 42"},
        {Line(1, {{12, ""}}), ""},  // an empty number is 0
        {Line(1, {{12, " 0,015 "}}), ""},
    };
    // The parser returns true exactly when it leaves reason empty; on failure, reason holds the
    // text the import shows after "Error en la línea N: ".
    for (const auto& c : cases) {
        NomenclatorRow row;
        std::string reason;
        EXPECT_EQ(ParseNomenclatorLine(Record(c.line), row, reason), c.reason.empty()) << c.line;
        EXPECT_EQ(reason, c.reason) << c.line;
    }
}

TEST(NomenclatorLineTest, CodesAndFlagsTakeTheNearestWholeNumber) {
    NomenclatorRow row;
    std::string reason;
    // Field 1 "12.6" rounds to 13, field 8 "2.0" becomes 2, and field 12, the 2015 rate 0.00005,
    // becomes one raw unit.
    ASSERT_TRUE(ParseNomenclatorLine(Record(Line(1, {{1, "12.6"}, {8, "2.0"}, {12, "0.00005"}})), row, reason))
        << reason;
    EXPECT_EQ(row.nro, 13);
    EXPECT_EQ(row.tipo, 2);
    EXPECT_EQ(row.year(2015).alic, Money::fromRaw(1));  // nearest ten-thousandth
    // The same row is parsed into again, so tipo and inmue must be overwritten from fields 8 and
    // 42.
    ASSERT_TRUE(ParseNomenclatorLine(Record(Line(1, {{8, "5"}, {42, "3"}})), row, reason)) << reason;
    EXPECT_EQ(row.tipo, 5);
    EXPECT_EQ(row.inmue, 3);
}
