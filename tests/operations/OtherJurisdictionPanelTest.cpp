// WNUEVAOPERAEXTRA: the notary gates, real-estate codes only, its own date rules, the notary's
// save checks and the notary stored with the line.
#include "PanelTestSupport.h"
#include "operations/ui/WNUEVAOPERAEXTRA.h"
#include "operations/ui/WPERCIBE.h"
#include "support/StandingDeed.h"

#include <QComboBox>

using namespace tarvi;
using namespace tarvi::test;
using namespace tarvi::operations;

namespace {

// The deed every case opens on; open() checks afterwards that the panel gave back this key and the
// deed date unchanged, though both reach GXObjDsp as variables.
const DeedKey kDeed{"S-1234", "E", 77, 2016, 0, 1};

// `carried` starts empty and is handed to GXObjDsp on each open, so a test that opens twice sees
// what the first panel left in it.
struct ExtraTest : ::testing::Test {
    OperationsHarness h;
    DeedKey deed = kDeed;
    std::string carried;

    // WhileWaiting stands the deed and opens the panel, then runs `interact` on the loaded form;
    // `given` keeps the date to compare once the panel is gone.
    void open(Date deedDate, const std::function<void(shell::FormBase*)>& interact) {
        const Date given = deedDate;
        WhileWaiting(WNUEVAOPERAEXTRA::kName, interact, [&] {
            test::StandingDeed(h.tdb.db(), deed);
            WNUEVAOPERAEXTRA::GXObjDsp(deed.agent, deed.year, deed.bis, deed.number, deed.protocol, deed.sequence,
                                       deedDate, carried);
        });
        EXPECT_EQ(deed, kDeed);
        EXPECT_EQ(deedDate, given);
    }
    // Lines of every deed are read and only those matching all six key fields of kDeed are kept.
    std::vector<db::PerdetaRecord> lines() { return StoredLines(h.tdb.db(), kDeed); }
};

// Each box is left after typing, so the name's and the CUIT's checks run in this order.
void TypeNotary(shell::FormBase* f, const char* name, const char* cuit) {
    TypeKeys(f, "edtGXVPdetobs", name);
    TypeKeys(f, "edtGXVPdetexcuil", cuit);
}

}  // namespace

// The picker click and the code typed before and after a CUIT of 0 are each refused, and the empty
// description shows no code was ever taken.
TEST_F(ExtraTest, GatesAskForTheNotaryFirst) {
    open(Date(2016, 5, 10), [&](shell::FormBase* f) {
        EXPECT_EQ(Child<QComboBox>(f, "cmbGXVPcabespro")->currentText(), "E");
        h.dialogs().clear();
        Click(f, "Btn_bactividad");
        TypeKeys(f, "edtGXVOperanro", "2");
        TypeNotary(f, "PEREZ", "0");
        TypeKeys(f, "edtGXVOperanro", "2");
        EXPECT_EQ(h.dialogs().texts(),
                  (std::vector<std::string>{"Ingrese Nombre de Escribano", "Ingrese DAtos del Escribano",
                                            "Ingrese DAtos del Escribano"}));
        // The other-jurisdiction form is cast to WNUEVAOPERA to reach the calculator it shares.
        EXPECT_EQ(static_cast<WNUEVAOPERA*>(f)->calculator()->values().operaDescrip, "");
        Click(f, "Btn_cancel");
    });
}

// Code 1 exists but is not real estate, "0" is the empty box, and 184 is tried on a 2015 deed,
// before its start date; all three must close the panel with one message.
TEST_F(ExtraTest, CodesThatCloseThePanel) {
    const struct {
        const char* code;
        Date deedDate;
        const char* message;
    } cases[] = {
        {"1", Date(2016, 5, 10), "Operación No Válida!"},    // held, not real estate
        {"0", Date(2016, 5, 10), "Operación No Válida!"},    // empty box
        {"184", Date(2015, 9, 15), "Código vigente a partir de 01/01/2016!"},
    };
    // Each case opens a fresh panel, because the previous one has unloaded.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        open(c.deedDate, [&](shell::FormBase* f) {
            TypeNotary(f, "PEREZ", "20123456786");
            h.dialogs().clear();
            TypeKeys(f, "edtGXVOperanro", c.code);
            EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{c.message});
            EXPECT_TRUE(f->isUnloaded());
        });
        EXPECT_TRUE(lines().empty());
    }
}

// ASSERT stops the case before "Btn_cancel" if the panel has already unloaded.
TEST_F(ExtraTest, Code135StaysValidIn2023) {
    open(Date(2023, 3, 1), [&](shell::FormBase* f) {
        TypeNotary(f, "PEREZ", "20123456786");
        h.dialogs().clear();
        TypeKeys(f, "edtGXVOperanro", "135");
        EXPECT_TRUE(h.dialogs().texts().empty());
        ASSERT_FALSE(f->isUnloaded());
        Click(f, "Btn_cancel");
    });
}

// With nothing typed the save shows the name message, the CUIT message twice and "No Graba!", and
// the panel stays open.
TEST_F(ExtraTest, SaveWithoutNotaryRepeatsTheLastFailure) {
    open(Date(2016, 5, 10), [&](shell::FormBase* f) {
        h.dialogs().clear();
        Click(f, "Grabo");
        EXPECT_EQ(h.dialogs().texts(),
                  (std::vector<std::string>{"Debe Ingresar Nombre del Escribano/a", "Debe Ingresar CUIT del Escribano/a",
                                            "Debe Ingresar CUIT del Escribano/a", "No Graba!"}));
        ASSERT_TRUE(f->isOpen());
        Click(f, "Btn_cancel");
    });
    EXPECT_TRUE(lines().empty());
}

TEST_F(ExtraTest, NotaryIsStoredWithTheLine) {
    open(Date(2016, 5, 10), [&](shell::FormBase* f) {
        h.dialogs().clear();
        TypeKeys(f, "edtGXVPdetobs", "  Perez|  ");  // the separator is refused on leaving the box
        // The refusal is raised on leaving the box, so queued events must run before the dialogs
        // are read.
        LetEventsEnd();
        ASSERT_FALSE(h.dialogs().texts().empty());
        EXPECT_EQ(h.dialogs().texts()[0], "El carácter \"|\" no puede ir en \"Escribano/a\": el archivo de la "
                                          "declaración jurada no lo admite. Corríjalo antes de seguir.");
        TypeKeys(f, "edtGXVPdetobs", "  Perez  ");
        TypeKeys(f, "edtGXVPdetexcuil", "20123456786");
        // Trailing spaces are cut on leaving but leading ones are kept: "  Perez  " becomes "
        // Perez".
        EXPECT_EQ(Text(f, "edtGXVPdetobs"), "  Perez");
        EXPECT_EQ(Text(f, "edtGXVPdetexcuil"), "20123456786");
        TypeKeys(f, "edtGXVOperanro", "2");
        TypeKeys(f, "edtGXVPdetfecinst", "01/05/2016");
        Choose(f, "cmbGXVPdetsujeto", 1);
        TypeKeys(f, "edtGXVPdetvalfis", "1000");
        // Queued before the click, this presses "Grabo" on the WPERCIBE dialog that opens during
        // the save.
        QTimer::singleShot(0, [] { Click(shell::FormBase::loaded(QString::fromLatin1(WPERCIBE::kName)), "Grabo"); });
        Click(f, "Grabo");
    });
    const auto stored = lines();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].pDetObs, "  Perez");
    // The CUIT is stored as a number, not as the text typed.
    EXPECT_EQ(stored[0].pDetExCuil, 20123456786);
    EXPECT_EQ(stored[0].pDetOperaNro, 2);
}

// A real-estate row 9999 lends the panel nothing: its "Base de Cálculo" is not the one of the
// code in the box before.
TEST_F(ExtraTest, SwitchingTo9999DropsThePreviousCodesCalculation) {
    // A nomenclator row for 9999 is added so the code is found.
    InsertCode(h.tdb.db(), {9999, 1, "0.01", "0", "0", 1, "100"});
    open(Date(2016, 5, 10), [&](shell::FormBase* f) {
        TypeNotary(f, "PEREZ", "20123456786");
        TypeKeys(f, "edtGXVOperanro", "2");
        // Code 2 fills the calculation box; after 9999 it must be empty, not left over from 2.
        EXPECT_EQ(Text(f, "edtGXVOperacalculo"), "CALCULO 2");
        TypeKeys(f, "edtGXVOperanro", "9999");
        ASSERT_FALSE(f->isUnloaded());
        EXPECT_EQ(Text(f, "edtGXVOperacalculo"), "");
        Click(f, "Btn_cancel");
    });
    EXPECT_TRUE(lines().empty());
}
