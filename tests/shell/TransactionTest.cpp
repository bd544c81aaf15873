// The transaction form over LOCALIDAD: modes, key check, concurrency check, lock, delete.
#include "ShellFixture.h"

#include "shell/Boxes.h"
#include "shell/TransactionForm.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tarvi::test {
namespace {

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
        addField("LocCod", code, true);
        addField("LocDes", name);
        addField("LocProv", province);
        setButtons(confirmButton, cancelButton);
    }
    // Runs `during` inside the form's wait, then returns the mode and code written back.
    static void Run(std::string& mode, std::int64_t& loc, const std::function<void(TLoc&)>& during) {
        shell::WaitingEntry<TLoc> f;
        if (!f)
            return;
        f->setEntryMode(mode);
        f->setKey({db::Value{loc}});
        QTimer::singleShot(0, [form = QPointer<TLoc>(f.form()), during] {
            if (form)
                during(*form);
        });
        if (!f.run())
            return;
        mode = f->entryMode();
        loc = f->fieldInteger(1);
    }
    shell::NumberBox* code;
    shell::UpperBox* name;
    shell::NumberBox* province;
    QPushButton* confirmButton;
    QPushButton* cancelButton;

protected:
    bool checkRule(int field) override {
        if (field == 2 && fieldText(2).empty()) {
            dialogs().message("Ingrese la localidad", BoxIcon::Warning);
            return false;
        }
        return true;
    }
};

class Transaction : public ShellTest {
protected:
    Transaction() {
        tdb.exec("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (1, 1, 'ALFA', '3000')");
        QApplication::setActiveWindow(&frame);
    }
    std::string storedName() {
        std::vector<std::vector<db::Value>> rows;
        EXPECT_TRUE(tdb.db().query("SELECT LocDes FROM LOCALIDAD WHERE LocCod = 1", {}, rows));
        return rows.empty() ? "<none>" : std::get<std::string>(rows[0][0]);
    }
    // The user enters the name box (the key check runs) and types a new name.
    static void Edit(TLoc& f, const QString& text) {
        f.name->setFocus();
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
    EXPECT_TRUE(ran);
    EXPECT_EQ(storedName(), "DE OTRO");
}

TEST_F(Transaction, UpdateWritesShowsDoneAndCloses) {
    std::string mode = "UPD";
    std::int64_t loc = 1;
    TLoc::Run(mode, loc, [&](TLoc& f) {
        Edit(f, "NUEVO NOMBRE");
        f.confirmButton->click();
    });
    EXPECT_EQ(storedName(), "NUEVO NOMBRE");
    EXPECT_EQ(loc, 1);
    EXPECT_TRUE(shell::FormBase::allLoaded().empty());
}

TEST_F(Transaction, LockedRowSaysReservedAndALaterConfirmWrites) {
    std::string mode = "UPD";
    std::int64_t loc = 1;
    TLoc::Run(mode, loc, [&](TLoc& f) {
        Edit(f, "MIA");
        {
            auto second = tdb.openSecond();
            ASSERT_TRUE(second->exec("BEGIN IMMEDIATE"));
            f.confirmButton->click();
            EXPECT_EQ(tdb.dialogs().texts().back(), "Registro reservado por otro");
            EXPECT_EQ(f.name->text(), "MIA");
            ASSERT_TRUE(second->exec("ROLLBACK"));
        }
        f.confirmButton->click();
    });
    EXPECT_EQ(storedName(), "MIA");
}

TEST_F(Transaction, DeleteAsksWithYesAsDefaultAndNoWritesNothing) {
    std::string mode = "DLT";
    std::int64_t loc = 1;
    // The delete mode confirms at once; answering No keeps the row.
    tdb.dialogs().nextAnswer(false);
    TLoc::Run(mode, loc, [](TLoc&) {});
    ASSERT_FALSE(tdb.dialogs().shown().empty());
    EXPECT_EQ(tdb.dialogs().shown().back().text, "¿Realmente desea eliminar estos datos? ");
    EXPECT_TRUE(tdb.dialogs().shown().back().defaultYes);
    EXPECT_EQ(storedName(), "ALFA");

    tdb.dialogs().clear();
    TLoc::Run(mode, loc, [](TLoc&) {});
    EXPECT_EQ(storedName(), "<none>") << "Yes (the default) deletes";
}

TEST_F(Transaction, InsertOfAnExistingKeyIsRefused) {
    std::string mode = "INS";
    std::int64_t loc = 1;
    TLoc::Run(mode, loc, [&](TLoc& f) {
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
    loc = 7;
    TLoc::Run(mode, loc, [](TLoc&) {});
    EXPECT_EQ(tdb.dialogs().texts().back(), "No se encontro el registro");
}

}  // namespace
}  // namespace tarvi::test
