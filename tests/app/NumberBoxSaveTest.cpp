// A save clicked (or asked from the form's menu, as its refresh and confirm are) while a number
// box holds a text it refuses: in every form the box says so and keeps the focus, and nothing is stored with the value the box
// held before. An amount written with thousands and one separator ("150.000" in a box of two
// decimals), a fraction in a whole-number box.
#include "payments/PaymentsTestData.h"
#include "registries/RegistryRows.h"
#include "support/FormTestSupport.h"
#include "support/ShellFixture.h"

#include "db/Recordset.h"
#include "operations/ui/WPERCIBE.h"
#include "payments/ui/WCARGAPAGO.h"
#include "registries/ui/WDATOS.h"

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>

namespace tarvi::test {
namespace {

const char* const kAmountRefusal = "Importe inválido: admite hasta 2 decimales. Para miles escriba 150000 o 150.000,00.";
const char* const kWholeRefusal = "Número inválido: admite sólo números enteros. Para miles escriba 150000.";

long long Rows(db::Database& db, const char* table) {
    return db::Recordset(db, table, "I" + std::string(table)).recordCount();
}

struct SaveCase {
    const char* form;
    std::function<void(shell::FormBase*)> before;  // what the person fills first
    const char* box;
    const char* typed;
    const char* save;
    const char* menuSave;  // the form's own menu command that saves; nullptr when none
    const char* refusal;
    std::function<void()> open;
    std::function<void()> nothingStored;  // checked once the form has closed
};

TEST(NumberBoxSave, ASaveWithATextANumberBoxRefusesStoresNothingAndKeepsTheFocusInTheBox) {
    FormHarness h;
    QApplication::setActiveWindow(&h.frame);
    AddLocality(h.tdb.db(), 5, 1, "CIUDAD", "4600");
    Insert(h.tdb, Deed(55));  // the deed whose slip is paid
    Money paid = Money::fromUnits(5);
    const SaveCase cases[] = {
        {operations::WPERCIBE::kName,
         [](shell::FormBase* d) {
             Click(d, "radGXVXpercibe_1");
             Click(d, "radGXVXrepu_2");
             TypeAndLeave(Child<QLineEdit>(d, "edtGXVPdetliqnro"), QStringLiteral("123"));
             TypeAndLeave(Child<QLineEdit>(d, "edtGXVPdetliqano"), QStringLiteral("2024"));
             TypeAndLeave(Child<QLineEdit>(d, "edtGXVPdetimpdeu"), QStringLiteral("10.00"));
         },
         "edtGXVPdetimpdeu", "150.000", "Grabo", "Grabar", kAmountRefusal,
         [&paid] {
             int avisa = 7, reason = 9, year = 1999;
             std::string percibe = "caller";
             long number = 99;
             Money computed = Money::fromUnits(100);
             operations::WPERCIBE::GXObjDsp(avisa, percibe, reason, number, year, paid, computed);
         },
         [&paid] { EXPECT_EQ(paid, Money::fromUnits(5)) << "never the 10.00 held before"; }},
        {registries::WDATOS::kName,
         [](shell::FormBase* f) {
             // An agent the save would store: every box filled with accepted values.
             const auto set = [f](const char* box, const char* text) {
                 Child<QLineEdit>(f, box)->setText(QString::fromUtf8(text));
             };
             set("edtGXVMaeagente", "S-100");
             set("edtGXVMaenombre", "PEREZ JUAN");
             set("edtGXVMaecuit", "20-12345678-6");
             set("edtGXVMaetit_ads", "T");
             MoveFocus(Child<QLineEdit>(f, "edtGXVMaetit_ads"), Child<QLineEdit>(f, "edtGXVMaenroreg"));
             set("edtGXVMaenroreg", "12");
             set("edtGXVMaelet", "AB");
             set("edtGXVMaerec", "3");
             set("edtGXVMaereg", "123456");
             set("edtGXVMaefecini", "02/05/2013");
             set("edtGXVMaecalle", "SAN MARTIN");
             set("edtGXVMaetel", "4221100");
             set("edtGXVMaeescnro", "88");
             set("edtGXVMaeescano", "2013");
             set("edtGXVMaeescbnro", "9");
             set("edtGXVMaeescbano", "2014");
             set("edtGXVLocpos", "4600");
             MoveFocus(Child<QLineEdit>(f, "edtGXVLocpos"), Child<QLineEdit>(f, "edtGXVMaetel"));
         },
         "edtGXVMaeescnro", "8.5", "Grabo", nullptr, kWholeRefusal,
         [] {
             std::string agent;
             int mode = 1;
             registries::WDATOS::GXObjDsp(agent, mode);
         },
         [&h] { EXPECT_EQ(Rows(h.tdb.db(), "MAESTRO"), 0); }},
        {payments::WCARGAPAGO::kName,
         [](shell::FormBase* f) {
             Child<QLineEdit>(f, "edtGXVPcabbolfpago")->setText(QStringLiteral("20/03/2024"));
             Child<QLineEdit>(f, "edtGXVPcabbolaliq")->setText(QStringLiteral("2024"));
             Child<QLineEdit>(f, "edtGXVPcabbolnliq")->setText(QStringLiteral("4711"));  // held before
         },
         "edtGXVPcabbolnliq", "47.5", "Grabo", "Grabar", kWholeRefusal,
         [] {
             std::string agent = "A-1", protocol = "A";
             int year = 2024, bis = 0, sequence = 0;
             long number = 55, slip = 57;
             payments::WCARGAPAGO::GXObjDsp(agent, year, bis, number, protocol, sequence, slip);
         },
         [&h] {
             const db::PercabeRecord deed = StoredDeed(h.tdb.db(), KeyOf(Deed(55)));
             EXPECT_EQ(deed.pCabBolFPago, EmptyDate);
             EXPECT_EQ(deed.pCabBolNLiq, 0) << "never the 4711 held before";
         }},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.form);
        bool ran = false;
        WhileWaiting(
            c.form,
            [&](shell::FormBase* f) {
                c.before(f);
                auto* box = Child<QLineEdit>(f, c.box);
                ASSERT_NE(box, nullptr);
                box->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                box->selectAll();
                QTest::keyClicks(box, QString::fromLatin1(c.typed));
                h.dialogs().clear();
                Click(f, c.save);
                LetEventsEnd();
                EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{c.refusal});
                EXPECT_EQ(f->focusWidget(), box) << "the focus stays for the correction";
                EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
                EXPECT_FALSE(f->isUnloaded());
                if (c.menuSave) {  // the menu's save asks the same
                    h.dialogs().clear();
                    f->GXDspMnu(QString::fromLatin1(c.menuSave));
                    LetEventsEnd();
                    EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{c.refusal}) << c.menuSave;
                    EXPECT_EQ(f->focusWidget(), box) << c.menuSave;
                    EXPECT_FALSE(f->isUnloaded()) << c.menuSave;
                }
                // The menu's refresh and confirm read the boxes too, whatever the form makes of them.
                for (const char* command : {"Gx_refresh", "Gx_confirm"}) {
                    h.dialogs().clear();
                    h.frame.routeCommand(QString::fromLatin1(command));
                    LetEventsEnd();
                    EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{c.refusal}) << command;
                    EXPECT_EQ(box->text(), QString::fromLatin1(c.typed)) << command;
                    ASSERT_FALSE(f->isUnloaded()) << command;
                }
                ran = true;
                if (!f->isUnloaded())
                    f->closeForFrame();
            },
            c.open);
        EXPECT_TRUE(ran);
        c.nothingStored();
    }
}

// A click that closes the form takes the focus from the box first: the form goes without the
// refusal, and hands back nothing.
TEST(NumberBoxSave, ClosingTheFormFromARefusedNumberSaysNothing) {
    FormHarness h;
    QApplication::setActiveWindow(&h.frame);
    Money paid = Money::fromUnits(5);
    WhileWaiting(
        operations::WPERCIBE::kName,
        [&](shell::FormBase* f) {
            Click(f, "radGXVXpercibe_1");
            auto* box = Child<QLineEdit>(f, "edtGXVPdetimpdeu");
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QTest::keyClicks(box, "150.000");
            h.dialogs().clear();
            auto* cancel = Child<QAbstractButton>(f, "Btn_cancel");
            cancel->setFocus(Qt::MouseFocusReason);  // the press of the click
            cancel->click();
        },
        [&] {
            int avisa = 7, reason = 9, year = 1999;
            std::string percibe = "caller";
            long number = 99;
            Money computed = Money::fromUnits(100);
            operations::WPERCIBE::GXObjDsp(avisa, percibe, reason, number, year, paid, computed);
        });
    LetEventsEnd();
    EXPECT_TRUE(h.dialogs().texts().empty()) << h.dialogs().texts().front();
    EXPECT_EQ(paid, Money::fromUnits(5));
}

}  // namespace
}  // namespace tarvi::test
