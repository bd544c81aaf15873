// WPERCIBE: answer sequences, what each save says, and what comes back to the caller.
#include "PanelTestSupport.h"
#include "operations/ui/WPERCIBE.h"

#include <QAbstractButton>
#include <QLabel>

using namespace tarvi;
using namespace tarvi::test;
using namespace tarvi::operations;

namespace {

// Every field starts at a value the dialog would not produce, so a refused or cancelled run is
// seen to leave the caller's values untouched.
struct Returned {
    int avisa = 7;
    std::string percibe = "caller";
    int reason = 9;
    long number = 99;
    int year = 1999;
    Money paid = Money::fromUnits(5);
    Money computed = Money::fromUnits(100);
};

// A button that is not found is skipped, so a missing name shows up only through the case's
// expected results.
void Option(QObject* d, const char* name) {
    if (auto* b = Child<QAbstractButton>(d, name))
        b->click();
}

// Runs the dialog with `steps` and then its save (and a cancel when the save did not close it).
Returned RunDialog(OperationsHarness& h, const std::function<void(shell::FormBase*)>& steps, bool cancel = false) {
    Returned r;
    // The steps and the save run when WPERCIBE appears, while GXObjDsp is running and holding the
    // caller's values by reference.
    WhileWaiting(WPERCIBE::kName, [&](shell::FormBase* d) {
        steps(d);
        Click(d, cancel ? "Btn_cancel" : "Grabo");
        // A refused save leaves the dialog open, so cancel closes it and lets GXObjDsp return.
        if (!d->isUnloaded())
            Click(d, "Btn_cancel");
    }, [&] { WPERCIBE::GXObjDsp(r.avisa, r.percibe, r.reason, r.number, r.year, r.paid, r.computed); });
    (void)h;
    return r;
}

}  // namespace

// A refused save returns avisa 0 and every caller value as given. An accepted one returns avisa 1
// with the dialog's values. In the cases shown, radGXVXrepu_1, _2 and _3 come back as reasons 2, 3
// and 4.
TEST(PerceivedDialogTest, AnswerSequences) {
    OperationsHarness h;
    const struct {
        const char* name;
        std::function<void(shell::FormBase*)> steps;
        std::vector<std::string> messages;
        int avisa;
        std::string percibe;
        int reason;
        long number;
        int year;
        const char* paid;
    } cases[] = {
        {"saved at once", [](shell::FormBase*) {}, {}, 1, "S", 0, 0, 0, "0"},
        {"cash without amount",
         [](shell::FormBase* d) {
             Option(d, "radGXVXpercibe_1");
             Option(d, "radGXVXrepu_2");
             TypeKeys(d, "edtGXVPdetliqnro", "123");
             TypeKeys(d, "edtGXVPdetliqano", "2024");
         },
         {"Complete los valores. No Graba"}, 0, "caller", 9, 99, 1999, "5"},
        {"cash with amount",
         [](shell::FormBase* d) {
             Option(d, "radGXVXpercibe_1");
             Option(d, "radGXVXrepu_2");
             TypeKeys(d, "edtGXVPdetliqnro", "123");
             TypeKeys(d, "edtGXVPdetliqano", "2024");
             TypeKeys(d, "edtGXVPdetimpdeu", "10.00");
         },
         {}, 1, "N", 3, 123, 2024, "10"},
        {"no number",
         [](shell::FormBase* d) {
             Option(d, "radGXVXpercibe_1");
             Option(d, "radGXVXrepu_0");
             TypeKeys(d, "edtGXVPdetimpdeu", "10.00");
         },
         {"Complete los valores. No Graba"}, 0, "caller", 9, 99, 1999, "5"},
        {"other causes with observations, no amount",
         [](shell::FormBase* d) {
             Option(d, "radGXVXpercibe_1");
             Option(d, "radGXVXrepu_3");
             TypeKeys(d, "edtGXVPdetliqnro", "7");
             TypeKeys(d, "edtGXVPdetliqano", "2023");
             TypeKeys(d, "edtGXVPdetobs", "acuerdo");
         },
         {}, 1, "N", 4, 7, 2023, "0"},
        {"other causes, observations left empty below the tax",
         [](shell::FormBase* d) {
             Option(d, "radGXVXpercibe_1");
             Option(d, "radGXVXrepu_3");
             TypeKeys(d, "edtGXVPdetliqnro", "7");
             TypeKeys(d, "edtGXVPdetliqano", "2023");
             TypeKeys(d, "edtGXVPdetobs", "");
         },
         {"Debe Ingresar Observaciones!", "Debe Ingresar un Importe mayor o igual al Total Calculado"}, 0, "caller", 9,
         99, 1999, "5"},
        {"not perceived without a reason",
         [](shell::FormBase* d) {
             Option(d, "radGXVXpercibe_1");
             TypeKeys(d, "edtGXVPdetliqnro", "5");
             TypeKeys(d, "edtGXVPdetliqano", "2022");
             TypeKeys(d, "edtGXVPdetimpdeu", "1");
         },
         {}, 1, "N", 0, 5, 2022, "1"},
        {"back to yes keeps the reason and clears the numbers",
         [](shell::FormBase* d) {
             Option(d, "radGXVXpercibe_1");
             Option(d, "radGXVXrepu_1");
             TypeKeys(d, "edtGXVPdetliqnro", "5");
             TypeKeys(d, "edtGXVPdetliqano", "2022");
             Option(d, "radGXVXpercibe_0");
             EXPECT_TRUE(Child<QWidget>(d, "PnlradGXVXrepu")->isHidden());
         },
         {}, 1, "S", 2, 0, 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are cleared per case, so each case is checked only against the texts its own
        // run produced.
        h.dialogs().clear();
        const Returned r = RunDialog(h, c.steps);
        EXPECT_EQ(h.dialogs().texts(), c.messages);
        EXPECT_EQ(r.avisa, c.avisa);
        EXPECT_EQ(r.percibe, c.percibe);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(r.number, c.number);
        EXPECT_EQ(r.year, c.year);
        EXPECT_EQ(r.paid, M(c.paid));
        // The computed total is passed in and always comes back as 100.
        EXPECT_EQ(r.computed, Money::fromUnits(100));
    }
}

// The dialog opens on yes. Reason 1 relabels the number and amount captions. Cancelling after
// typing returns avisa 0 and the caller's number.
TEST(PerceivedDialogTest, PlanLabelsAndCancelReturnsTheCallersValues) {
    OperationsHarness h;
    const Returned r = RunDialog(
        h,
        [](shell::FormBase* d) {
            EXPECT_TRUE(Child<QAbstractButton>(d, "radGXVXpercibe_0")->isChecked());
            Option(d, "radGXVXpercibe_1");
            Option(d, "radGXVXrepu_1");
            EXPECT_EQ(Child<QLabel>(d, "Tit2")->text(), "Nro Plan Pago");
            EXPECT_EQ(Child<QLabel>(d, "Tit3")->text(), "Total Impuesto");
            TypeKeys(d, "edtGXVPdetliqnro", "44");
        },
        true);
    EXPECT_EQ(r.avisa, 0);
    EXPECT_EQ(r.percibe, "caller");
    EXPECT_EQ(r.number, 99);
    EXPECT_EQ(r.computed, Money::fromUnits(100));
}
