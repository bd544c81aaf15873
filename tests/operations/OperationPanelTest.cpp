// WNUEVAOPERA driven as a user would: typed entries stored as the deed's next line, and the
// refusals that keep the panel open with nothing stored.
#include "LabelCheck.h"
#include "PanelTestSupport.h"
#include "operations/OperationLines.h"
#include "operations/ui/WNUEVAOPERA.h"
#include "operations/ui/WPERCIBE.h"
#include "statements/AnotherWorkstation.h"
#include "statements/Rows.h"
#include "support/DamagedPage.h"
#include "support/OtherWorkstation.h"
#include "support/StandingDeed.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <map>
#include <set>

using namespace tarvi;
using namespace tarvi::test;
using namespace tarvi::operations;

namespace {

const DeedKey kDeed{"S-1234", "B", 1234, 2016, 0, 1};
const Date kDeedDate(2016, 5, 10);

struct PanelTest : ::testing::Test {
    OperationsHarness h;
    DeedKey deed = kDeed;
    Date deedDate = kDeedDate;
    std::string carried = "X";

    // Opens the panel, runs `interact` on it, and checks the parameters come back unchanged.
    void open(const std::function<void(shell::FormBase*)>& interact) {
        WhileWaiting(WNUEVAOPERA::kName, interact, [&] {
            test::StandingDeed(h.tdb.db(), deed);
            WNUEVAOPERA::GXObjDsp(deed.agent, deed.year, deed.bis, deed.number, deed.protocol, deed.sequence,
                                  deedDate, carried);
        });
        EXPECT_EQ(deed, kDeed);
        EXPECT_EQ(deedDate, kDeedDate);
        EXPECT_EQ(carried, "X");
    }
    std::vector<db::PerdetaRecord> lines() { return StoredLines(h.tdb.db(), kDeed); }
};

// Code 1, provincial, instrument date, "Alcanzado", valuation: a taxed operation.
void EnterTaxedOperation(shell::FormBase* f) { EnterLine(f, "1", 1, "100000"); }

// Types a code into the code box as a person does, and leaves it with Tab.
void TypeCodeAndTab(shell::FormBase* f, const char* code) {
    auto* box = Child<QLineEdit>(f, "edtGXVOperanro");
    box->setFocus(Qt::MouseFocusReason);
    LetEventsEnd();
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(code));
    QTest::keyClick(box, Qt::Key_Tab);
    LetEventsEnd();
}

// What the person sees of the operation: each control shown with its text and whether it takes
// typing, the focus and the status bar. The condition and its exemption group are left out: they
// are the person's, not the code's, and a new code keeps them.
std::map<std::string, std::string> Screen(shell::FormBase* f, const std::string& status) {
    static const std::set<std::string> kPersons = {"Tit_sujeto", "cmbGXVPdetsujeto", "Cuadro1", "Tit_exento",
                                                   "cmbGXVPdettipexe", "Tit_resol", "edtGXVPdetresnro", "Tit_barra",
                                                   "edtGXVPdetresano", "Tit_porc", "edtGXVPdetporexe"};
    std::map<std::string, std::string> shown;
    for (QWidget* w : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const std::string name = w->objectName().toStdString();
        if (name.empty() || w->isHidden() || kPersons.count(name))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w))
            shown[name] = l->text().toStdString();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            shown[name] = e->text().toStdString() + (e->isReadOnly() ? " (locked)" : "");
        else if (auto* c = qobject_cast<QComboBox*>(w))
            shown[name] = c->currentText().toStdString() + (c->isEnabled() ? "" : " (locked)");
        else if (auto* k = qobject_cast<QCheckBox*>(w))
            shown[name] = k->isChecked() ? "ticked" : "not ticked";
    }
    shown["(focus)"] = f->focusWidget() ? f->focusWidget()->objectName().toStdString() : "";
    shown["(status)"] = status;
    return shown;
}

}  // namespace

TEST_F(PanelTest, OpensOnTheDeedKeyWithOnlyTheFirstFieldsShown) {
    open([&](shell::FormBase* f) {
        EXPECT_EQ(Child<QComboBox>(f, "cmbGXVPcabespro")->currentText(), "B");
        EXPECT_EQ(Text(f, "edtGXVPcabesnro"), "1234");
        EXPECT_EQ(Text(f, "edtGXVPcabesano"), "2016");
        EXPECT_EQ(Text(f, "edtGXVPcabesbis"), "0");
        EXPECT_EQ(f->windowTitle(), "Nueva Operación");
        for (const char* hidden : {"cmbGXVPdetsujeto", "edtGXVPdetfecinst", "edtGXVPdetvalfis", "edtGXVOperadescrip2",
                                   "Cuadro1", "edtGXVXotorga"})
            EXPECT_TRUE(Child<QWidget>(f, hidden)->isHidden()) << hidden;
        EXPECT_EQ(Child<QComboBox>(f, "cmbGXVPdetprovin")->currentText(), "S");
        Click(f, "Btn_cancel");
    });
    EXPECT_TRUE(lines().empty());
}

TEST_F(PanelTest, StartsOnTheCodeWithEveryLabelWholeAndClearOfItsBox) {
    open([&](shell::FormBase* f) {
        EXPECT_EQ(f->focusWidget(), Child<QWidget>(f, "edtGXVOperanro"));
        EnterTaxedOperation(f);
        Choose(f, "cmbGXVPdetsujeto", 2);  // the exemption group shown beside the list
        ExpectLabelsClear(*f);
        ExpectButtonsWhole(*f);
        ExpectListsWhole(*f);
        ExpectPanelsInOrder(*f);
        Click(f, "Btn_cancel");
    });
}

TEST_F(PanelTest, TypedEntryIsStoredAsTheDeedsNextLine) {
    NewOperationLine earlier;
    earlier.deed = kDeed;
    earlier.operaNro = 12;
    earlier.percibe = "N";
    test::StandingDeed(h.tdb.db(), kDeed);
    ASSERT_EQ(PGRABADETALLE(h.tdb.ctx(), earlier).number, 1);
    Money shownTax;
    open([&](shell::FormBase* f) {
        EnterTaxedOperation(f);
        shownTax = static_cast<WNUEVAOPERA*>(f)->calculator()->values().pDetImpSel;
        EXPECT_GT(shownTax, Money{});
        EXPECT_EQ(Text(f, "edtGXVPdetvalfis"), "100000.00");
        SaveAnswering(f, "Grabo");
    });
    const auto stored = lines();
    ASSERT_EQ(stored.size(), 2u);
    const db::PerdetaRecord& l = stored[1];
    EXPECT_EQ(l.pDetNro, 2);
    EXPECT_EQ(l.pDetOperaNro, 1);
    EXPECT_EQ(l.pDetValFis, Money::fromUnits(100000));
    EXPECT_EQ(l.pDetImpSel, shownTax);
    EXPECT_EQ(l.pDetFecInst, Date(2016, 5, 1));
    EXPECT_EQ(l.pDetSujeto, 1);
    EXPECT_EQ(l.pDetPercibe, "S");
    EXPECT_EQ(l.pDetProvin, "S");
    EXPECT_EQ(l.pDetObs, "");
    EXPECT_EQ(l.pDetExCuil, 0);
}

// An amount written as a clerk writes it is the amount; one that is no number is refused and
// the tax stays that of the amount before, never the tax of 0.
TEST_F(PanelTest, AValuationWrittenAsAClerkWritesItIsTaxedAndOneThatIsNoNumberIsRefused) {
    open([&](shell::FormBase* f) {
        EnterLine(f, "1", 1, "1.234.567,89");
        const auto& v = static_cast<WNUEVAOPERA*>(f)->calculator()->values();
        EXPECT_EQ(Text(f, "edtGXVPdetvalfis"), "1234567.89");
        EXPECT_EQ(v.pDetValFis, Money::fromRaw(12345678900));
        const Money tax = v.pDetImpSel;
        EXPECT_GT(tax, Money{});

        h.dialogs().clear();
        TypeKeys(f, "edtGXVPdetvalfis", "1.234.567,8,9");
        QApplication::processEvents();
        EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{"Importe inválido"});
        EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(f, "edtGXVPdetvalfis"));
        EXPECT_EQ(v.pDetValFis, Money::fromRaw(12345678900));
        EXPECT_EQ(v.pDetImpSel, tax);
        Click(f, "Btn_cancel");
    });
    EXPECT_TRUE(lines().empty());
}

// "150.000" is the clerk's one hundred fifty thousand: the valuation box of two decimals refuses
// it, never taking 150.00 and the minimum for it, and the amount retyped is taxed and stored.
TEST_F(PanelTest, ThousandsWrittenWithOneSeparatorAreRefusedNeverStoredAsASmallerAmount) {
    open([&](shell::FormBase* f) {
        EnterLine(f, "12", 1, nullptr);  // rate 1 per cent, minimum 500.00
        const auto& v = static_cast<WNUEVAOPERA*>(f)->calculator()->values();
        h.dialogs().clear();
        TypeKeys(f, "edtGXVPdetvalfis", "150.000");
        QApplication::processEvents();
        EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{"Importe inválido: admite hasta 2 decimales. Para "
                                                                "miles escriba 150000 o 150.000,00."});
        EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(f, "edtGXVPdetvalfis"));
        EXPECT_EQ(Text(f, "edtGXVPdetvalfis"), "150.000");
        EXPECT_EQ(v.pDetValFis, Money{});
        EXPECT_EQ(v.pDetImpSel, Money{});

        // Saved as it stands: refused the same, never stored with the valuation held before.
        LetEventsEnd();
        h.dialogs().clear();
        Click(f, "Grabo");
        LetEventsEnd();
        EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{"Importe inválido: admite hasta 2 decimales. Para "
                                                                "miles escriba 150000 o 150.000,00."});
        EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(f, "edtGXVPdetvalfis"));
        EXPECT_TRUE(lines().empty());

        TypeKeys(f, "edtGXVPdetvalfis", "150.000,00");
        EXPECT_EQ(v.pDetValFis, Money::fromUnits(150000));
        EXPECT_EQ(v.pDetImpSel, Money::fromUnits(1500));
        SaveAnswering(f, "Grabo");
    });
    const auto stored = lines();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].pDetValFis, Money::fromUnits(150000));
    EXPECT_EQ(stored[0].pDetImpSel, Money::fromUnits(1500));
}

// An exemption per cent above 100 (or below 0) is refused where it was typed and by the save,
// never taken as 100: the tax stays that of the per cent before and nothing is stored until a
// per cent the box admits is typed.
TEST_F(PanelTest, AnExemptionPerCentOutsideZeroToAHundredIsRefusedNeverClamped) {
    open([&](shell::FormBase* f) {
        EnterLine(f, "12", 2, "100000");  // rate 1 per cent, minimum 500.00
        const auto& v = static_cast<WNUEVAOPERA*>(f)->calculator()->values();
        ASSERT_EQ(v.pDetImpSel, Money::fromUnits(1000));
        auto* perCent = Child<QLineEdit>(f, "edtGXVPdetporexe");
        const std::string range = "Porcentaje inválido: admite de 0 a 100.";
        for (const char* typed : {"150", "-5"}) {
            SCOPED_TRACE(typed);
            perCent->setFocus(Qt::MouseFocusReason);
            LetEventsEnd();
            perCent->selectAll();
            QTest::keyClicks(perCent, QString::fromLatin1(typed));
            h.dialogs().clear();
            QTest::keyClick(perCent, Qt::Key_Tab);
            LetEventsEnd();
            ASSERT_EQ(h.dialogs().texts(), std::vector<std::string>{range});
            EXPECT_EQ(QApplication::focusWidget(), perCent);
            EXPECT_EQ(perCent->text(), QString::fromLatin1(typed));
            EXPECT_EQ(v.pDetPorExe, Money{});
            EXPECT_EQ(v.pDetImpSel, Money::fromUnits(1000)) << "never the whole tax exempted";
            h.dialogs().clear();
            Click(f, "Grabo");
            LetEventsEnd();
            EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{range});
            EXPECT_EQ(QApplication::focusWidget(), perCent);
            EXPECT_TRUE(lines().empty());
        }
        perCent->selectAll();
        QTest::keyClicks(perCent, "50");
        QTest::keyClick(perCent, Qt::Key_Tab);
        LetEventsEnd();
        EXPECT_EQ(v.pDetImpSel, Money::fromUnits(500));
        SaveAnswering(f, "Grabo");
    });
    const auto stored = lines();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].pDetPorExe, Money::fromUnits(50));
    EXPECT_EQ(stored[0].pDetImpSel, Money::fromUnits(500));
}

// Enter from the last field goes on to the save, never back to the code, whose check would
// start the operation over; Enter there saves.
TEST_F(PanelTest, EnterFromTheLastFieldGoesToTheSaveAndKeepsTheOperation) {
    QApplication::setActiveWindow(&h.frame);
    open([&](shell::FormBase* f) {
        EnterTaxedOperation(f);
        const Money tax = static_cast<WNUEVAOPERA*>(f)->calculator()->values().pDetImpSel;
        auto* valuation = Child<QLineEdit>(f, "edtGXVPdetvalfis");
        valuation->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(h.frame.windowHandle(), Qt::Key_Return);
        QTest::keyClick(h.frame.windowHandle(), Qt::Key_Return);  // wherever the rule put the focus
        EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(f, "Grabo"));
        EXPECT_EQ(static_cast<WNUEVAOPERA*>(f)->calculator()->values().pDetImpSel, tax);
        EXPECT_EQ(Text(f, "edtGXVPdetvalfis"), "100000.00");
        QTimer::singleShot(0, [] {
            shell::FormBase* d = shell::FormBase::loaded(QString::fromLatin1(WPERCIBE::kName));
            ASSERT_NE(d, nullptr);
            Click(d, "Grabo");
        });
        QTest::keyClick(h.frame.windowHandle(), Qt::Key_Return);
    });
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(PanelTest, SaveRefusalsKeepThePanelOpenWithNothingStored) {
    const struct {
        const char* name;
        std::function<void(shell::FormBase*)> enter;
        std::vector<std::string> messages;
    } cases[] = {
        {"free operation without description or calculation",
         [](shell::FormBase* f) { TypeKeys(f, "edtGXVOperanro", "9999"); },
         {"Debe Ingresar Descripción de la Operación", "Debe Ingresar Base de Cálculo de la Operación", "No Graba!"}},
        {"free operation without calculation",
         [](shell::FormBase* f) {
             TypeKeys(f, "edtGXVOperanro", "9999");
             TypeKeys(f, "edtGXVOperadescrip2", "permuta");
         },
         {"Debe Ingresar Base de Cálculo de la Operación", "No Graba!"}},
        {"free operation after another code, its calculation not typed",
         [](shell::FormBase* f) {
             TypeKeys(f, "edtGXVOperanro", "1");
             EXPECT_EQ(Text(f, "edtGXVOperacalculo"), "CALCULO 1");
             TypeKeys(f, "edtGXVOperanro", "9999");
             EXPECT_EQ(Text(f, "edtGXVOperacalculo"), "") << "not the text of code 1";
             TypeKeys(f, "edtGXVOperadescrip2", "permuta");
         },
         {"Debe Ingresar Base de Cálculo de la Operación", "No Graba!"}},
        {"code not in the nomenclator",
         [](shell::FormBase* f) { TypeKeys(f, "edtGXVOperanro", "3"); },
         {"No existe Código!", "No Graba!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open([&](shell::FormBase* f) {
            c.enter(f);
            h.dialogs().clear();
            Click(f, "Grabo");
            EXPECT_EQ(h.dialogs().texts(), c.messages);
            ASSERT_TRUE(f->isOpen());
            Click(f, "Btn_cancel");
        });
        EXPECT_TRUE(lines().empty());
    }
}

// A code typed over another starts its line as a new one does: 9999 after a code with figures
// shows and stores none of them (nor that code's caption of the tax), and a code after 9999 none
// of the free operation's.
TEST_F(PanelTest, ACodeTypedOverAnotherStartsAsOnANewLine) {
    QApplication::setActiveWindow(&h.frame);
    const struct {
        const char* name;
        std::function<void(shell::FormBase*)> before;
        const char* code;
        Money alic, impSel;  // what the line stores of the new code
    } cases[] = {
        {"12 taxed at its minimum, then 9999",
         [](shell::FormBase* f) {
             TypeCodeAndTab(f, "12");
             Choose(f, "cmbGXVPdetsujeto", 1);
             TypeKeys(f, "edtGXVPdetvalfis", "1000");
             EXPECT_EQ(Text(f, "edtGXVPdetimpsel"), "500.00");
             EXPECT_EQ(Child<QLabel>(f, "Tit_impcalculado")->text(), "Importe Mínimo");
         },
         "9999", Money{}, Money{}},
        {"20 with three grantors, then 9999",
         [](shell::FormBase* f) {
             TypeCodeAndTab(f, "20");
             TypeKeys(f, "edtGXVXotorga", "3");
             EXPECT_EQ(Text(f, "edtGXVPdetimpsel"), "300.00");
             EXPECT_EQ(Child<QLabel>(f, "Tit_impcalculado")->text(), "Importe Fijo");
         },
         "9999", Money{}, Money{}},
        {"9 with years and 'Más de', then 9999",
         [](shell::FormBase* f) {
             TypeCodeAndTab(f, "9");
             TypeKeys(f, "edtGXVPdetvalfis", "1000");
             TypeKeys(f, "edtGXVPdetcantano", "4");
             Child<QCheckBox>(f, "chkGXVPdetmasde")->click();
             EXPECT_EQ(Text(f, "edtGXVPdetbimp"), "4000.00");
         },
         "9999", Money{}, Money{}},
        {"9999 with a base and a rate, then 12",
         [](shell::FormBase* f) {
             TypeCodeAndTab(f, "9999");
             TypeKeys(f, "edtGXVOperadescrip2", "permuta");
             Choose(f, "cmbGXVOperatipo2", 1);
             TypeKeys(f, "edtGXVPdetbimp", "1000");
             TypeKeys(f, "edtGXVPdetalic2", "2");
             EXPECT_EQ(Text(f, "edtGXVPdetimpsel"), "20.00");
         },
         "12", M("1"), Money{}},
        {"9999 with a fixed amount, then 20",
         [](shell::FormBase* f) {
             TypeCodeAndTab(f, "9999");
             TypeKeys(f, "edtGXVOperadescrip2", "permuta");
             Choose(f, "cmbGXVOperatipo2", 1);
             TypeKeys(f, "edtGXVOperaimpfijo2", "50");
             EXPECT_TRUE(Child<QLineEdit>(f, "edtGXVPdetalic2")->isReadOnly());
         },
         "20", Money{}, M("100")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> fresh;
        std::vector<std::string> freshMessages;
        bool asked = false;
        open([&](shell::FormBase* f) {
            h.dialogs().clear();
            TypeCodeAndTab(f, c.code);
            fresh = Screen(f, h.panel(3).toStdString());
            freshMessages = h.dialogs().texts();
            Click(f, "Btn_cancel");
        });
        open([&](shell::FormBase* f) {
            c.before(f);
            h.dialogs().clear();
            TypeCodeAndTab(f, c.code);
            EXPECT_EQ(Screen(f, h.panel(3).toStdString()), fresh);
            EXPECT_EQ(h.dialogs().texts(), freshMessages);
            if (std::string(c.code) == "9999") {
                TypeKeys(f, "edtGXVOperadescrip2", "venta");
                TypeKeys(f, "edtGXVOperacalculo", "valor pactado");
            }
            // The perceived-or-not question comes only with a tax to perceive.
            QTimer::singleShot(0, [&asked] {
                if (auto* d = shell::FormBase::loaded(QString::fromLatin1(WPERCIBE::kName))) {
                    asked = true;
                    Click(d, "Grabo");
                }
            });
            Click(f, "Grabo");
            LetEventsEnd();
        });
        EXPECT_EQ(asked, c.impSel > Money{});
        const auto stored = lines();
        ASSERT_EQ(stored.size(), 1u);
        const db::PerdetaRecord& l = stored[0];
        EXPECT_EQ(l.pDetOperaNro, std::stoi(c.code));
        EXPECT_EQ(l.pDetValFis, Money{});
        EXPECT_EQ(l.pDetBImp, Money{});
        EXPECT_EQ(l.pDetCantAno, 0);
        EXPECT_EQ(l.pDetMasDe, 0);
        EXPECT_EQ(l.pDetAlic, c.alic);
        EXPECT_EQ(l.pDetImpCalc, c.impSel);
        EXPECT_EQ(l.pDetImpSel, c.impSel);
        h.tdb.exec("DELETE FROM PERDETA");
    }
}

// The free operation's calculation is what the person typed for it: a 9999 entered again keeps
// it, and it is stored with the line.
TEST_F(PanelTest, TheFreeOperationsCalculationIsTheOneTypedForIt) {
    open([&](shell::FormBase* f) {
        TypeKeys(f, "edtGXVOperanro", "1");
        TypeKeys(f, "edtGXVOperanro", "9999");
        TypeKeys(f, "edtGXVOperadescrip2", "permuta");
        TypeKeys(f, "edtGXVOperacalculo", "valor pactado");
        TypeKeys(f, "edtGXVOperanro", "9999");
        EXPECT_EQ(Text(f, "edtGXVOperacalculo"), "VALOR PACTADO");
        Click(f, "Grabo");  // no tax: no question before the line
    });
    const auto stored = lines();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].pDetOperaNro, 9999);
    EXPECT_EQ(TrimRight(stored[0].pDetOperaCalc), "VALOR PACTADO");
}

TEST_F(PanelTest, CancelledDialogRefusesAndTheNextSaveAsksAgain) {
    open([&](shell::FormBase* f) {
        EnterTaxedOperation(f);
        h.dialogs().clear();
        SaveAnswering(f, "Btn_cancel");
        EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{"No Graba"});
        ASSERT_TRUE(f->isOpen());
        EXPECT_TRUE(lines().empty());
        SaveAnswering(f, "Grabo");
    });
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(PanelTest, WriteFailureTellsAndKeepsTheValues) {
    open([&](shell::FormBase* f) {
        EnterTaxedOperation(f);
        auto second = h.tdb.openSecond();
        ASSERT_TRUE(second->begin());  // another workstation holds the file
        h.tdb.db().setBusyTimeout(100);
        h.dialogs().clear();
        SaveAnswering(f, "Grabo");
        // Said in Spanish, with the number and what to do; never the engine's words.
        EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{"Error No. 3260 Otra estación de trabajo tiene "
                                                                "reservado el archivo de datos: no se modificó nada. "
                                                                "Intente nuevamente."});
        ASSERT_TRUE(f->isOpen());
        EXPECT_EQ(Text(f, "edtGXVPdetvalfis"), "100000.00");
        second->rollback();
        EXPECT_TRUE(lines().empty());
        SaveAnswering(f, "Grabo");
    });
    EXPECT_EQ(lines().size(), 1u);
}

// A damaged page of the lines' table: the deed's highest line cannot be read, so the save stores
// nothing, keeps the panel with its values and says once that the file is damaged and how to put
// the backup back.
TEST_F(PanelTest, LinesThatCannotBeReadTakeNoLineAndTheFileIsSaidDamaged) {
    for (int n : {1, 2})
        Put(h.tdb.db(), db::PerdetaMap(), Line(kDeed, n));
    DamageTablePageUnder(h.tdb.db(), "PERDETA");
    open([&](shell::FormBase* f) {
        EnterTaxedOperation(f);
        h.dialogs().clear();
        SaveAnswering(f, "Grabo");
        LetEventsEnd();  // the program-wide notice, had the panel not told it
        const std::vector<std::string> texts = h.dialogs().texts();
        ExpectDamageToldOnce(texts);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].rfind("No se grabó la Operación. El archivo de datos está dañado", 0), 0u) << texts[0];
        ASSERT_TRUE(f->isOpen());
        EXPECT_EQ(Text(f, "edtGXVPdetvalfis"), "100000.00");
        Click(f, "Btn_cancel");
    });
}

// Another workstation's long write (an import) holds the file when the person saves a taxed line
// answering "Grabo": the save waits, says so after a moment, and stores the line once the other
// is done, saying nothing else.
TEST_F(PanelTest, ASaveDuringAnotherWorkstationsWriteWaitsSayingSoAndStores) {
    using namespace std::chrono_literals;
    auto noticeShown = std::make_shared<bool>(false);
    open([&](shell::FormBase* f) {
        EnterTaxedOperation(f);
        h.dialogs().clear();
        OtherWorkstation other(h.tdb.path(), 1500ms,
                               {{900ms, OtherWorkstation::InProgram([=] { *noticeShown = WaitNoticeShown(); })}});
        SaveAnswering(f, "Grabo");
    });
    EXPECT_TRUE(*noticeShown);
    EXPECT_FALSE(WaitNoticeShown());
    EXPECT_TRUE(h.dialogs().texts().empty());
    EXPECT_EQ(lines().size(), 1u);
}

// Another workstation presented the deed's statement while the panel was open: the save says
// so, stores nothing and keeps the panel with its values.
TEST_F(PanelTest, APresentedStatementsDeedTakesNoLine) {
    const StatementKey statement{kDeed.agent, 2016, 5, 1};
    Put(h.tdb.db(), db::DeclaraMap(), Statement(statement));
    Put(h.tdb.db(), db::PercabeMap(), Deed(kDeed, statement));
    open([&](shell::FormBase* f) {
        EnterTaxedOperation(f);
        AnotherWorkstation(h.tdb).present(statement);
        h.dialogs().clear();
        SaveAnswering(f, "Grabo");
        EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{db::kMsgStatementPresented});
        ASSERT_TRUE(f->isOpen());
        EXPECT_EQ(Text(f, "edtGXVPdetvalfis"), "100000.00");
        Click(f, "Btn_cancel");
    });
    EXPECT_TRUE(lines().empty());
}

TEST_F(PanelTest, CloseIsRefusedWhileTheDialogIsOpen) {
    open([&](shell::FormBase* f) {
        EnterTaxedOperation(f);
        QTimer::singleShot(0, [f] {
            EXPECT_FALSE(f->requestClose());
            ASSERT_FALSE(f->isUnloaded());
            Click(shell::FormBase::loaded(QString::fromLatin1(WPERCIBE::kName)), "Btn_cancel");
        });
        Click(f, "Grabo");
        ASSERT_TRUE(f->isOpen());
        Click(f, "Btn_cancel");
    });
    EXPECT_TRUE(lines().empty());
}

// The free operation's texts go into the submission file: what it cannot carry is refused on
// leaving the box and again at the save, the text kept for the person to mend.
TEST_F(PanelTest, SubmissionTextRefusesSeparators) {
    open([&](shell::FormBase* f) {
        TypeKeys(f, "edtGXVOperanro", "9999");
        h.dialogs().clear();
        TypeKeys(f, "edtGXVOperadescrip2", "a|b");
        LetEventsEnd();
        EXPECT_EQ(Text(f, "edtGXVOperadescrip2"), "A|B");
        EXPECT_EQ(h.dialogs().texts(),
                  std::vector<std::string>{"El carácter \"|\" no puede ir en \"Descripción de la Operación\": el archivo "
                                           "de la declaración jurada no lo admite. Corríjalo antes de seguir."});
        TypeKeys(f, "edtGXVOperadescrip2", "VENTA");
        auto* calc = Child<QLineEdit>(f, "edtGXVOperacalculo");
        calc->setReadOnly(false);
        calc->selectAll();
        calc->insert(QStringLiteral("uno\ndos"));  // a paste with a line break
        h.dialogs().clear();
        Click(f, "Grabo");
        ASSERT_FALSE(h.dialogs().texts().empty());
        EXPECT_EQ(h.dialogs().texts()[0], "Un salto de línea no puede ir en \"Base de Cálculo\": el archivo de la "
                                          "declaración jurada no lo admite. Corríjalo antes de seguir.");
        EXPECT_EQ(f->focusWidget(), calc) << "the box in error has the focus";
        ASSERT_TRUE(f->isOpen());
        Click(f, "Btn_cancel");
    });
    EXPECT_TRUE(lines().empty());
}
