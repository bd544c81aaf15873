// The wheel over the operation entry's "Sujeto": resting on it, the wheel changes nothing (a box
// holding a refused per cent included); in the list the person is in, a turn is a choice, the
// exemption group follows it, leaving the list the figures follow, and the line stored is the one
// shown.
#include "PanelTestSupport.h"
#include "operations/ui/WNUEVAOPERA.h"
#include "operations/ui/WPERCIBE.h"
#include "support/ShellFixture.h"
#include "support/StandingDeed.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>

#include <string>
#include <vector>

namespace tarvi::operations {
namespace {

// The same key opens the entry and reads the stored lines back, so each case sees only the lines
// written into this deed.
const DeedKey kDeed{"S-1234", "B", 1234, 2016, 0, 1};

class ListWheel : public test::ShellTest {
protected:
    ListWheel() {
        test::InsertFixtureNomenclator(tdb.db());
        // With "Exento Comprador" at 50 per cent this leaves 150.00 to stamp, and with "Alcanzado"
        // the whole 300.00.
        test::InsertCode(tdb.db(), {24, 1, "0", "0", "300"});  // a fixed amount of 300.00
    }

    void openEntry() {
        DeedKey d = kDeed;
        Date date(2016, 5, 10);
        std::string carried = "X";
        test::StandingDeed(tdb.db(), d);
        // The arguments are locals, so the shared constant is never what the call receives. The
        // callback given to Soon runs while this call is in progress, which is why `ran` is read
        // only after it returns.
        WNUEVAOPERA::GXObjDsp(d.agent, d.year, d.bis, d.number, d.protocol, d.sequence, date, carried);
    }

    // Several rounds let events posted while others are handled, such as a focus change, arrive
    // before the next check.
    static void Settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // A turn of the wheel away from the person with the pointer resting on `w`.
    static void TurnWheel(QWidget* w) {
        const QPointF at = QRectF(w->rect()).center();
        // An angle of 120 on the vertical axis is one notch; positive is a turn away from the
        // user.
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent hands the wheel straight to `w` and returns once it is handled, so the list
        // receives it whether or not it holds the focus.
        QApplication::sendEvent(w, &wheel);
        Settle();
    }

    // Code 24 typed, "Exento Comprador" chosen, "50" per cent typed and left: 150.00 to stamp.
    void exemptBuyerAtHalf(WNUEVAOPERA& f) {
        auto* sujeto = Find<QComboBox>(f, "cmbGXVPdetsujeto");
        auto* perCent = Find<QLineEdit>(f, "edtGXVPdetporexe");
        typeKeys("24");
        pressKey(Qt::Key_Tab);
        sujeto->setFocus(Qt::TabFocusReason);
        Settle();
        // Down steps the list one item at a time from wherever it starts. Four steps bound the
        // walk, and the assertion stops the case if the item is not reached.
        for (int i = 0; i < 4 && sujeto->currentText() != QStringLiteral("Exento Comprador"); ++i)
            pressKey(Qt::Key_Down);
        ASSERT_EQ(sujeto->currentText(), "Exento Comprador");
        ASSERT_TRUE(perCent->isVisible());
        holdClick(perCent);
        typeKeys("50");
        pressKey(Qt::Key_Tab);
        Settle();
        // 300.00 with half exempted leaves 150.00.
        ASSERT_EQ(Find<QLineEdit>(f, "edtGXVPdetimpsel")->text(), "150.00");
    }

    // Grabo pressed by hand, the question of the perceived tax answered "Grabo".
    void save(WNUEVAOPERA& f) {
        // The timer keeps firing while the save runs. It stops before clicking, so the question's
        // Grabo is clicked only once. With no question, it is destroyed when this function ends.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&answer] {
            if (shell::FormBase* d = shell::FormBase::loaded(QString::fromLatin1(WPERCIBE::kName))) {
                answer.stop();
                test::Click(d, "Grabo");
            }
        });
        answer.start(10);
        holdClick(Find<QPushButton>(f, "Grabo"));
    }
};

TEST_F(ListWheel, TheWheelTurnsSujetoOnlyWhileThePersonIsInIt) {
    enum class Case { Resting, RestingOverARefusedPerCent, InTheList };
    for (const Case c : {Case::Resting, Case::RestingOverARefusedPerCent, Case::InTheList}) {
        SCOPED_TRACE(static_cast<int>(c));
        // Each case counts only its own lines and messages.
        tdb.exec("DELETE FROM PERDETA");
        tdb.dialogs().clear();
        // Without this flag, a callback that never ran would leave every expectation inside it
        // unchecked and the case passing.
        bool ran = false;
        Soon<WNUEVAOPERA>([&](WNUEVAOPERA& f) {
            ran = true;
            exemptBuyerAtHalf(f);
            auto* sujeto = Find<QComboBox>(f, "cmbGXVPdetsujeto");
            auto* perCent = Find<QLineEdit>(f, "edtGXVPdetporexe");
            auto* stamp = Find<QLineEdit>(f, "edtGXVPdetimpsel");
            switch (c) {
            case Case::Resting:
                TurnWheel(sujeto);
                EXPECT_EQ(sujeto->currentText(), "Exento Comprador");
                EXPECT_TRUE(perCent->isVisible());
                EXPECT_EQ(stamp->text(), "150.00");
                save(f);
                break;
            case Case::RestingOverARefusedPerCent:
                holdClick(perCent);
                typeKeys("150");
                TurnWheel(sujeto);
                EXPECT_EQ(sujeto->currentText(), "Exento Comprador");
                EXPECT_TRUE(perCent->isVisible()) << "the box holding the refused text stays in sight";
                EXPECT_EQ(perCent->text(), "150");
                EXPECT_EQ(QApplication::focusWidget(), perCent);
                tdb.dialogs().clear();
                save(f);
                EXPECT_EQ(tdb.dialogs().texts(),
                          std::vector<std::string>{"Porcentaje inválido: admite de 0 a 100."});
                EXPECT_FALSE(f.isUnloaded());
                // A refused save leaves the form loaded; closing it here lets the opening call
                // return, and the check below skips it.
                f.closeForFrame();
                break;
            case Case::InTheList:
                // Focus in the list is what puts the person in it; the two resting cases leave it
                // elsewhere.
                sujeto->setFocus(Qt::TabFocusReason);
                Settle();
                TurnWheel(sujeto);
                // A positive angle moves the list to the item before it: from the second, "Exento
                // Comprador", to the first, "Alcanzado".
                EXPECT_EQ(sujeto->currentText(), "Alcanzado");
                EXPECT_FALSE(perCent->isVisible()) << "the choice's rule ran";
                // Leaving the list is what reruns the figures. Without an exemption, the whole
                // fixed amount is stamped.
                pressKey(Qt::Key_Tab);
                Settle();
                EXPECT_EQ(stamp->text(), "300.00") << "the figures follow the list left";
                save(f);
                break;
            }
            if (!f.isUnloaded())
                f.closeForFrame();
        });
        openEntry();
        EXPECT_TRUE(ran);
        const auto stored = test::StoredLines(tdb.db(), kDeed);
        if (c == Case::RestingOverARefusedPerCent) {
            EXPECT_TRUE(stored.empty());
            continue;
        }
        ASSERT_EQ(stored.size(), 1u);
        const bool turned = c == Case::InTheList;
        // The condition is stored by its place in the list: 1 for "Alcanzado", 2 for "Exento
        // Comprador", the one shown at the save.
        EXPECT_EQ(stored[0].pDetSujeto, turned ? 1 : 2);
        EXPECT_EQ(stored[0].pDetImpSel, test::M(turned ? "300" : "150"));
    }
}

}  // namespace
}  // namespace tarvi::operations
