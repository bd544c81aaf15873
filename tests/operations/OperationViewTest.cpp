// WVISUALIZAOPERA: the layout by code, the rate for the deed date, the free operation's own
// texts, a missing line, and the parameters back unchanged.
#include "LabelCheck.h"
#include "PanelTestSupport.h"
#include "operations/OperationLines.h"
#include "operations/ui/WVISUALIZAOPERA.h"
#include "shell/Entries.h"
#include "support/StandingDeed.h"

#include <QComboBox>
#include <QLabel>

using namespace tarvi;
using namespace tarvi::test;
using namespace tarvi::operations;

namespace {

// The deed that every stored line goes under unless a test passes another; its 55 is what the
// missing-line test expects as the deed number on the form.
const DeedKey kDeed{"S-1234", "A", 55, 2016, 0, 1};

// Adds codes 10, 21 and 84 plus a code 50 with rates by year to the harness, and stores and opens
// operation lines against them.
struct ViewTest : ::testing::Test {
    OperationsHarness h;
    ViewTest() {
        // By CodeSpec's field order, code 21 gets type 1, no rate or minimum, and a fixed amount
        // of 40.
        for (const CodeSpec& s : {CodeSpec{10}, CodeSpec{21, 1, "0", "0", "40"}, CodeSpec{84}})
            InsertCode(h.tdb.db(), s);
        // Code 50: its own rate each year, 0.005 before 2015.
        nomenclator::NomenclatorRow r;
        r.nro = 50;
        r.descrip = "OPERACION 50";
        r.tipo = 1;
        // The base rate, which applies to any year without its own entry, so a 2014 deed gets
        // 0.005.
        r.alic = M("0.005");
        r.year(2015).alic = M("0.01");
        r.year(2016).alic = M("0.02");
        // Code 50 is written by hand because InsertCode would give every year the same rate.
        db::Recordset rs(h.tdb.db(), "OPERA", "IOPERA", db::Recordset::Mode::ReadWrite);
        EXPECT_EQ(rs.addNew(), db::WriteResult::Done);
        nomenclator::WriteNomenclatorRow(rs, r, true);
        EXPECT_EQ(rs.update(), db::WriteResult::Done);
    }
    // Stores one line for `code` under `deed` and returns its number; the texts are lower case
    // with a trailing space so the free-operation test can check how the form shows them.
    int store(int code, const DeedKey& deed = kDeed) {
        NewOperationLine l;
        l.deed = deed;
        l.operaNro = code;
        l.operaDesc = "permuta de campos  ";
        l.operaCalc = "valor de plaza";
        l.alic = M("1.5");
        l.impSel = M("123.45");
        l.sujeto = 2;
        l.percibe = "S";
        // The deed is put in place before the line that refers to it is written.
        test::StandingDeed(h.tdb.db(), deed);
        return Drawn(PGRABADETALLE(h.tdb.ctx(), l));
    }
    // A failed write still returns its number, so the test goes on and reports each failure.
    static int Drawn(const LineWritten& w) {
        EXPECT_EQ(w.outcome, db::RecordOutcome::Done);
        return w.number;
    }
    // Opens the view of line `number` and runs `look` on it; the parameters must come back as given.
    void view(int number, Date deedDate, const std::function<void(shell::FormBase*)>& look,
              const DeedKey& given = kDeed) {
        // Copies of the arguments are handed to GXObjDsp so the checks below can tell whether the
        // call changed any of them.
        DeedKey deed = given;
        long line = number;
        Date date = deedDate;
        // The first callback acts on the form named kName once it is up, and the last one opens
        // it; Btn_cancel closes it again.
        WhileWaiting(WVISUALIZAOPERA::kName, [&](shell::FormBase* f) {
            look(f);
            Click(f, "Btn_cancel");
        }, [&] { WVISUALIZAOPERA::GXObjDsp(deed.agent, deed.year, deed.bis, deed.number, deed.protocol,
                                           deed.sequence, line, date); });
        EXPECT_EQ(deed, given);
        EXPECT_EQ(line, number);
        EXPECT_EQ(date, deedDate);
    }
};

bool Shown(QObject* f, const char* name) { return !Child<QWidget>(f, name)->isHidden(); }
QString Caption(QObject* f, const char* name) { return Child<QLabel>(f, name)->text(); }

}  // namespace

// Each row pairs a code with the widgets and captions its line should show; for example, 10 titles
// the base "Valor Menor", 21 shows "Importe Fijo", and 84 hides the base and tax titles and heads
// the column "Detalle".
TEST_F(ViewTest, LayoutByCode) {
    const struct {
        int code;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
        const char* baseCaption;
        const char* taxCaption;
        const char* calculoCaption;
    } cases[] = {
        {1, {"edtGXVPdetvalfis", "edtGXVPdetbimp", "edtGXVPdetalic", "cmbGXVPdetsujeto", "Cuadro1"},
         {"edtGXVPdetcantano", "edtGXVXotorga", "cmbGXVOperatipo2"}, "Base Imponible", "Imp Calculado", "Cálculo"},
        {9, {"edtGXVPdetcantano", "chkGXVPdetmasde", "edtGXVPdetvalfis"}, {"edtGXVXotorga"}, "Base Imponible",
         "Imp Calculado", "Cálculo"},
        {10, {"Tit_baseimp", "edtGXVPdetbimp"}, {"edtGXVPdetvalfis"}, "Valor Menor", "Imp Calculado", "Cálculo"},
        {12, {"edtGXVPdetbimp"}, {"edtGXVPdetvalfis"}, "Valor Mayor", "Imp Calculado", "Cálculo"},
        {84, {"edtGXVPdetbimp"}, {"Tit_baseimp", "edtGXVPdetalic", "Tit_impcalculado"}, "Base Imponible",
         "Imp Calculado", "Detalle"},
        {21, {"edtGXVXotorga", "Tit_cantotor", "edtGXVPdetimpcalc"},
         {"edtGXVPdetvalfis", "edtGXVPdetbimp", "edtGXVPdetalic"}, "Base Imponible", "Importe Fijo", "Cálculo"},
        {31, {"edtGXVPdetimpcalc"}, {"cmbGXVPdetsujeto", "Cuadro1", "edtGXVPdetbimp", "edtGXVPdetalic"},
         "Base Imponible", "Imp Calculado", "Cálculo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case stores a new line, so the line numbers differ from row to row.
        const int number = store(c.code);
        view(number, Date(2016, 6, 1), [&](shell::FormBase* f) {
            EXPECT_EQ(Text(f, "edtGXVOperanro").toInt(), c.code);
            for (const char* s : c.shown)
                EXPECT_TRUE(Shown(f, s)) << s;
            for (const char* s : c.hidden)
                EXPECT_FALSE(Shown(f, s)) << s;
            EXPECT_EQ(Caption(f, "Tit_baseimp"), QString::fromUtf8(c.baseCaption));
            EXPECT_EQ(Caption(f, "Tit_impcalculado"), QString::fromUtf8(c.taxCaption));
            EXPECT_EQ(Caption(f, "Tit_calculo"), QString::fromUtf8(c.calculoCaption));
            EXPECT_EQ(Text(f, "edtGXVOperadescrip"), QStringLiteral("OPERACION %1").arg(c.code));
            EXPECT_EQ(Text(f, "edtGXVPdetimpsel"), "123.45");
            // store sets no grantors, so every code shows zero.
            EXPECT_EQ(Text(f, "edtGXVXotorga"), "0");
            ExpectLabelsClear(*f);
            ExpectButtonsWhole(*f);
            ExpectListsWhole(*f);
            ExpectPanelsInOrder(*f);
        });
    }
}

// The rate is picked by the deed date's year and shown as a percentage: 2016-01-15 gives 0.02,
// shown as "2.000"; 2015-12-31 gives 0.01, shown as "1.000"; and 2014 falls back to the base
// 0.005, shown as "0.500".
TEST_F(ViewTest, RateOfTheDeedDatesYear) {
    const int number = store(50);
    const struct {
        Date deedDate;
        const char* rate;
    } cases[] = {{Date(2016, 1, 15), "2.000"}, {Date(2015, 12, 31), "1.000"}, {Date(2014, 6, 1), "0.500"}};
    for (const auto& c : cases)
        view(number, c.deedDate, [&](shell::FormBase* f) { EXPECT_EQ(Text(f, "edtGXVPdetalic"), c.rate); });
}

// The free operation shows the description and calculation typed in store, upper-cased and
// trimmed, and its own rate of 1.5 shown as "1.500".
TEST_F(ViewTest, FreeOperationShowsWhatWasTyped) {
    const int number = store(kFreeOperation);
    view(number, Date(2016, 6, 1), [&](shell::FormBase* f) {
        EXPECT_EQ(Text(f, "edtGXVOperadescrip"), "PERMUTA DE CAMPOS");
        EXPECT_EQ(Text(f, "edtGXVOperacalculo"), "VALOR DE PLAZA");
        EXPECT_EQ(Text(f, "edtGXVPdetalic"), "1.500");
        EXPECT_TRUE(Shown(f, "cmbGXVOperatipo2"));
        EXPECT_TRUE(Shown(f, "edtGXVOperaimpfijo2"));
        // The texts are read from their start, however often the form shows them again.
        for (int shown = 0; shown < 2; ++shown, f->display())
            for (const char* box : {"edtGXVOperadescrip", "edtGXVOperacalculo", "edtGXVPdetprovin"})
                EXPECT_EQ(Child<QLineEdit>(f, box)->cursorPosition(), 0) << box;
    });
}

TEST_F(ViewTest, MissingLineAndForeignProtocol) {
    view(42, Date(2016, 6, 1), [&](shell::FormBase* f) {
        EXPECT_EQ(Text(f, "edtGXVOperanro"), "0");
        EXPECT_EQ(Text(f, "edtGXVPdetimpsel"), "0.00");
        EXPECT_EQ(Text(f, "edtGXVPcabesnro"), "55");
        for (const char* hidden : {"edtGXVPdetfecinst", "edtGXVPdetbimp", "cmbGXVPdetsujeto", "edtGXVPdetimpcalc"})
            EXPECT_FALSE(Shown(f, hidden)) << hidden;
    });
    DeedKey foreign = kDeed;
    // With protocol "E" the protocol combo selects nothing, yet the line's code 1 still loads.
    foreign.protocol = "E";
    const int number = store(1, foreign);
    view(number, Date(2016, 6, 1), [&](shell::FormBase* f) {
        EXPECT_EQ(Child<QComboBox>(f, "cmbGXVPcabespro")->currentIndex(), -1);
        EXPECT_EQ(Text(f, "edtGXVOperanro"), "1");
    }, foreign);
}

TEST_F(ViewTest, ParcelsWithoutTheirListSayNotAvailable) {
    const int number = store(1);
    view(number, Date(2016, 6, 1), [&](shell::FormBase* f) {
        // With the parcel entry cleared, the button can only report that the option is not
        // available.
        shell::entries::WPARTIDAINMOBI2.clear();
        // Earlier dialogs are dropped so that only the message from this click is compared.
        h.dialogs().clear();
        Click(f, "gxBtn60");
        EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{"Opcion no disponible"});
        EXPECT_TRUE(f->isOpen());
    });
}
