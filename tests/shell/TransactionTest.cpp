// The transaction form over LOCALIDAD: modes, key check, concurrency check, lock, delete.
#include "support/OtherWorkstation.h"
#include "support/ShellFixture.h"

#include "support/OneRefusal.h"
#include "shell/Boxes.h"
#include "shell/StdMenu.h"
#include "shell/TransactionForm.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvi::test {
namespace {

// Enters a transaction form: `before` sets the entry values, `during` runs inside its wait,
// `after` reads the values the closed form writes back.
template <class T>
void Enter(const std::function<void(T&)>& before, const std::function<void(T&)>& during,
           const std::function<void(T&)>& after = {}) {
    // When the entry does not open, the object tests false and none of the callbacks runs; tests
    // that must see `during` run set a flag such as `ran` and check it afterwards.
    shell::WaitingEntry<T> f;
    if (!f)
        return;
    before(*f.form());
    // The zero-delay timer fires only once `f.run()` below spins the form's wait, so `during` acts
    // on a waiting form; the QPointer goes null if the form is destroyed first, and then `during`
    // is skipped.
    QTimer::singleShot(0, [form = QPointer<T>(f.form()), during] {
        if (form)
            during(*form);
        // A test that failed half-way must not leave the wait running.
        if (form && !form->isUnloaded())
            form->closeForFrame();
    });
    // `after` reads back the closed form's values only when `run()` returns true and an `after`
    // was given; the default empty function is never called.
    if (f.run() && after)
        after(*f.form());
}

// A test transaction over LOCALIDAD whose mode is set by the caller and stays as set
// (ModePolicy::Fixed), keyed by the code alone.
class TLoc : public shell::TransactionForm {
public:
    static constexpr const char* kName = "TLOCTEST";
    TLoc() : TransactionForm(kName, "Localidad", "LOCALIDAD", ModePolicy::Fixed) {
        auto* l = new QVBoxLayout(this);
        code = new shell::NumberBox("edtLocCod", 4, 0, "###0", this);
        name = new shell::UpperBox("edtLocDes", this);
        province = new shell::NumberBox("edtLocProv", 2, 0, "#0", this);
        confirmButton = new QPushButton("Confirmar", this);
        cancelButton = new QPushButton("Cancelar", this);
        for (QWidget* w : std::initializer_list<QWidget*>{code, name, province, confirmButton, cancelButton})
            l->addWidget(w);
        // The order of addField numbers the fields from 1: field 1 is the code, marked as key and
        // read back by `fieldInteger(1)`; field 2 is the name that checkRule tests; field 3 the
        // province.
        addField("LocCod", code, true);
        addField("LocDes", name);
        addField("LocProv", province);
        setButtons(confirmButton, cancelButton);
    }
    // Runs `during` inside the form's wait, then returns the mode and code written back.
    static void Run(std::string& mode, std::int64_t& loc, const std::function<void(TLoc&)>& during) {
        Enter<TLoc>(
            [&](TLoc& f) {
                f.setEntryMode(mode);
                f.setKey({db::Value{loc}});
            },
            during,
            [&](TLoc& f) {
                // `mode` and `loc` are in-out: after the form closes they hold what it wrote back,
                // e.g. an update of code 1 leaves `loc` at 1.
                mode = f.entryMode();
                loc = f.fieldInteger(1);
            });
    }
    shell::NumberBox* code;
    shell::UpperBox* name;
    shell::NumberBox* province;
    QPushButton* confirmButton;
    QPushButton* cancelButton;

protected:
    // Only an empty name (field 2) is refused, with a warning; every other field passes.
    bool checkRule(int field) override {
        if (field == 2 && fieldText(2).empty()) {
            dialogs().message("Ingrese la localidad", BoxIcon::Warning);
            return false;
        }
        return true;
    }
};

// Each test starts with LOCALIDAD row 1 named ALFA, the frame as the active window and an empty
// log of status-bar writes.
class Transaction : public ShellTest {
protected:
    Transaction() {
        tdb.exec("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (1, 1, 'ALFA', '3000')");
        // Qt holds back the focus asked of a widget in an inactive window until that window
        // becomes active, so without this the focus-driven key checks in these tests would not
        // run.
        QApplication::setActiveWindow(&frame);
        // What the status bar was given, in order ("2:Done"; "-" for a clearing).
        QObject::connect(&frame.statusPanels(), &shell::StatusPanels::panelWritten,
                         [this](int panel, const QString& text) {
                             statusLog.push_back(std::to_string(panel) + ":" + text.toStdString());
                         });
        QObject::connect(&frame.statusPanels(), &shell::StatusPanels::panelsCleared,
                         [this] { statusLog.push_back("-"); });
    }
    std::vector<std::string> statusLog;
    bool logged(const std::string& entry) const {
        return std::find(statusLog.begin(), statusLog.end(), entry) != statusLog.end();
    }
    std::string storedName() {
        std::vector<std::vector<db::Value>> rows;
        EXPECT_TRUE(tdb.db().query("SELECT LocDes FROM LOCALIDAD WHERE LocCod = 1", {}, rows));
        return rows.empty() ? "<none>" : std::get<std::string>(rows[0][0]);
    }
    // The user enters the name box (the key check runs) and types a new name.
    static void Edit(TLoc& f, const QString& text) {
        f.name->setFocus();
        // Processing events delivers the focus change so the key check loads the stored row first;
        // setting the text before it would let that load overwrite the typed name, as the reload
        // in the concurrency test shows.
        QApplication::processEvents();
        f.name->setText(text);
    }
};

TEST_F(Transaction, ConcurrentChangeIsReportedAndNothingWritten) {
    std::string mode = "UPD";
    std::int64_t loc = 1;
    bool ran = false;
    TLoc::Run(mode, loc, [&](TLoc& f) {
        EXPECT_EQ(frame.statusPanels().panelText(1), "Actualiza");
        Edit(f, "MIA");
        EXPECT_EQ(f.name->text(), "MIA");
        // A second connection changes row 1 after the form read it, so the confirm finds the row
        // no longer as read: it reports that, writes nothing and keeps the form open.
        auto second = tdb.openSecond();
        ASSERT_TRUE(second->exec("UPDATE LOCALIDAD SET LocDes = 'DE OTRO' WHERE LocCod = 1"));
        f.confirmButton->click();
        EXPECT_EQ(tdb.dialogs().texts().back(), "LOCALIDAD fue modificada.");
        EXPECT_EQ(storedName(), "DE OTRO");
        EXPECT_FALSE(f.isUnloaded());
        // Entering the first box again runs the key check and shows the row as now stored.
        f.province->setFocus();
        QApplication::processEvents();
        f.name->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f.name->text(), "DE OTRO");
        ran = true;
        f.cancelButton->click();
    });
    // `ran` proves `during` got through to its end, which a skipped or aborted lambda would not.
    EXPECT_TRUE(ran);
    EXPECT_EQ(storedName(), "DE OTRO");
}

TEST_F(Transaction, UpdateWritesShowsDoneAndCloses) {
    std::string mode = "UPD";
    std::int64_t loc = 1;
    TLoc::Run(mode, loc, [&](TLoc& f) {
        Edit(f, "NUEVO NOMBRE");
        // Cleared after the edit so the log holds only what the confirm and the closing form
        // write.
        statusLog.clear();
        f.confirmButton->click();
    });
    EXPECT_EQ(storedName(), "NUEVO NOMBRE");
    EXPECT_EQ(loc, 1);
    EXPECT_TRUE(shell::FormBase::allLoaded().empty());
    // "Done" is drawn once the write is committed, then the closing form empties the panels.
    const auto done = std::find(statusLog.begin(), statusLog.end(), "2:Done");
    ASSERT_NE(done, statusLog.end());
    // The search for the clearing starts at "Done", so only a clearing after it passes.
    EXPECT_NE(std::find(done, statusLog.end(), "-"), statusLog.end());
    EXPECT_EQ(frame.statusPanels().panelText(2), "");
}

// By keys only: Enter from the last box goes to the confirm, never to "Cancelar", and Enter on
// it writes.
TEST_F(Transaction, ByKeysEnterFromTheLastBoxGoesToTheConfirmWhichEnterPresses) {
    std::string mode = "UPD";
    std::int64_t loc = 1;
    TLoc::Run(mode, loc, [&](TLoc& f) {
        // Tab as the reason makes the focus arrive as if by keyboard; selectAll lets the typed
        // keys replace ALFA.
        f.name->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        f.name->selectAll();
        typeKeys("OTRO");
        pressKey(Qt::Key_Return);
        // A failed ASSERT only leaves this lambda; Enter's timer then closes the form so the wait
        // still ends.
        ASSERT_EQ(QApplication::focusWidget(), f.province);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.confirmButton);
        pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(storedName(), "OTRO");
    EXPECT_TRUE(shell::FormBase::allLoaded().empty());
}

TEST_F(Transaction, AFailedWriteKeepsTheFormAndTheValuesWithoutDone) {
    std::string mode = "INS";
    std::int64_t loc = 2;
    // A 50 ms busy wait makes the confirm give up quickly on the write lock the second connection
    // takes with BEGIN IMMEDIATE, instead of waiting it out.
    tdb.db().setBusyTimeout(50);
    TLoc::Run(mode, loc, [&](TLoc& f) {
        Edit(f, "NUEVA");
        auto second = tdb.openSecond();
        ASSERT_TRUE(second->exec("BEGIN IMMEDIATE"));
        // Cleared so that the only text seen is the confirm's refusal.
        tdb.dialogs().clear();
        f.confirmButton->click();
        // Releasing the lock is what lets the second confirm below write row 2.
        ASSERT_TRUE(second->exec("ROLLBACK"));
        // In Spanish, with the number and what to do: never the engine's words.
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{
                                             "Error No. 3260 Otra estación de trabajo tiene reservado el archivo de "
                                             "datos: no se modificó nada. Intente nuevamente."});
        EXPECT_FALSE(f.isUnloaded());
        EXPECT_EQ(f.name->text(), "NUEVA");
        EXPECT_FALSE(logged("2:Done"));
        // Once the file is free the same confirm writes.
        f.confirmButton->click();
    });
    EXPECT_TRUE(logged("2:Done"));
    std::vector<std::vector<db::Value>> rows;
    ASSERT_TRUE(tdb.db().query("SELECT LocDes FROM LOCALIDAD WHERE LocCod = 2", {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<std::string>(rows[0][0]), "NUEVA");
}

// Held past the wait (another workstation's write that does not end): the confirm says so.
TEST_F(Transaction, LockedRowSaysTheOneRefusalAndALaterConfirmWrites) {
    std::string mode = "UPD";
    std::int64_t loc = 1;
    tdb.db().setBusyTimeout(100);
    TLoc::Run(mode, loc, [&](TLoc& f) {
        Edit(f, "MIA");
        {
            auto second = tdb.openSecond();
            ASSERT_TRUE(second->exec("BEGIN IMMEDIATE"));
            tdb.dialogs().clear();
            f.confirmButton->click();
            // The one refusal of a held file, with its icon, as every task says it.
            test::ExpectTheOneRefusal(tdb.dialogs());
            EXPECT_EQ(f.name->text(), "MIA");
            ASSERT_TRUE(second->exec("ROLLBACK"));
        }
        f.confirmButton->click();
    });
    EXPECT_EQ(storedName(), "MIA");
}

// Another workstation's write (an import) holds the file when the person saves: the save waits,
// says so after a moment, and writes once the other is done; nothing else is said.
TEST_F(Transaction, ASaveWaitsForAnotherWorkstationsWriteSayingSoThenWrites) {
    using namespace std::chrono_literals;
    struct Case {
        const char* mode;
        std::int64_t loc;
    };
    // Both an update of the existing row 1 and an insert of a new row 2 must wait the same way.
    for (const Case& c : {Case{"UPD", 1}, Case{"INS", 2}}) {
        SCOPED_TRACE(c.mode);
        std::string mode = c.mode;
        std::int64_t loc = c.loc;
        // Shared so the copy the callback captures writes the same flag this loop reads after the
        // form closes.
        auto noticeShown = std::make_shared<bool>(false);
        statusLog.clear();
        TLoc::Run(mode, loc, [&](TLoc& f) {
            Edit(f, "ESPERADA");
            tdb.dialogs().clear();
            // Going by its arguments, the other workstation writes for 1500 ms and at 900 ms runs
            // the lambda in this program, so the notice is checked while the save still waits.
            OtherWorkstation other(tdb.path(), 1500ms,
                                   {{900ms, OtherWorkstation::InProgram([=] { *noticeShown = WaitNoticeShown(); })}});
            f.confirmButton->click();
            // The click returns only once the save has written, so the form is already unloaded
            // here.
            EXPECT_TRUE(f.isUnloaded());
        });
        EXPECT_TRUE(*noticeShown);
        EXPECT_FALSE(WaitNoticeShown());
        EXPECT_TRUE(tdb.dialogs().texts().empty()) << tdb.dialogs().texts().front();
        EXPECT_TRUE(logged("2:Done"));
        std::vector<std::vector<db::Value>> rows;
        ASSERT_TRUE(tdb.db().query("SELECT LocDes FROM LOCALIDAD WHERE LocCod = ?1", {db::Value{c.loc}}, rows));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(std::get<std::string>(rows[0][0]), "ESPERADA");
    }
}

TEST_F(Transaction, DeleteAsksWithYesAsDefaultAndNoWritesNothing) {
    std::string mode = "DLT";
    std::int64_t loc = 1;
    // The delete mode confirms at once; answering No keeps the row.
    tdb.dialogs().nextAnswer(false);
    // The DLT form asks on opening, so `during` has nothing to do.
    TLoc::Run(mode, loc, [](TLoc&) {});
    ASSERT_FALSE(tdb.dialogs().shown().empty());
    EXPECT_EQ(tdb.dialogs().shown().back().text, "¿Realmente desea eliminar estos datos? ");
    EXPECT_TRUE(tdb.dialogs().shown().back().defaultYes);
    EXPECT_EQ(storedName(), "ALFA");

    // After the clear no answer is scripted, so the question gets Yes, its default, and row 1 is
    // deleted.
    tdb.dialogs().clear();
    TLoc::Run(mode, loc, [](TLoc&) {});
    EXPECT_EQ(storedName(), "<none>") << "Yes (the default) deletes";
}

TEST_F(Transaction, InsertOfAnExistingKeyIsRefused) {
    std::string mode = "INS";
    std::int64_t loc = 1;
    TLoc::Run(mode, loc, [&](TLoc& f) {
        // Entering the name box runs the key check, which in INS mode refuses the code 1 that
        // already exists.
        f.name->setFocus();
        QApplication::processEvents();
    });
    ASSERT_FALSE(tdb.dialogs().texts().empty());
    EXPECT_EQ(tdb.dialogs().texts()[0], "Ya existe el registro");
    EXPECT_EQ(storedName(), "ALFA");
}

TEST_F(Transaction, DisplayModeShowsTheRowReadOnlyAndAMissingRowCloses) {
    std::string mode = "DSP";
    std::int64_t loc = 1;
    TLoc::Run(mode, loc, [&](TLoc& f) {
        EXPECT_EQ(f.name->text(), "ALFA");
        EXPECT_TRUE(f.name->isReadOnly());
        EXPECT_EQ(frame.statusPanels().panelText(1), "Visualizar");
        f.confirmButton->click();
        EXPECT_FALSE(f.isUnloaded()) << "display never writes";
        f.cancelButton->click();
    });
    // No row 7 exists: the form says so and closes by itself, and Enter's checks skip the close it
    // would otherwise make.
    loc = 7;
    TLoc::Run(mode, loc, [](TLoc&) {});
    EXPECT_EQ(tdb.dialogs().texts().back(), "No se encontro el registro");
}

// A transaction whose mode follows the key, over VENAGENTE: three key fields, a date, a text.
class TVen : public shell::TransactionForm {
public:
    static constexpr const char* kName = "TVENTEST";
    TVen() : TransactionForm(kName, "VenAgente", "VENAGENTE", ModePolicy::FollowsKey) {
        auto* l = new QVBoxLayout(this);
        year = new shell::NumberBox("edtAno", 4, 0, "###0", this);
        month = new shell::NumberBox("edtMes", 2, 0, "#0", this);
        group = new shell::NumberBox("edtDia", 2, 0, "#0", this);
        date = new shell::DateBox("edtFecha", this);
        desc = new shell::TextBox("edtDesc", this);
        confirmButton = new QPushButton("Grabar", this);
        cancelButton = new QPushButton("Cancelar", this);
        for (QWidget* w : std::initializer_list<QWidget*>{year, month, group, date, desc, confirmButton, cancelButton})
            l->addWidget(w);
        // Fields 1 to 3 are the key in that order; field 4, the date, is the one checkRule
        // records.
        addField("VenAno", year, true);
        addField("VenMes", month, true);
        addField("VenDia", group, true);
        addField("VenFecha", date);
        addField("VenDesc", desc);
        setButtons(confirmButton, cancelButton);
    }
    static void Run(int y, int m, int d, const std::function<void(TVen&)>& during) {
        Enter<TVen>([&](TVen& f) { f.setKey({db::Value{std::int64_t{y}}, db::Value{std::int64_t{m}}, db::Value{std::int64_t{d}}}); },
                    during);
    }
    std::string key() const {
        // Joins the boxes' texts, e.g. 2024, 3 and 8 read "2024/3/8"; the month shows without a
        // leading zero.
        return (year->text() + "/" + month->text() + "/" + group->text()).toStdString();
    }
    // Focusing the date box and processing events runs the key check, which loads the row for the
    // key into the boxes.
    void enterDate() {
        date->setFocus();
        QApplication::processEvents();
    }
    shell::NumberBox *year, *month, *group;
    shell::DateBox* date;
    shell::TextBox* desc;
    QPushButton *confirmButton, *cancelButton;
    // What the date's check saw in the box.
    std::vector<QString> dateChecks;

protected:
    bool checkRule(int field) override {
        // Recorded even when empty, so a test can tell the check ran on an empty box.
        if (field == 4)
            dateChecks.push_back(date->text());
        return true;
    }
};

class FollowsKey : public Transaction {
protected:
    // Three rows share year 2024 and group 8 with months 1, 3 and 5, so a move from month 3 has a
    // row on each side.
    FollowsKey() {
        tdb.exec("INSERT INTO VENAGENTE VALUES (2024, 1, 8, '2024-02-12', 'ENERO')");
        tdb.exec("INSERT INTO VENAGENTE VALUES (2024, 3, 8, '2024-04-11', 'MARZO')");
        tdb.exec("INSERT INTO VENAGENTE VALUES (2024, 5, 8, '2024-06-11', 'MAYO')");
    }
    bool stored(int y, int m, int d) {
        std::vector<std::vector<db::Value>> rows;
        EXPECT_TRUE(tdb.db().query("SELECT VenFecha FROM VENAGENTE WHERE VenAno = ? AND VenMes = ? AND VenDia = ?",
                                   {std::int64_t{y}, std::int64_t{m}, std::int64_t{d}}, rows));
        return !rows.empty();
    }
};

TEST_F(FollowsKey, StartShowsTheFirstRowUnderTheCallersKeyUntilTheKeyCheck) {
    bool ran = false;
    TVen::Run(2024, 3, 8, [&](TVen& f) {
        EXPECT_EQ(f.key(), "2024/3/8") << "the caller's key, not the first row's";
        EXPECT_FALSE(f.year->isEnabled());
        f.enterDate();
        // The stored ISO date 2024-04-11 shows as 11/04/2024, day first.
        EXPECT_EQ(f.date->text(), "11/04/2024");
        EXPECT_EQ(f.desc->text(), "MARZO");
        // Row 3 exists, so the mode it follows is the update one.
        EXPECT_EQ(frame.statusPanels().panelText(1), "Actualiza");
        ran = true;
        f.cancelButton->click();
    });
    EXPECT_TRUE(ran);
}

// A text that is no date is refused before the fields' own checks run, and stays in the box.
TEST_F(FollowsKey, AnUnreadableDateIsRefusedBeforeTheChecksAndStaysInTheBox) {
    TVen::Run(2024, 3, 8, [&](TVen& f) {
        f.enterDate();
        f.date->setText("31/02/2024");
        tdb.dialogs().clear();
        // The menu's confirm move; the unreadable date stops it before any checkRule call, so
        // `dateChecks` stays empty.
        f.GXMoveMnu(shell::kMoveConfirm);
        EXPECT_TRUE(f.dateChecks.empty()) << "no field was read or checked";
        EXPECT_EQ(f.date->text(), "31/02/2024") << "kept for the person to mend";
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Fecha inválida"});
        EXPECT_FALSE(f.isUnloaded());
        // Emptied, the box reads as no date and passes.
        f.date->setText("");
        // Emptied, the confirm goes on: checkRule sees an empty text, and the row is written with
        // the empty date checked after the run.
        f.GXMoveMnu(shell::kMoveConfirm);
        ASSERT_FALSE(f.dateChecks.empty());
        EXPECT_EQ(f.dateChecks.back(), QString());
    });
    std::vector<std::vector<db::Value>> rows;
    ASSERT_TRUE(tdb.db().query("SELECT VenFecha FROM VENAGENTE WHERE VenAno = 2024 AND VenMes = 3", {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Date::fromIso(std::get<std::string>(rows[0][0])), EmptyDate);
}

TEST_F(FollowsKey, DeleteAnsweredNoSaysActualizaAgain) {
    TVen::Run(2024, 3, 8, [&](TVen& f) {
        f.enterDate();
        tdb.dialogs().nextAnswer(false);
        f.GXMoveMnu(shell::kMoveDelete);
        EXPECT_EQ(tdb.dialogs().texts().back(), "¿Realmente desea eliminar estos datos? ");
        // While the question is up, panel 1 reads Elimina; answered No, it goes back to Actualiza
        // and the mode to Update.
        EXPECT_TRUE(logged("1:Elimina"));
        EXPECT_EQ(frame.statusPanels().panelText(1), "Actualiza");
        EXPECT_EQ(f.mode(), EditMode::Update);
        f.cancelButton->click();
    });
    EXPECT_TRUE(stored(2024, 3, 8));
}

TEST_F(FollowsKey, DeleteAfterAMoveDeletesTheRowReachedAndNothingElse) {
    TVen::Run(2024, 3, 8, [&](TVen& f) {
        f.enterDate();
        // From month 3 the next move reaches month 5, the next row of the key.
        f.GXMoveMnu(shell::kMoveNext);
        EXPECT_EQ(f.key(), "2024/5/8");
        // A half-typed date does not stand in the way of the delete.
        f.date->setText("99/99");
        tdb.dialogs().nextAnswer(true);
        // Yes deletes only the row reached, 2024/5/8; the other two rows stay.
        f.GXMoveMnu(shell::kMoveDelete);
        EXPECT_EQ(tdb.dialogs().texts().back(), "¿Realmente desea eliminar estos datos? ");
    });
    EXPECT_FALSE(stored(2024, 5, 8));
    EXPECT_TRUE(stored(2024, 3, 8));
    EXPECT_TRUE(stored(2024, 1, 8));
}

}  // namespace
}  // namespace tarvi::test
