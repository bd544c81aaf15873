// The parcels of a real-estate operation from "Nueva Operación": the list opens on a deed of
// 2017 or later, its total becomes the valuation, a stored line confirms its groups and a
// cancelled entry leaves none.
#include "PanelTestSupport.h"
#include "db/ParcelRecords.h"
#include "operations/ui/ParcelSteps.h"
#include "operations/ui/WCARGAPADRONMODIF.h"
#include "operations/ui/WNUEVAOPERA.h"
#include "operations/ui/WPARTIDAINMOBILIARIA.h"
#include "operations/ui/WPERCIBE.h"
#include "support/StandingDeed.h"

#include <QComboBox>

using namespace tarvi;
using namespace tarvi::test;
using namespace tarvi::operations;

namespace {

struct ParcelPanelTest : ::testing::Test {
    OperationsHarness h;
    ParcelPanelTest() { SetParcelHooks(std::make_unique<ParcelSteps>()); }
    ~ParcelPanelTest() override { SetParcelHooks(nullptr); }

    void open(DeedKey deed, Date deedDate, const std::function<void(shell::FormBase*)>& interact) {
        std::string carried;
        WhileWaiting(WNUEVAOPERA::kName, interact, [&] {
            test::StandingDeed(h.tdb.db(), deed);
            WNUEVAOPERA::GXObjDsp(deed.agent, deed.year, deed.bis, deed.number, deed.protocol, deed.sequence,
                                  deedDate, carried);
        });
    }
    std::vector<db::PerpadronRecord> groups() { return StoredGroups(h.tdb.db()); }
};

const DeedKey kDeed{"S-1234", "B", 1234, 2018, 0, 1};

TEST_F(ParcelPanelTest, TheParcelsTotalIsTheValuationAndAStoredLineConfirmsItsGroup) {
    open(kDeed, Date(2018, 5, 10), [](shell::FormBase* f) {
        OnTheParcelList("50000", true);
        TypeKeys(f, "edtGXVOperanro", "2");  // real estate, 50 per cent of the valuation is the base
        EXPECT_EQ(Text(f, "edtGXVPdetvalfis"), "100000.00");
        Choose(f, "cmbGXVPdetprovin", QStringLiteral("S"));
        TypeKeys(f, "edtGXVPdetfecinst", "01/05/2018");
        Choose(f, "cmbGXVPdetsujeto", 1);
        TypeKeys(f, "edtGXVOperanro", "2");  // the same code again: the list stays shut
        EXPECT_EQ(shell::FormBase::loaded(QString::fromLatin1(WPARTIDAINMOBILIARIA::kName)), nullptr);
        Choose(f, "cmbGXVPdetsujeto", 1);
        QTimer::singleShot(0, [] { Click(shell::FormBase::loaded(QString::fromLatin1(WPERCIBE::kName)), "Grabo"); });
        Click(f, "Grabo");
    });
    const auto stored = StoredLines(h.tdb.db(), kDeed);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].pDetValFis, M("100000"));
    EXPECT_EQ(stored[0].pDetBImp, M("50000"));  // the base per cent applied once
    const auto g = groups();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].pPadConfir, "S");
    EXPECT_EQ(g[0].pPadTotal, M("100000"));
}

TEST_F(ParcelPanelTest, TheFocusIsBackOnTheNextBoxWhenTheListCloses) {
    open(kDeed, Date(2018, 5, 10), [this](shell::FormBase* f) {
        Child<QWidget>(f, "edtGXVOperanro")->setFocus();
        OnTheParcelList("50000", true);
        TypeKeys(f, "edtGXVOperanro", "2");  // the code taken sends the user on to "Provincial"
        EXPECT_EQ(shell::FormBase::loaded(QString::fromLatin1(WPARTIDAINMOBILIARIA::kName)), nullptr);
        const QWidget* focused = f->focusWidget();
        EXPECT_EQ(focused, Child<QWidget>(f, "cmbGXVPdetprovin"))
            << (focused ? focused->objectName().toStdString() : "no box");
        h.dialogs().nextAnswer(true);  // the parcels taken go
        Click(f, "Btn_cancel");
    });
}

TEST_F(ParcelPanelTest, ACancelledEntryLeavesNoParcelsAndAnOlderDeedTypesItsValuation) {
    open(kDeed, Date(2018, 5, 10), [](shell::FormBase* f) {
        OnTheParcelList("50000", false);
        TypeKeys(f, "edtGXVOperanro", "2");
        EXPECT_EQ(Text(f, "edtGXVPdetvalfis"), "0.00");
        Click(f, "Btn_cancel");
    });
    EXPECT_TRUE(groups().empty());

    const DeedKey older{"S-1234", "B", 1235, 2016, 0, 1};
    open(older, Date(2016, 5, 10), [](shell::FormBase* f) {
        TypeKeys(f, "edtGXVOperanro", "2");
        EXPECT_EQ(shell::FormBase::loaded(QString::fromLatin1(WPARTIDAINMOBILIARIA::kName)), nullptr);
        Click(f, "Btn_cancel");
    });
}

}  // namespace
