// The registry boxes whose texts reach the submission file, driven as a person meets them: a
// character the file cannot carry is refused when the box is left (the message names the
// character and the box, the focus stays, the text stays to be mended) and again at the save,
// which then writes nothing.
#include "RegistryRows.h"
#include "support/FormTestSupport.h"
#include "support/ShellFixture.h"

#include "registries/ui/TLOCALIDAD.h"
#include "registries/ui/WDATOS.h"
#include "registries/ui/WDATOSCONTRIB.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

namespace tarvi::registries {
namespace {

struct Bad {
    const char* character;  // typed into the box after a start the box takes
    const char* words;      // how the message names it
};
const std::vector<Bad> kBadCharacters = {
    {"|", "El carácter \"|\""},
    {"\t", "Un tabulador"},
    {"\n", "Un salto de línea"},
    {"\xce\x91", "El carácter \"\xce\x91\" (U+0391)"},  // Greek capital alpha
    {"\xd0\x96", "El carácter \"\xd0\x96\" (U+0416)"},  // Cyrillic zhe
    {"\xc2\x85", "Un carácter de control (U+0085)"},       // a C1 control
};

// The bad character after "S-" (as an agent number begins, so the agent number box's own check
// lets it through), or after one letter in a box of two characters.
QString Typed(const QLineEdit* box, const Bad& bad) {
    return QString::fromUtf8(box->maxLength() >= 3 ? "S-" : "A") + QString::fromUtf8(bad.character);
}

std::string Refusal(const char* words, const char* label) {
    return std::string(words) + " no puede ir en \"" + label +
           "\": el archivo de la declaración jurada no lo admite. Corríjalo antes de seguir.";
}

struct FormCase {
    const char* form;
    std::function<void()> open;
    std::vector<std::pair<const char*, const char*>> boxes;  // box, label
    const char* save;
    // A box the form wants filled right first (the agent number, which the agent editor asks
    // for whenever it is left), with an accepted text.
    std::pair<const char*, const char*> filledFirst{};
};

class FileTextBoxes : public test::ShellTest {
protected:
    FileTextBoxes() { test::AddLocality(tdb.db(), 5, 1, "CIUDAD", "4600"); }

    // Every box × every bad text: left, refused, focus kept; then the save refuses the first.
    void Drive(const FormCase& c) {
        bool ran = false;
        Soon([&] {
            shell::FormBase* f = shell::FormBase::loaded(QString::fromLatin1(c.form));
            ASSERT_NE(f, nullptr) << c.form;
            if (c.filledFirst.first)
                f->findChild<QLineEdit*>(QString::fromLatin1(c.filledFirst.first))
                    ->setText(QString::fromLatin1(c.filledFirst.second));
            for (const auto& [name, label] : c.boxes) {
                auto* box = f->findChild<QLineEdit*>(QString::fromLatin1(name));
                ASSERT_NE(box, nullptr) << name;
                QWidget* next = box->nextInFocusChain();
                for (const Bad& bad : kBadCharacters) {
                    box->setFocus(Qt::TabFocusReason);
                    QApplication::processEvents();
                    const QString typed = Typed(box, bad);
                    box->setText(typed);
                    tdb.dialogs().clear();
                    MoveFocus(box, next);
                    test::LetEventsEnd();
                    const auto texts = tdb.dialogs().texts();
                    ASSERT_FALSE(texts.empty()) << name << " " << bad.words << ": " << typed.toStdString();
                    EXPECT_EQ(texts.back(), Refusal(bad.words, label)) << name;
                    EXPECT_EQ(f->focusWidget(), box) << name << ": the focus stays for the correction";
                    EXPECT_EQ(box->text(), typed) << name << ": kept to be mended";
                    box->setText(QStringLiteral("S-"));
                }
                // What the code page holds passes.
                box->setFocus(Qt::TabFocusReason);
                box->setText(QString::fromUtf8("S-\xc3\x91O\xe2\x82\xac").left(box->maxLength()));
                tdb.dialogs().clear();
                MoveFocus(box, next);
                test::LetEventsEnd();
                for (const std::string& t : tdb.dialogs().texts())
                    EXPECT_EQ(t.find("no puede ir en"), std::string::npos) << name << ": " << t;
            }
            // The save: the first box in error gets the focus and nothing is written.
            auto* first = Find<QLineEdit>(*f, c.boxes.front().first);
            ASSERT_NE(first, nullptr);
            first->setText(QStringLiteral("A|B"));
            tdb.dialogs().clear();
            ClickButton(*f, c.save);
            EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{Refusal("El carácter \"|\"",
                                                                                c.boxes.front().second)}))
                << c.form;
            EXPECT_EQ(f->focusWidget(), first) << c.form;
            EXPECT_FALSE(f->isUnloaded()) << c.form;
            ran = true;
            f->closeForFrame();
        });
        c.open();
        EXPECT_TRUE(ran) << c.form;
    }
    long long Rows(const char* table) { return db::Recordset(tdb.db(), table, "I" + std::string(table)).recordCount(); }
};

TEST_F(FileTextBoxes, AgentEditor) {
    Drive({WDATOS::kName,
           [] {
               std::string agent;
               int mode = 1;
               WDATOS::GXObjDsp(agent, mode);
           },
           {{"edtGXVMaenombre", "Apellido y Nombre"},
            {"edtGXVMaelet", "Nro Inscrip Ing Brutos"},
            {"edtGXVMaecalle", "Calle"},
            {"edtGXVMaepiso", "Piso"},
            {"edtGXVMaedpto", "Dpto"},
            {"edtGXVMaeofic", "Ofic"},
            {"edtGXVMaetel", "Teléfono"},
            {"edtGXVMaemail", "E-Mail"},
            {"edtGXVMaetnom", "Apellido y Nombre (titular o adscripto)"},
            {"edtGXVMaetagente", "Nro Agente (titular o adscripto)"},
            {"edtGXVMaeagente", "Nro. Agente"}},
           "Grabo",
           {"edtGXVMaeagente", "S-100"}});
    EXPECT_EQ(Rows("MAESTRO"), 0);
}

TEST_F(FileTextBoxes, TaxpayerEditor) {
    Drive({WDATOSCONTRIB::kName,
           [] {
               int number = 1;
               int mode = 1;
               WDATOSCONTRIB::GXObjDsp(number, mode);
           },
           {{"edtGXVPadronnomcont", "Apellido Nombre / R.S."}},
           "Grabo"});
    EXPECT_EQ(Rows("PADRON"), 0);
}

TEST_F(FileTextBoxes, LocalityTransaction) {
    Drive({TLOCALIDAD::kName,
           [] {
               std::string mode = "INS";
               int code = 8;
               TLOCALIDAD::GXObjDsp(mode, code);
           },
           {{"edtGXA37", "Localidad"}, {"edtGXA38", "Cód. Postal"}},
           "Btn_confirm"});
    EXPECT_EQ(Rows("LOCALIDAD"), 1);
}

// A click that closes the form takes the focus from the box first: the form goes without the
// refusal, and writes nothing.
TEST_F(FileTextBoxes, ClosingTheFormFromABadTextSaysNothing) {
    Soon<WDATOSCONTRIB>([&](WDATOSCONTRIB& f) {
        auto* name = Find<QLineEdit>(f, "edtGXVPadronnomcont");
        name->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        name->setText(QStringLiteral("A|B"));
        tdb.dialogs().clear();
        auto* cancel = Find<QPushButton>(f, "Btn_cancel");
        cancel->setFocus(Qt::MouseFocusReason);  // the press of the click
        cancel->click();
    });
    int number = 1;
    int mode = 1;
    WDATOSCONTRIB::GXObjDsp(number, mode);
    test::LetEventsEnd();
    EXPECT_TRUE(tdb.dialogs().texts().empty()) << tdb.dialogs().texts().front();
    EXPECT_EQ(Rows("PADRON"), 0);
}

}  // namespace
}  // namespace tarvi::registries
