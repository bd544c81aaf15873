// The deed editors and the operation panel of the program, while another running program on the
// same data folder deletes the statement, the deed or the agent they were opened on, or annuls
// the deed: the act is refused, nothing is stored, and the person is told once what changed.
#include "app/AgentWithAStatement.h"

#include "deed_entry/ui/DeedEditor.h"
#include "operations/ui/WNUEVAOPERA.h"
#include "operations/ui/WPERCIBE.h"
#include "shell/Entries.h"
#include "statements/Footing.h"
#include "support/OtherProgram.h"

#include <QComboBox>
#include <QPushButton>

namespace tarvi::test {
namespace {

const StatementKey kStatement = kMarch2024;
// A deed of the statement, saved with one line of 1500.00.
const DeedKey kSaved{"A-1", "A", 40, 2024, 0, 0};
constexpr const char* kSavedDeed = " WHERE PCabEsPro = 'A' AND PCabEsNro = 40";

class ChangedElsewhere : public AgentWithAStatement {
protected:
    ChangedElsewhere() {
        db::PercabeRecord saved = Deed(kStatement, "A", 40);
        saved.pCabFecha = Date(2024, 3, 4);
        saved.pCabFecGraba = Date(2024, 3, 4);
        saved.pCabPadNro = 4;
        saved.pCabCantOper = 1;
        saved.pCabTotalSel = Money::fromUnits(1500);
        AddRecord(tdb.db(), db::PercabeMap(), saved);
        AddRecord(tdb.db(), db::PerdetaMap(), Line(kSaved, 1, "S", Money::fromUnits(1500)));
    }

    // The other program makes its change and ends.
    void Elsewhere(const std::string& sql) {
        OtherProgram other(tdb.folder(), sql);
        ASSERT_EQ(other.firstLine(), "abierto");
        ASSERT_TRUE(other.quit());
    }

    // Code 1 at 1 per cent of 100000, perceived (1000.00), saved in the operation panel.
    static void SaveOperation(shell::FormBase* panel) {
        EnterLine(panel, "1", 1, "100000", "01/03/2024");
        QTimer::singleShot(0, [] {
            shell::FormBase* d = shell::FormBase::loaded(QString::fromLatin1(operations::WPERCIBE::kName));
            ASSERT_NE(d, nullptr);
            Click(d, "Grabo");
        });
        Click(panel, "Grabo");
    }

    static void TypeDate(QWidget& f) {
        auto* date = Find<shell::DateBox>(f, "edtGXVPcabfecha");
        date->setFocus();
        date->setText(QStringLiteral("06/03/2024"));
        MoveFocus(date, Find<QWidget>(f, "Btn_refresh"));
    }

    // Opens the new-deed editor on the statement and runs `body` in it; it must have closed.
    void NewDeed(std::function<void(deed_entry::WNUEVAPERCEPCION&)> body) {
        Soon<deed_entry::WNUEVAPERCEPCION>(std::move(body));
        StatementKey s = kStatement;
        deed_entry::WNUEVAPERCEPCION::GXObjDsp(s);
        EXPECT_EQ(shell::FormBase::loaded(QString::fromLatin1(deed_entry::WNUEVAPERCEPCION::kName)), nullptr);
    }

    void ModifySaved(std::function<void(deed_entry::WMODFICAPERCEPCION&)> body) {
        Soon<deed_entry::WMODFICAPERCEPCION>(std::move(body));
        DeedKey d = kSaved;
        StatementKey s = kStatement;
        deed_entry::WMODFICAPERCEPCION::GXObjDsp(d, s);
        EXPECT_EQ(shell::FormBase::loaded(QString::fromLatin1(deed_entry::WMODFICAPERCEPCION::kName)), nullptr);
    }

    std::vector<db::PercabeRecord> MarchHeaders() {
        std::vector<db::PercabeRecord> out;
        for (const auto& h : All(tdb.db(), db::PercabeMap()))
            if (h.decMes == kStatement.month)
                out.push_back(h);
        return out;
    }

    std::string Said(statements::Lack lack, const char* consequence) {
        return statements::LackText(tdb.db(), lack, consequence);
    }
};

// The register of the empty statement was open; the statement was deleted meanwhile.
TEST_F(ChangedElsewhere, ANewDeedIsNotStoredInAStatementDeletedMeanwhile) {
    tdb.exec("DELETE FROM PERCABE WHERE PCabEsNro = 40");
    tdb.exec("DELETE FROM PERDETA");
    NewDeed([this](deed_entry::WNUEVAPERCEPCION& f) {
        TypeDate(f);
        Elsewhere("DELETE FROM DECLARA WHERE DecMes = 3");
        Find<QPushButton>(f, "gxBtn70")->click();
        EXPECT_TRUE(f.closeAsked() || f.isUnloaded()) << "nothing can be done in a statement that is gone";
    });
    EXPECT_TRUE(MarchHeaders().empty());
    EXPECT_EQ(tdb.dialogs().texts(),
              std::vector<std::string>{Said(statements::Lack::StatementGone, "No se grabó la Escritura.")});
}

// The agent was deleted while its new-deed editor was open.
TEST_F(ChangedElsewhere, ANewDeedIsNotStoredForAnAgentDeletedMeanwhile) {
    NewDeed([this](deed_entry::WNUEVAPERCEPCION& f) {
        TypeDate(f);
        Elsewhere("DELETE FROM PERDETA; DELETE FROM PERCABE; DELETE FROM DECLARA; DELETE FROM MAESTRO");
        Find<QPushButton>(f, "gxBtn70")->click();
    });
    EXPECT_EQ(Count(tdb.db(), "PERCABE"), 0);
    EXPECT_EQ(tdb.dialogs().texts(),
              std::vector<std::string>{Said(statements::Lack::AgentGone, "No se grabó la Escritura.")});
}

// "Modifica Escritura" was open on the deed when it was deleted: neither "Agregar" in the
// operation panel nor "Grabar" brings it back.
TEST_F(ChangedElsewhere, ALineIsNotAddedToADeedDeletedMeanwhile) {
    ModifySaved([this](deed_entry::WMODFICAPERCEPCION& f) {
        QTimer::singleShot(0, [this] {
            shell::FormBase* panel = shell::FormBase::loaded(QString::fromLatin1(operations::WNUEVAOPERA::kName));
            ASSERT_NE(panel, nullptr);
            Elsewhere(std::string("DELETE FROM PERDETA; DELETE FROM PERCABE") + kSavedDeed);
            SaveOperation(panel);
            EXPECT_TRUE(panel->closeAsked() || panel->isUnloaded());
        });
        Find<QPushButton>(f, "gxBtn70")->click();
        if (!f.isUnloaded() && !f.closeAsked())
            Find<QPushButton>(f, "Grabo")->click();
    });
    EXPECT_TRUE(MarchHeaders().empty()) << "the deed deleted stays deleted";
    EXPECT_EQ(Count(tdb.db(), "PERDETA"), 0);
    ASSERT_FALSE(tdb.dialogs().texts().empty());
    EXPECT_EQ(tdb.dialogs().texts()[0], Said(statements::Lack::DeedGone, "No se grabó la Operación."));
}

TEST_F(ChangedElsewhere, ADeedDeletedMeanwhileIsNotSavedAgain) {
    ModifySaved([this](deed_entry::WMODFICAPERCEPCION& f) {
        Elsewhere(std::string("DELETE FROM PERDETA; DELETE FROM PERCABE") + kSavedDeed);
        Find<QPushButton>(f, "Grabo")->click();
        EXPECT_TRUE(f.closeAsked() || f.isUnloaded());
    });
    EXPECT_TRUE(MarchHeaders().empty());
    EXPECT_EQ(tdb.dialogs().texts(),
              std::vector<std::string>{Said(statements::Lack::DeedGone, "No se grabó la Escritura.")});
}

TEST_F(ChangedElsewhere, ADeedDeletedMeanwhileIsNotAnnulled) {
    ModifySaved([this](deed_entry::WMODFICAPERCEPCION& f) {
        Elsewhere(std::string("DELETE FROM PERDETA; DELETE FROM PERCABE") + kSavedDeed);
        tdb.dialogs().nextAnswer(true);
        Find<QPushButton>(f, "gxBtn77")->click();
        EXPECT_TRUE(f.closeAsked() || f.isUnloaded());
    });
    EXPECT_TRUE(MarchHeaders().empty());
    ASSERT_EQ(tdb.dialogs().texts().size(), 2u);
    EXPECT_EQ(tdb.dialogs().texts()[1], Said(statements::Lack::DeedGone, "No se anuló la Escritura."));
}

// The new deed, with its line, was made "Sin Efecto" at the other workstation before "Grabar":
// the save is refused and said; the deed stays annulled, without a certificate drawn for it.
TEST_F(ChangedElsewhere, AnAnnulmentElsewhereIsSaidToTheNewDeedsEditor) {
    NewDeed([this](deed_entry::WNUEVAPERCEPCION& f) {
        TypeDate(f);
        auto* payer = Find<QComboBox>(f, "dynGXVPcabpadnro");
        const int index = payer->findData(4, Qt::UserRole);
        ASSERT_GE(index, 0);
        payer->setCurrentIndex(index);
        emit payer->activated(index);
        QTimer::singleShot(0, [] {
            shell::FormBase* panel = shell::FormBase::loaded(QString::fromLatin1(operations::WNUEVAOPERA::kName));
            ASSERT_NE(panel, nullptr);
            SaveOperation(panel);
        });
        Find<QPushButton>(f, "gxBtn70")->click();
        ASSERT_EQ(Find<QLineEdit>(f, "edtGXVXtotal")->text(), "1000.00");
        Elsewhere("UPDATE PERDETA SET PDetAnula = 1 WHERE PCabEsNro = 58; "
                  "UPDATE PERCABE SET PCabAnula = 'S' WHERE PCabEsNro = 58");
        Find<QPushButton>(f, "Grabo")->click();
    });
    const auto headers = MarchHeaders();
    ASSERT_EQ(headers.size(), 2u);
    const db::PercabeRecord& annulled = headers[0].pCabEsNro == 58 ? headers[0] : headers[1];
    EXPECT_EQ(TrimRight(annulled.pCabAnula), "S");
    EXPECT_EQ(annulled.pCabNroCons, 0) << "no certificate drawn";
    EXPECT_EQ(Count(tdb.db(), "CONSTANCIA"), 0);
    EXPECT_EQ(tdb.dialogs().texts(),
              std::vector<std::string>{Said(statements::Lack::DeedAnnulled, "No se grabó la Escritura.")});
}

}  // namespace
}  // namespace tarvi::test
