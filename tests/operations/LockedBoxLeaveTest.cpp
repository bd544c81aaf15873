// A locked box runs no rule when it is left: with the parcels taken, clicking into the locked
// valuation and out again leaves the tax that of the values shown, whatever the order in which
// the boxes are left.
#include "PanelTestSupport.h"
#include "operations/ui/ParcelSteps.h"
#include "operations/ui/WNUEVAOPERA.h"
#include "support/StandingDeed.h"

#include <QApplication>

using namespace tarvi;
using namespace tarvi::test;
using namespace tarvi::operations;

namespace {

const DeedKey kDeed{"S-1234", "B", 1234, 2018, 0, 1};

struct LockedBoxLeaveTest : ::testing::Test {
    OperationsHarness h;
    LockedBoxLeaveTest() {
        SetParcelHooks(std::make_unique<ParcelSteps>());
        // Real estate, valued at 100 per cent, with a rate and a fixed amount: the rate gives
        // 11.25 on a valuation of 1500.00, the fixed amount 500.00 after it.
        InsertCode(h.tdb.db(), {113, 1, "0.0075", "0", "500", 1, "100"});
    }
    ~LockedBoxLeaveTest() override { SetParcelHooks(nullptr); }
};

void ClickInto(shell::FormBase* f, const char* box) {
    QTest::mouseClick(Child<QWidget>(f, box), Qt::LeftButton);
    QApplication::processEvents();
}

}  // namespace

TEST_F(LockedBoxLeaveTest, TheTaxIsThatOfTheValuesShownWhateverTheOrderTheBoxesAreLeft) {
    QApplication::setActiveWindow(&h.frame);
    const struct {
        const char* name;
        std::function<void(shell::FormBase*)> leave;
    } orders[] = {
        {"nothing left after the parcels", [](shell::FormBase*) {}},
        {"the locked valuation", [](shell::FormBase* f) {
             ClickInto(f, "edtGXVPdetvalfis");
             ClickInto(f, "edtGXVOperacalculo");
         }},
        {"the condition, then the locked valuation", [](shell::FormBase* f) {
             Choose(f, "cmbGXVPdetsujeto", 1);
             ClickInto(f, "edtGXVPdetvalfis");
             ClickInto(f, "edtGXVOperacalculo");
         }},
        {"the locked valuation, then the condition", [](shell::FormBase* f) {
             ClickInto(f, "edtGXVPdetvalfis");
             ClickInto(f, "edtGXVOperacalculo");
             Choose(f, "cmbGXVPdetsujeto", 1);
         }},
    };
    DeedKey deed = kDeed;
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        ++deed.number;
        std::string carried;
        Date deedDate(2018, 5, 10);
        WhileWaiting(
            WNUEVAOPERA::kName,
            [&](shell::FormBase* f) {
                OnTheParcelList("750", true);  // an urban parcel: a total of 1500.00
                TypeKeys(f, "edtGXVOperanro", "113");
                ASSERT_EQ(Text(f, "edtGXVPdetvalfis"), "1500.00");
                ASSERT_TRUE(Child<QLineEdit>(f, "edtGXVPdetvalfis")->isReadOnly());
                Choose(f, "cmbGXVPdetprovin", QStringLiteral("S"));
                TypeKeys(f, "edtGXVPdetfecinst", "01/05/2018");
                order.leave(f);
                EXPECT_EQ(Text(f, "edtGXVPdetimpsel"), "500.00");
                SaveAnswering(f, "Grabo");
            },
            [&] {
                test::StandingDeed(h.tdb.db(), deed);
                WNUEVAOPERA::GXObjDsp(deed.agent, deed.year, deed.bis, deed.number, deed.protocol, deed.sequence,
                                      deedDate, carried);
            });
        const auto stored = StoredLines(h.tdb.db(), deed);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].pDetValFis, M("1500"));
        EXPECT_EQ(stored[0].pDetImpSel, M("500"));
    }
}
