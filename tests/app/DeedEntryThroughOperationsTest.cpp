// The new-deed editor with the program's own entries: an operation typed into the real
// operation panel lands in the deed's list and totals, and each way out of the editor leaves
// the deed recorded or gone with its lines.
#include "app/AgentWithAStatement.h"

#include "deed_entry/ui/DeedEditor.h"
#include "deed_entry/ui/OperationsGrid.h"
#include "deeds/ui/WOPERACIONES.h"
#include "operations/ui/ParcelHooks.h"
#include "operations/ui/WNUEVAOPERA.h"
#include "operations/ui/WPERCIBE.h"
#include "shell/Boxes.h"
#include "shell/Entries.h"

#include <QComboBox>
#include <QPushButton>

namespace tarvi::test {
namespace {

const StatementKey kStatement = kMarch2024;
// The agent's highest "A" deed of 2024 is 57: the editor proposes 58.
const DeedKey kNewDeed{"A-1", "A", 58, 2024, 0, 0};

enum class Way { Save, Cancel, FrameUnderPanel, Annul };

class DeedEntryThroughOperations : public AgentWithAStatement {
protected:

    // Code 1 at 1 per cent of a valuation of 100000, perceived: 1000.00 of tax.
    void EnterOperation(shell::FormBase* panel, bool closeFrame) {
        EnterLine(panel, "1", 1, "100000", "01/03/2024");
        if (closeFrame) {
            // The typed operation is work the frame asks about before it closes.
            tdb.dialogs().nextAnswer(true);
            frame.close();
            EXPECT_EQ(tdb.dialogs().texts().back(), "Esta seguro de Salir sin Grabar?");
            return;
        }
        QTimer::singleShot(0, [] {
            shell::FormBase* d = shell::FormBase::loaded(QString::fromLatin1(operations::WPERCIBE::kName));
            ASSERT_NE(d, nullptr);
            Click(d, "Grabo");
        });
        Click(panel, "Grabo");
    }

    // Opens the new-deed editor, types the date and the taxpayer, adds one operation through
    // the operation panel and leaves the editor by `way`.
    void Run(Way way) {
        Soon<deed_entry::WNUEVAPERCEPCION>([this, way](deed_entry::WNUEVAPERCEPCION& f) {
            auto* date = Find<shell::DateBox>(f, "edtGXVPcabfecha");
            date->setFocus();
            date->setText(QStringLiteral("06/03/2024"));
            MoveFocus(date, Find<QWidget>(f, "Btn_refresh"));
            auto* payer = Find<QComboBox>(f, "dynGXVPcabpadnro");
            const int index = payer->findData(4, Qt::UserRole);
            ASSERT_GE(index, 0);
            payer->setCurrentIndex(index);
            emit payer->activated(index);

            const bool underPanel = way == Way::FrameUnderPanel;
            QTimer::singleShot(0, [this, underPanel] {
                shell::FormBase* panel = shell::FormBase::loaded(QString::fromLatin1(operations::WNUEVAOPERA::kName));
                ASSERT_NE(panel, nullptr);
                EnterOperation(panel, underPanel);
            });
            Find<QPushButton>(f, "gxBtn70")->click();
            if (underPanel) {
                EXPECT_TRUE(f.isUnloaded());
                return;
            }
            // The list and its totals follow the stored line.
            EXPECT_EQ(f.grid()->model().rowCount(), 1);
            EXPECT_EQ(Find<QLineEdit>(f, "edtGXVXcant")->text(), "1");
            EXPECT_EQ(Find<QLineEdit>(f, "edtGXVXtotal")->text(), "1000.00");
            shownKey = f.deedKey();
            if (way == Way::Save) {
                Find<QPushButton>(f, "Grabo")->click();
            } else if (way == Way::Annul) {
                tdb.dialogs().nextAnswer(true);
                Find<QPushButton>(f, "gxBtn85")->click();
            } else {
                tdb.dialogs().nextAnswer(true);
                Find<QPushButton>(f, "Btn_cancel")->click();
            }
        });
        StatementKey s = kStatement;
        deed_entry::WNUEVAPERCEPCION::GXObjDsp(s);
        EXPECT_EQ(s, kStatement);
        EXPECT_EQ(shell::FormBase::loaded(QString::fromLatin1(deed_entry::WNUEVAPERCEPCION::kName)), nullptr);
    }

    std::vector<db::PercabeRecord> headers() {
        std::vector<db::PercabeRecord> out;
        for (const auto& h : All(tdb.db(), db::PercabeMap()))
            if (h.decMes == kStatement.month)
                out.push_back(h);
        return out;
    }

    DeedKey shownKey;
};

TEST_F(DeedEntryThroughOperations, SavedDeedHoldsTheLineTypedInThePanel) {
    Run(Way::Save);
    EXPECT_EQ(shownKey, kNewDeed);
    const auto stored = headers();
    ASSERT_EQ(stored.size(), 1u);
    const db::PercabeRecord& h = stored[0];
    EXPECT_EQ(h.pCabEsPro, "A");
    EXPECT_EQ(h.pCabEsNro, 58);
    EXPECT_EQ(h.pCabFecha, Date(2024, 3, 6));
    EXPECT_EQ(h.pCabCantOper, 1);
    EXPECT_EQ(h.pCabTotalSel, Money::fromUnits(1000));
    EXPECT_EQ(h.pCabPadNro, 4);
    EXPECT_EQ(TrimRight(h.pCabPadNom), "PEREZ JUAN");
    EXPECT_FALSE(h.pCabFecGraba.isEmpty()) << "recorded";
    EXPECT_TRUE(TrimRight(h.pCabAnula).empty());
    EXPECT_GT(h.pCabNroCons, 0) << "a deed with tax gets its certificate";

    const auto lines = StoredLines(tdb.db(), kNewDeed);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pDetNro, 1);
    EXPECT_EQ(lines[0].pDetOperaNro, 1);
    EXPECT_EQ(lines[0].pDetPercibe, "S");
    EXPECT_EQ(lines[0].pDetValFis, Money::fromUnits(100000));
    EXPECT_EQ(lines[0].pDetImpSel, Money::fromUnits(1000));
}

TEST_F(DeedEntryThroughOperations, LeftWithoutSavingTheDeedGoesWithItsLines) {
    for (Way way : {Way::Cancel, Way::FrameUnderPanel}) {
        SCOPED_TRACE(static_cast<int>(way));
        Run(way);
        EXPECT_TRUE(headers().empty());
        EXPECT_TRUE(StoredLines(tdb.db(), kNewDeed).empty());
        EXPECT_EQ(shell::FormBase::loaded(QString::fromLatin1(operations::WNUEVAOPERA::kName)), nullptr);
    }
}

// A deed annulled before it got its certificate, re-activated in the register and saved in the
// modify editor gets its certificate there: the statement then counts as many certificates as
// deeds with perceived tax, and line 6 of its file has a number to carry.
TEST_F(DeedEntryThroughOperations, AnAnnulledReactivatedAndSavedDeedGetsItsCertificate) {
    Run(Way::Annul);
    ASSERT_EQ(headers().size(), 1u);
    EXPECT_EQ(TrimRight(headers()[0].pCabAnula), "S");
    EXPECT_EQ(headers()[0].pCabNroCons, 0);

    Soon<deeds::WOPERACIONES>([this](deeds::WOPERACIONES& f) {
        f.grid()->setActiveRow(0);
        tdb.dialogs().nextAnswer(true);
        Find<QPushButton>(f, "Btn_activa")->click();
        // The annulment took the taxpayer off the deed: the person chooses it again.
        Soon<deed_entry::WMODFICAPERCEPCION>([](deed_entry::WMODFICAPERCEPCION& m) {
            auto* payer = Find<QComboBox>(m, "dynGXVPcabpadnro");
            const int index = payer->findData(4, Qt::UserRole);
            ASSERT_GE(index, 0);
            payer->setCurrentIndex(index);
            emit payer->activated(index);
            Find<QPushButton>(m, "Grabo")->click();
            EXPECT_TRUE(m.isUnloaded());
        });
        Find<QPushButton>(f, "Btn_modifica")->click();
        f.requestClose();
    });
    int mode = 0;
    StatementKey key = kStatement;
    deeds::WOPERACIONES::GXObjDsp(mode, key);

    const auto stored = headers();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(TrimRight(stored[0].pCabAnula).empty());
    EXPECT_EQ(stored[0].pCabTotalSel, Money::fromUnits(1000));
    EXPECT_EQ(stored[0].pCabAnoCons, 2024);
    EXPECT_GT(stored[0].pCabNroCons, 0);
    const auto certificates = All(tdb.db(), db::ConstanciaMap());
    ASSERT_EQ(certificates.size(), 1u);
    EXPECT_EQ(certificates[0].constaNro, stored[0].pCabNroCons);
    EXPECT_EQ(certificates[0].constaAnu, 0);
    const auto statement = Get(tdb.db(), db::DeclaraMap(), Statement("A-1", 2024, 3, 0));
    ASSERT_TRUE(statement);
    EXPECT_EQ(statement->decConsEmitidas, 1) << "recomputed as the register closed";
}

}  // namespace
}  // namespace tarvi::test
