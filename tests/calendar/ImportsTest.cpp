/*
 * Drives the two calendar imports through a test database whose dialog stub queues the chosen file
 * and records every message shown. PIMPORTAVENC loads due dates into VENAGENTE and
 * PIMPORTAFERIADOS loads holidays into FERIADO. Each run is checked by reading the table back
 * through its index with dueRows or holidayRows and by comparing the message texts. The tests
 * cover cancelling, paths that cannot be opened, a database held busy by another connection, odd
 * bytes and repeated runs. transactionDepth must be zero afterwards, so no run leaves a
 * transaction open.
 */
#include "CalendarTestSupport.h"
#include "calendar/ImportDueDates.h"
#include "calendar/ImportHolidays.h"
#include "calendar/ImportSupport.h"
#include "db/Recordset.h"
#include "support/OneRefusal.h"

#include <QDir>
#include <filesystem>
#include <QFile>
#include <gtest/gtest.h>

namespace tarvi::test {
namespace {

using namespace calendar;

using namespace std::string_literals;

// TARVI_FIXTURES is a string literal, so placing it next to the subfolder literal joins the two
// into one path prefix.
const std::string kFixtures = TARVI_FIXTURES "/calendar/";

// One VENAGENTE record. The defaulted == and the << below let EXPECT_EQ compare and print whole
// vectors of rows. The due date is kept as ISO text, so an EmptyDate shows as "0100-01-01".
struct DueRow {
    int year, month, group;
    std::string due;
    std::string desc;
    bool operator==(const DueRow&) const = default;
};

std::ostream& operator<<(std::ostream& os, const DueRow& r) {
    return os << r.year << "/" << r.month << "/" << r.group << " " << r.due << " '" << r.desc << "'";
}

// Walks the table through IVENAGENTE, so rows come back in that index's order. The expected
// vectors list them by year, month and group.
std::vector<DueRow> dueRows(TestDatabase& t) {
    std::vector<DueRow> rows;
    db::Recordset rs(t.db(), "VENAGENTE", "IVENAGENTE");
    // moveFirst returns false on an empty table, so the loop adds nothing and an empty vector
    // comes back.
    for (bool more = rs.moveFirst(); more; more = rs.moveNext())
        rows.push_back({static_cast<int>(rs.integer("VenAno")), static_cast<int>(rs.integer("VenMes")),
                        static_cast<int>(rs.integer("VenDia")), rs.date("VenFecha").toIso(),
                        rs.text("VenDesc")});
    return rows;
}

std::vector<std::pair<std::string, std::string>> holidayRows(TestDatabase& t) {
    std::vector<std::pair<std::string, std::string>> rows;
    db::Recordset rs(t.db(), "FERIADO", "IFERIADO");
    for (bool more = rs.moveFirst(); more; more = rs.moveNext())
        rows.emplace_back(rs.date("FeriadoFecha").toIso(), rs.text("FeriadoDesc"));
    return rows;
}

// Writes the bytes into the database's folder and returns the path. The QFile closes when it goes
// out of scope, before the caller uses the path. An open failure counts only as a non-fatal
// expectation, so the path is returned anyway.
std::string writeTemp(TestDatabase& t, const std::string& name, const QByteArray& bytes) {
    const std::string path = t.folder() + name;
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

using Texts = std::vector<std::string>;

TEST(PIMPORTAVENC, ChecksEveryLineThenReplacesAndAdds) {
    TestDatabase t;
    // A stored December 2023 row that is not in the file must stay as it is after every run.
    AddDueDate(t, 2023, 12, 8, Date(2024, 1, 11), "DICIEMBRE 2023");
    RecordingStatus status;
    Context ctx{t.db(), t.dialogs(), status};

    t.dialogs().nextFile(kFixtures + "vencimientos.txt");
    EXPECT_EQ(PIMPORTAVENC(ctx), 0);
    // The first dialog shown is the file chooser, and its text is the import title.
    ASSERT_GE(t.dialogs().shown().size(), 1u);
    EXPECT_EQ(t.dialogs().shown()[0].kind, "file");
    EXPECT_EQ(t.dialogs().shown()[0].text, "ACTUALIZACION DE TABLAS DE VENCIMIENTOS");
    EXPECT_EQ(t.dialogs().texts(),
              (Texts{"Proceso Terminado", "No se importaron por errores las líneas 4, 5, 6, 7, 8, 9 y 11."}));
    EXPECT_EQ(dueRows(t), (std::vector<DueRow>{
                              {2023, 12, 8, "2024-01-11", "DICIEMBRE 2023"},
                              {2024, 3, 8, "2024-04-11", "MARZO 2024"},
                              {2024, 3, 9, "2024-04-12", "MARZO 2024"},
                              {2024, 4, 8, "2024-05-13", "ABRIL 2024 CON T"},
                              {2024, 6, 10, "1975-07-10", "JUNIO 2024"},
                          }));
    EXPECT_NE(std::find(status.history.begin(), status.history.end(),
                        std::pair<int, std::string>{3, "Texto MARZO 2024"}),
              status.history.end());

    // Second run: a stored period gets the new date and keeps its description; new periods
    // are added; periods not in the file stay.
    t.dialogs().clear();
    t.dialogs().nextFile(kFixtures + "vencimientos_segunda.txt");
    EXPECT_EQ(PIMPORTAVENC(ctx), 0);
    EXPECT_EQ(t.dialogs().texts(), Texts{"Proceso Terminado"});
    // In the second run, March 2024 group 8 moves from 2024-04-11 to 2024-04-12 and keeps "MARZO
    // 2024", and July 2024 is added as a new row.
    EXPECT_EQ(dueRows(t), (std::vector<DueRow>{
                              {2023, 12, 8, "2024-01-11", "DICIEMBRE 2023"},
                              {2024, 3, 8, "2024-04-12", "MARZO 2024"},
                              {2024, 3, 9, "2024-04-12", "MARZO 2024"},
                              {2024, 4, 8, "2024-05-13", "ABRIL 2024 CON T"},
                              {2024, 6, 10, "1975-07-10", "JUNIO 2024"},
                              {2024, 7, 8, "2024-08-12", "JULIO 2024"},
                          }));

    // The same file again changes nothing.
    const auto before = dueRows(t);
    t.dialogs().clear();
    t.dialogs().nextFile(kFixtures + "vencimientos_segunda.txt");
    EXPECT_EQ(PIMPORTAVENC(ctx), 0);
    EXPECT_EQ(dueRows(t), before);
    // A repeated run must also commit or roll back everything it opened.
    EXPECT_EQ(t.db().transactionDepth(), 0);
}

TEST(PIMPORTAVENC, CancelOpenFailureAndBusyFileWriteNothing) {
    TestDatabase t;
    // Cancelled file choice; the question opened in the data file's folder.
    EXPECT_EQ(PIMPORTAVENC(t.ctx()), 1);
    EXPECT_EQ(t.dialogs().texts(), Texts{"Cancela"});
    ASSERT_FALSE(t.dialogs().shown().empty());
    EXPECT_EQ(std::filesystem::path(t.dialogs().shown()[0].caption), std::filesystem::path(t.path()).parent_path());

    // A path that cannot be opened (a missing file, then a folder).
    for (const std::string& path : {t.folder() + "no-existe.txt", t.folder()}) {
        t.dialogs().clear();
        t.dialogs().nextFile(path);
        EXPECT_EQ(PIMPORTAVENC(t.ctx()), 1);
        EXPECT_EQ(t.dialogs().texts(), Texts{"Error de Apertura"}) << path;
    }

    // Another workstation keeps the file busy: nothing is written, and no "Proceso Terminado".
    auto other = t.openSecond();
    // The second connection holds an open transaction. The 50 ms busy timeout makes the import
    // give up quickly instead of waiting.
    ASSERT_TRUE(other->begin());
    t.db().setBusyTimeout(50);
    t.dialogs().clear();
    t.dialogs().nextFile(kFixtures + "vencimientos.txt");
    EXPECT_EQ(PIMPORTAVENC(t.ctx()), 1);
    // The other connection's transaction is ended before the checks read the table back.
    other->rollback();
    ExpectTheOneRefusal(t.dialogs());
    EXPECT_TRUE(dueRows(t).empty());
    EXPECT_EQ(t.db().transactionDepth(), 0);
}

TEST(PIMPORTAVENC, PathIsTrimmedAndUnreadableLinesAreSkipped) {
    TestDatabase t;
    const std::string path = writeTemp(t, "v.txt", QByteArray::fromStdString(
        "2024;3;8;11/04/2024;MARZO\n2024;4;8;1\0/05/2024;NUL\n2024;5;8;10/06/2024;MAYO"s));
    // The blanks around the chosen path are trimmed before the file is opened.
    t.dialogs().nextFile("  " + path + "  ");
    EXPECT_EQ(PIMPORTAVENC(t.ctx()), 0);
    EXPECT_EQ(t.dialogs().texts(), (Texts{"Proceso Terminado", "No se importó por errores la línea 2."}));
    EXPECT_EQ(dueRows(t).size(), 2u);
}

// Only dates not yet stored are added, and the stored descriptions are kept. The expected
// independence-day text is exactly 40 characters long and ends mid-word.
TEST(PIMPORTAFERIADOS, AddsNewDatesOnlyAndListsBadLines) {
    TestDatabase t;
    AddHoliday(t, Date(2024, 5, 1), "DIA DEL TRABAJADOR");
    AddHoliday(t, Date(2025, 1, 1), "PRIMERO DE ENERO");
    int pumps = 0;
    Context ctx = t.ctx();
    // The hook is set on a copy of the context, so only the calls in this test count pumps.
    ctx.pumpEvents = [&] { ++pumps; };

    t.dialogs().nextFile(kFixtures + "feriados.txt");
    PIMPORTAFERIADOS(ctx);
    ASSERT_GE(t.dialogs().shown().size(), 1u);
    EXPECT_EQ(t.dialogs().shown()[0].text, "ACTUALIZACION DE TABLAS DE DIAS NO LABORABLES");
    EXPECT_EQ(t.dialogs().texts(),
              (Texts{"Proceso Terminado", "No se importaron por errores las líneas 4, 5 y 6."}));
    using Rows = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(holidayRows(t), (Rows{
                                  {"2024-05-01", "DIA DEL TRABAJADOR"},
                                  {"2024-07-09", "DIA DE LA INDEPENDENCIA CON UNA DESCRIPC"},
                                  {"2024-12-25", "NAVIDAD"},
                                  {"2025-01-01", "PRIMERO DE ENERO"},
                              }));
    EXPECT_EQ(pumps, 1);  // one line met a stored date

    // A second run adds nothing and still says "Proceso Terminado".
    t.dialogs().clear();
    t.dialogs().nextFile(kFixtures + "feriados.txt");
    PIMPORTAFERIADOS(ctx);
    // Bad lines are reported again on the second run, even though nothing new is added.
    EXPECT_EQ(t.dialogs().texts(),
              (Texts{"Proceso Terminado", "No se importaron por errores las líneas 4, 5 y 6."}));
    EXPECT_EQ(holidayRows(t).size(), 4u);
    EXPECT_EQ(t.db().transactionDepth(), 0);
}

// The fixture holds a non-ASCII "Ñ" in a single-byte encoding, and it must come back as the same
// character.
TEST(PIMPORTAFERIADOS, AnsiTextIsRead) {
    TestDatabase t;
    t.dialogs().nextFile(kFixtures + "feriados.txt");
    PIMPORTAFERIADOS(t.ctx());
    const auto rows = holidayRows(t);
    ASSERT_EQ(rows.size(), 3u);
    // rows[2] is the last row in IFERIADO order, the 2025 date.
    EXPECT_EQ(rows[2], (std::pair<std::string, std::string>{"2025-01-01", "AÑO NUEVO"}));
}

TEST(PIMPORTAFERIADOS, CancelAndOpenFailure) {
    TestDatabase t;
    // Unlike PIMPORTAVENC, this import's return value is not checked here, only its messages and
    // the table.
    PIMPORTAFERIADOS(t.ctx());
    EXPECT_EQ(t.dialogs().texts(), Texts{"Cancela"});
    t.dialogs().clear();
    t.dialogs().nextFile(t.folder() + "no-existe.txt");
    PIMPORTAFERIADOS(t.ctx());
    EXPECT_EQ(t.dialogs().texts(), Texts{"Error de Apertura"});
    EXPECT_TRUE(holidayRows(t).empty());
}

// With 45 skipped lines, the text lists numbers 1 to 40 and sums up the other five as "y 5 más".
TEST(SkippedLinesText, ListsTheFirstFortyLines) {
    std::vector<int> lines;
    for (int i = 1; i <= 45; ++i)
        lines.push_back(i);
    const std::string text = calendar::SkippedLinesText(lines);
    EXPECT_EQ(text.find("No se importaron por errores las líneas 1, 2, 3,"), 0u);
    EXPECT_NE(text.find(", 40 y 5 más."), std::string::npos);
}

}  // namespace
}  // namespace tarvi::test
