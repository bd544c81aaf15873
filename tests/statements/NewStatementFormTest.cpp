// The new-statement form WNUEVADECLA: the period check on leaving the month box and the save,
// as a table of paths.
#include "SecondHalfRows.h"

#include "statements/ui/WNUEVADECLA.h"
#include "support/DamagedPage.h"
#include "support/UnreadableTables.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>
#include <set>

namespace tarvi::statements {
namespace {

using test::Statement;

// One path through the form. answers are queued in order for the Yes/No boxes it raises, and
// messages lists the dialog texts expected, in order.
struct Path {
    const char* name;
    std::function<void(WNUEVADECLA&, test::TestDatabase&)> script;  // types, checks, saves
    std::vector<bool> answers;
    std::vector<std::string> messages;
    // Statements of A-1 in March and January 2024 afterwards: "year/month-seq@due" each.
    std::vector<std::string> stored;
};

class NewStatementForm : public test::SecondHalfFormTest {
protected:
    // Due dates exist for 2024/3, 2024/1 and 2023/3 only, so month 5 of 2024 has none. The two
    // January 2024 statements, with sequences 0 and 1, make 2 the next rectification.
    NewStatementForm() {
        test::AddAgent(tdb, "A-1", "ALFA", 1);
        test::AddDueDate(tdb, 2024, 3, 1, Date(2024, 4, 15));
        test::AddDueDate(tdb, 2024, 1, 1, Date(2024, 2, 15));
        test::AddDueDate(tdb, 2023, 3, 1, Date(2023, 4, 14));
        test::AddRecord(tdb.db(), db::DeclaraMap(), Statement("A-1", 2024, 1, 0));
        test::AddRecord(tdb.db(), db::DeclaraMap(), Statement("A-1", 2024, 1, 1));
    }
    std::vector<std::string> Stored() {
        std::vector<std::string> out;
        // Rows are read in IDECLARA order. That is why the 2023 row in one path comes before the
        // January 2024 rows.
        db::Recordset rs(tdb.db(), "DECLARA", "IDECLARA");
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const auto d = db::DeclaraMap().read(rs);
            out.push_back(d.decPeriodo + "@" + d.decFecVenc.toIso());
        }
        return out;
    }
};

// Types the period and leaves the month box (the check runs).
void Type(WNUEVADECLA& f, const char* year, const char* month) {
    // If either box is missing, Type returns without typing, and the path then fails on its own
    // expectations.
    auto* y = test::ShellTest::Find<QLineEdit>(f, "edtGXVDecano");
    auto* m = test::ShellTest::Find<QLineEdit>(f, "edtGXVDecmes");
    if (!y || !m)
        return;
    y->setText(QString::fromLatin1(year));
    m->setText(QString::fromLatin1(month));
    // Moving focus out of the month box is what makes the form run its period check.
    test::MoveFocus(m, y);
}
void Save(WNUEVADECLA& f) { test::ShellTest::ClickButton(f, "Grabo"); }

const std::string kAsk = "Ya existe Periodo!. Genera Rectificativa?";
const std::string kJan0 = "2024/01-0@0100-01-01";
// The two seeded January statements read back with due date 0100-01-01.
const std::string kJan1 = "2024/01-1@0100-01-01";
const std::string kAgentGone =
    "El Agente ya no existe: fue eliminado en otra estación de trabajo.\nNo se grabó la Declaración Jurada.";

TEST_F(NewStatementForm, PathsOfTheCheckAndTheSave) {
    const std::vector<Path> paths = {
        {"new period",
         [](WNUEVADECLA& f, test::TestDatabase&) {
             Type(f, "2024", "3");
             // A period with no statements gets sequence 0, and the due date is taken from the
             // due-date table: 2024/3 shows 15/04/2024.
             EXPECT_EQ(f.sequence(), 0);
             EXPECT_EQ(TextOf(f, "edtGXVVenfecha"), "15/04/2024");
             Save(f);
         },
         {}, {}, {kJan0, kJan1, "2024/03-0@2024-04-15"}},
        {"existing, Yes: the next rectification",
         [](WNUEVADECLA& f, test::TestDatabase&) {
             Type(f, "2024", "1");
             // January 2024 already has sequences 0 and 1, so answering Yes proposes 2.
             EXPECT_EQ(f.sequence(), 2);
             Save(f);
         },
         {true}, {kAsk}, {kJan0, kJan1, "2024/01-2@2024-02-15"}},
        {"existing, No: refused",
         [](WNUEVADECLA& f, test::TestDatabase&) {
             Type(f, "2024", "1");
             Save(f);
         },
         {false}, {kAsk, kMsgPeriodExists}, {kJan0, kJan1}},
        {"no due date closes the form",
         [](WNUEVADECLA& f, test::TestDatabase&) { Type(f, "2024", "5"); },
         {}, {"No encuentra Fecha Vencimiento!", "Actualize Tabla de Fechas Vencimiento!"}, {kJan0, kJan1}},
        {"untouched form checks at the save",
         [](WNUEVADECLA& f, test::TestDatabase&) { Save(f); },
         {}, {"No encuentra Fecha Vencimiento!", "Actualize Tabla de Fechas Vencimiento!"}, {kJan0, kJan1}},
        {"year changed after the check is checked again",
         [](WNUEVADECLA& f, test::TestDatabase&) {
             Type(f, "2024", "3");
             // After 2024/3 has been checked, the year is changed to 2023 without leaving the
             // month box. The save runs the check again and stores 2023/03 with that period's due
             // date.
             if (auto* year = Find<QLineEdit>(f, "edtGXVDecano"))
                 year->setText("2023");
             Save(f);
         },
         {}, {}, {"2023/03-0@2023-04-14", kJan0, kJan1}},
        {"a re-check after a proposal asks again from sequence 0",
         [](WNUEVADECLA& f, test::TestDatabase&) {
             Type(f, "2024", "1");
             EXPECT_EQ(f.sequence(), 2);
             // A second check of the same period asks again. Answering Yes again proposes 2 again
             // rather than 3.
             Type(f, "2024", "1");
             EXPECT_EQ(f.sequence(), 2);
             Save(f);
         },
         {true, true}, {kAsk, kAsk}, {kJan0, kJan1, "2024/01-2@2024-02-15"}},
        {"created by another workstation before the save",
         [](WNUEVADECLA& f, test::TestDatabase& t) {
             Type(f, "2024", "3");
             // A second connection inserts 2024/3 sequence 0 between the check and the save, so
             // the save finds the period taken. Only the inserted row, which has no due date of
             // its own, remains.
             t.openSecond()->exec(
                 "INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec, DecPeriodo) VALUES ('A-1', 2024, 3, 0, "
                 "'OTRA')");
             Save(f);
         },
         {}, {kMsgPeriodExists}, {kJan0, kJan1, "OTRA@0100-01-01"}},
        {"the agent deleted by another workstation before the save",
         [](WNUEVADECLA& f, test::TestDatabase& t) {
             Type(f, "2024", "3");
             t.openSecond()->exec("DELETE FROM MAESTRO");
             Save(f);
             // The agent is added back so that the paths after this one find it again.
             test::AddAgent(t, "A-1", "ALFA", 1);
         },
         {}, {kAgentGone}, {kJan0, kJan1}},
        {"the agent deleted before a rectification",
         [](WNUEVADECLA& f, test::TestDatabase& t) {
             Type(f, "2024", "1");
             t.openSecond()->exec("DELETE FROM MAESTRO");
             Save(f);
             test::AddAgent(t, "A-1", "ALFA", 1);
         },
         {true}, {kAsk, kAgentGone}, {kJan0, kJan1}},
        {"a rectification whose commit another workstation holds up",
         [](WNUEVADECLA& f, test::TestDatabase& t) {
             Type(f, "2024", "1");
             auto other = t.openSecond();
             // A read left open on the second connection stops this connection's commit. The 50 ms
             // busy timeout makes the save give up quickly and show the busy message. pending
             // stays open until the lambda ends.
             db::Recordset pending(*other, "DECLARA", "IDECLARA");  // a read left pending there
             ASSERT_TRUE(pending.moveFirst());
             t.db().setBusyTimeout(50);
             Save(f);
         },
         {true},
         {kAsk, db::DataFileBusyMessage()},
         {kJan0, kJan1}},
    };
    for (const Path& p : paths) {
        test::TestDatabase& t = tdb;
        // Each path starts from the two seeded January statements only, so that rows written by
        // one path do not reach the next.
        tdb.exec("DELETE FROM DECLARA WHERE NOT (DecAno = 2024 AND DecMes = 1 AND DecSec < 2)");
        tdb.dialogs().clear();
        for (bool a : p.answers)
            tdb.dialogs().nextAnswer(a);
        // The script runs once the form is shown, inside the wait of GXObjDsp below. t is captured
        // so a script can open the second connection.
        Soon<WNUEVADECLA>([&p, &t](WNUEVADECLA& f) { p.script(f, t); });
        std::string agent = "A-1";
        WNUEVADECLA::GXObjDsp(agent);
        // The agent parameter comes back unchanged on every path.
        EXPECT_EQ(agent, "A-1") << p.name;
        EXPECT_EQ(tdb.dialogs().texts(), p.messages) << p.name;
        EXPECT_EQ(Stored(), p.stored) << p.name;
    }
}

TEST_F(NewStatementForm, NoMoreThanNineRectifications) {
    for (int s = 2; s <= 9; ++s)
        test::AddRecord(tdb.db(), db::DeclaraMap(), Statement("A-1", 2024, 1, s));
    tdb.dialogs().nextAnswer(true);
    Soon<WNUEVADECLA>([](WNUEVADECLA& f) {
        Type(f, "2024", "1");
        EXPECT_EQ(f.sequence(), 10);
        Save(f);
    });
    std::string agent = "A-1";
    WNUEVADECLA::GXObjDsp(agent);
    EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{kAsk, kMsgTooManyRectifications}));
    db::Recordset rs(tdb.db(), "DECLARA", "IDECLARA");
    EXPECT_EQ(rs.recordCount(), 10);
}

// By keys only: the year, Enter, the month, Enter. Enter reads each box before it shows the
// values again, and from the month it goes back to the year, never to "Cancelar".
TEST_F(NewStatementForm, ByKeysEnterTakesThePeriodTypedAndNeverLandsOnCancel) {
    Soon<WNUEVADECLA>([this](WNUEVADECLA& f) {
        auto* year = Find<QLineEdit>(f, "edtGXVDecano");
        auto* month = Find<QLineEdit>(f, "edtGXVDecmes");
        ASSERT_TRUE(year && month);
        ASSERT_EQ(QApplication::focusWidget(), year);
        typeKeys("2024");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(year->text(), "2024");
        ASSERT_EQ(QApplication::focusWidget(), month);
        typeKeys("03");
        pressKey(Qt::Key_Return);
        // Enter reads the month box and shows the value again, so "03" becomes "3". The check then
        // sets sequence 0 and the 2024/3 due date.
        EXPECT_EQ(month->text(), "3");
        EXPECT_EQ(f.sequence(), 0);
        EXPECT_EQ(f.dueDate(), Date(2024, 4, 15));
        EXPECT_EQ(QApplication::focusWidget(), year);
        // Two more Enters go from the year to the month and back to the year, so the form stays
        // loaded, which would not be so if Cancelar had been pressed.
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
        EXPECT_FALSE(f.isUnloaded()) << "no Enter pressed Cancelar";
        Save(f);
    });
    std::string agent = "A-1";
    WNUEVADECLA::GXObjDsp(agent);
    EXPECT_TRUE(tdb.dialogs().texts().empty());
    EXPECT_EQ(Stored(), (std::vector<std::string>{kJan0, kJan1, "2024/03-0@2024-04-15"}));
}

// A damaged page of the statements' table: a period the check cannot read, or a statement the save
// cannot write, is said in one box per act (that the file is damaged and how to put the backup
// back), never as "Ya existe Periodo!" or a bare error, and the form closes on the save.
TEST_F(NewStatementForm, ADamagedStatementsTableIsSaidOncePerActAndNothingMore) {
    test::DamageTablePageUnder(tdb.db(), "DECLARA");
    const struct {
        const char* month;
        int toldByTheCheck;  // 1 for a period the table holds: its row is read
    } cases[] = {{"1", 1}, {"3", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        tdb.dialogs().clear();
        Soon<WNUEVADECLA>([this, &c](WNUEVADECLA& f) {
            Type(f, "2024", c.month);
            QApplication::processEvents();  // the program-wide notice, had the form not told it
            EXPECT_EQ(tdb.dialogs().texts().size(), static_cast<std::size_t>(c.toldByTheCheck));
            if (c.toldByTheCheck)
                test::ExpectDamageToldOnce(tdb.dialogs().texts());
            EXPECT_FALSE(f.isUnloaded());
            tdb.dialogs().clear();
            Save(f);
            QApplication::processEvents();
            test::ExpectDamageToldOnce(tdb.dialogs().texts());
            EXPECT_EQ(tdb.dialogs().texts().size(), 1u);
        });
        std::string agent = "A-1";
        WNUEVADECLA::GXObjDsp(agent);
    }
}

// The period's statements could not be read for the rectification's sequence: none is proposed (1
// would follow a period without statements), the one box says why, and nothing is written.
TEST_F(NewStatementForm, ARectificationWhoseSequenceCannotBeReadIsNotProposed) {
    // The optional is shared between the box hook and the script. It is filled only when the
    // question box first shows, so the check reads the table normally and only the read for the
    // sequence fails.
    auto unreadable = std::make_shared<std::optional<test::UnreadableTables>>();
    tdb.dialogs().onShow([this, unreadable](const ScriptedDialogs::Shown& box) {
        if (box.text == kAsk && !*unreadable)
            unreadable->emplace(tdb.db(), std::set<std::string>{"DECLARA"});
    });
    tdb.dialogs().nextAnswer(true);
    Soon<WNUEVADECLA>([this, unreadable](WNUEVADECLA& f) {
        Type(f, "2024", "1");
        QApplication::processEvents();
        // No sequence is proposed: it stays 0 rather than becoming 1 as if the period had no
        // statements.
        EXPECT_EQ(f.sequence(), 0);
        EXPECT_EQ(tdb.dialogs().texts(),
                  (std::vector<std::string>{kAsk, "No se pudo proponer la Rectificativa. No se pudo leer el archivo "
                                                  "de datos. Intente nuevamente; si vuelve a ocurrir, verifique el "
                                                  "acceso a la carpeta de datos."}));
        // The table is made readable again before cancelling, so Stored() below can read it.
        unreadable->reset();
        ClickButton(f, "Btn_cancel");
    });
    std::string agent = "A-1";
    WNUEVADECLA::GXObjDsp(agent);
    EXPECT_EQ(Stored(), (std::vector<std::string>{kJan0, kJan1}));
}

TEST_F(NewStatementForm, ShowsTheAgentAndPutsGraboUnderAcciones) {
    Soon<WNUEVADECLA>([this](WNUEVADECLA& f) {
        // The agent's name and code are shown from the record added in the fixture.
        EXPECT_EQ(TextOf(f, "edtGXA7"), "ALFA");
        EXPECT_EQ(TextOf(f, "edtGXA4"), "A-1");
        // The form's own item sits at position 33, and an action with id "Grabo" is present in the
        // menus.
        EXPECT_NE(frame.menus().action(33), nullptr);
        EXPECT_NE(frame.menus().actionById(QStringLiteral("Grabo")), nullptr);
        // The year typed at once replaces the "0" shown, not follows it.
        QWidget* start = f.focusWidget();
        ASSERT_EQ(start, f.findChild<QLineEdit*>("edtGXVDecano"));
        QTest::keyClicks(start, "2026");
        EXPECT_EQ(TextOf(f, "edtGXVDecano"), "2026");
        ClickButton(f, "Btn_cancel");
    });
    std::string agent = "A-1";
    WNUEVADECLA::GXObjDsp(agent);
    EXPECT_TRUE(tdb.dialogs().texts().empty());
}

}  // namespace
}  // namespace tarvi::statements
