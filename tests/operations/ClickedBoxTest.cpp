// The operation entry under a person's hand: a box clicked keeps the focus a leave rule would move
// on, and a double click that closed the parcel editor presses nothing of the list under it.
#include "PanelTestSupport.h"
#include "operations/ui/ParcelHooks.h"
#include "operations/ui/ParcelSteps.h"
#include "operations/ui/WCARGAPADRONMODIF.h"
#include "operations/ui/WNUEVAOPERA.h"
#include "operations/ui/WPARTIDAINMOBILIARIA.h"
#include "support/ShellFixture.h"
#include "support/StandingDeed.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarvi::operations {
namespace {

const DeedKey kDeed{"S-1234", "B", 1234, 2016, 0, 1};

class ClickedBox : public test::ShellTest {
protected:
    ClickedBox() { test::InsertFixtureNomenclator(tdb.db()); }

    void openEntry() {
        DeedKey d = kDeed;
        Date date(2016, 5, 10);
        std::string carried = "X";
        test::StandingDeed(tdb.db(), d);
        WNUEVAOPERA::GXObjDsp(d.agent, d.year, d.bis, d.number, d.protocol, d.sequence, date, carried);
    }
};

// A real-estate code typed on a deed of 2018 opens the parcel list when its box is left by the
// person; "Cancelar", the window's close box and Esc leave the entry without it.
TEST_F(ClickedBox, EveryWayOutFromARealEstateCodeLeavesWithoutTheParcelList) {
    SetParcelHooks(std::make_unique<ParcelSteps>());
    struct Restore {
        ~Restore() { SetParcelHooks(nullptr); }
    } restore;
    for (const char* way : {"Cancelar", "close box", "Esc"}) {
        SCOPED_TRACE(way);
        tdb.dialogs().clear();
        bool ran = false;
        bool listed = false;
        Soon<WNUEVAOPERA>([&](WNUEVAOPERA& f) {
            ran = true;
            EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>(f, "edtGXVOperanro"));
            typeKeys("2");
            listed = leaveWithout(WPARTIDAINMOBILIARIA::kName, way, f, Find<QPushButton>(f, "Btn_cancel"));
        });
        DeedKey d{"S-1234", "B", 1234, 2018, 0, 1};
        Date date(2018, 5, 10);
        std::string carried = "X";
        test::StandingDeed(tdb.db(), d);
        WNUEVAOPERA::GXObjDsp(d.agent, d.year, d.bis, d.number, d.protocol, d.sequence, date, carried);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(listed);
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
    }
}

// A real-estate code typed, the window maximized and put back: the code box keeps the focus, and
// its rule has not run (no parcel list). Its rule runs when "Grabar" is pressed: the parcel list
// opens for the code shown, and the press saves nothing.
TEST_F(ClickedBox, AWindowPutBackKeepsTheCodeForItsRule) {
    SetParcelHooks(std::make_unique<ParcelSteps>());
    struct Restore {
        ~Restore() { SetParcelHooks(nullptr); }
    } restore;
    bool ran = false;
    Soon<WNUEVAOPERA>([&](WNUEVAOPERA& f) {
        ran = true;
        auto* code = Find<QLineEdit>(f, "edtGXVOperanro");
        EXPECT_EQ(QApplication::focusWidget(), code);
        typeKeys("2");
        bool listed = false;
        const auto closeList = [&listed] {
            if (shell::FormBase* list = shell::FormBase::loaded(QString::fromLatin1(WPARTIDAINMOBILIARIA::kName))) {
                listed = true;
                list->closeForFrame();
            }
        };
        Soon(closeList);
        holdClickAtTitleButton(f.subWindow(), QStyle::SC_TitleBarMaxButton);
        ASSERT_TRUE(f.subWindow()->isMaximized());
        holdClickAtTitleButton(f.subWindow(), QStyle::SC_TitleBarNormalButton);
        ASSERT_FALSE(f.subWindow()->isMaximized());
        EXPECT_FALSE(listed);
        EXPECT_EQ(QApplication::focusWidget(), code);
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        Soon(closeList);
        holdClick(Find<QPushButton>(f, "Grabo"));
        EXPECT_TRUE(listed);
        EXPECT_EQ(code->text(), "2");
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        EXPECT_FALSE(f.isUnloaded());
        f.closeForFrame();
    });
    DeedKey d{"S-1234", "B", 1234, 2018, 0, 1};
    Date date(2018, 5, 10);
    std::string carried = "X";
    test::StandingDeed(tdb.db(), d);
    WNUEVAOPERA::GXObjDsp(d.agent, d.year, d.bis, d.number, d.protocol, d.sequence, date, carried);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(test::StoredLines(tdb.db(), d).empty());
}

// The free operation (9999): the description typed, a click into "Base de Cálculo" keeps the
// focus there, where the description's rule would send it on to "Provincial"; what is typed next
// is the calculation stored with the line. Left by Tab, the rule's move stands.
TEST_F(ClickedBox, AClickIntoTheCalculationAfterTheDescriptionKeepsWhatIsTypedThere) {
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "a click" : "Tab");
        tdb.exec("DELETE FROM PERDETA");
        bool ran = false;
        Soon<WNUEVAOPERA>([&](WNUEVAOPERA& f) {
            ran = true;
            auto* code = Find<QLineEdit>(f, "edtGXVOperanro");
            auto* calculation = Find<QLineEdit>(f, "edtGXVOperacalculo");
            EXPECT_EQ(QApplication::focusWidget(), code);
            typeKeys("9999");
            pressKey(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(f, "edtGXVOperadescrip2"));
            typeKeys("PERMUTA");
            if (!byClick) {
                pressKey(Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), Find<QComboBox>(f, "cmbGXVPdetprovin"));
                f.closeForFrame();
                return;
            }
            holdClick(calculation);
            EXPECT_EQ(QApplication::focusWidget(), calculation);
            calculation->selectAll();
            typeKeys("VALOR PACTADO");
            EXPECT_EQ(calculation->text(), "VALOR PACTADO");
            holdClick(Find<QPushButton>(f, "Grabo"));  // no tax: no question before the line
            if (!f.isUnloaded())
                f.closeForFrame();
        });
        openEntry();
        EXPECT_TRUE(ran);
        const auto stored = test::StoredLines(tdb.db(), kDeed);
        ASSERT_EQ(stored.size(), byClick ? 1u : 0u);
        if (byClick) {
            EXPECT_EQ(TrimRight(stored[0].pDetOperaDesc), "PERMUTA");
            EXPECT_EQ(TrimRight(stored[0].pDetOperaCalc), "VALOR PACTADO");
        }
    }
}

}  // namespace
}  // namespace tarvi::operations
