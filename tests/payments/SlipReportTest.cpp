#include "support/DeedLine.h"
#include "PaymentsTestData.h"
#include "support/UnknownNames.h"
#include "common/ReportService.h"
#include "db/ReadFault.h"
#include "payments/SlipReport.h"
#include "statements/Footing.h"
#include "support/UnreadableTables.h"

namespace tarvi::test {
namespace {

using payments::RPAGOADELANTADO;

class SlipReport : public ::testing::Test {
protected:
    void SetUp() override {
        AddAgent(t, "A-1", 0, 0, 0, "escribanía pérez", 20123456786);
        deed = Deed(55, 2024, 1);
        deed.pCabBoleta = 57;
        deed.pCabTotalSel = Money::fromUnits(812) + Money::fromRaw(3000);
        deed.pCabCantOper = 1;
        for (int sec : {0, 1}) {  // the deed's own statement is the rectification
            db::DeclaraRecord s;
            s.maeAgente = "A-1";
            s.decAno = 2024;
            s.decMes = 3;
            s.decSec = sec;
            s.decFecVenc = Date(2024, 4, 10 + sec);
            Insert(t, s);
        }
    }

    // The deed as saved: its one line perceives the header's total.
    void store() {
        Insert(t, deed);
        db::PerdetaRecord line = test::LineOfDeed(deed, 1);
        line.pDetPercibe = "S";
        line.pDetImpSel = deed.pCabTotalSel;
        Insert(t, line);
    }

    static std::vector<ReportBox> boxesOf(const ReportPage& page, const std::string& text) {
        std::vector<ReportBox> boxes;
        for (const auto& op : page.ops)
            if (op.kind == ReportOp::Kind::Text && op.text == text)
                boxes.push_back(op.box);
        return boxes;
    }

    TestDatabase t;
    ScriptedReports reports{','};
    db::PercabeRecord deed;
};

TEST_F(SlipReport, DrawsTwoCopiesFiguresFirstThenEachFontForTheUpperAndTheLowerCopy) {
    store();
    reports.nextDestination(ReportDestination::Screen);
    EXPECT_TRUE(RPAGOADELANTADO(t.ctx(), reports, KeyOf(deed)).delivered);
    EXPECT_EQ(reports.captions(), (std::vector<std::string>{"Pago Adelantado"}));
    ASSERT_EQ(reports.finished().size(), 1u);
    const ReportDocument& doc = reports.finished()[0].document;
    ASSERT_EQ(doc.pages.size(), 1u);
    const ReportPage& page = doc.pages[0];

    // The upper copy at 0, the lower 453 down, its three title texts 452 down.
    EXPECT_EQ(boxesOf(page, "BOLETA Nº"), (std::vector<ReportBox>{{26, 237, 84, 251}, {26, 690, 84, 704}}));
    EXPECT_EQ(boxesOf(page, "F-0186"), (std::vector<ReportBox>{{234, 4, 309, 36}, {234, 456, 309, 488}}));
    EXPECT_EQ(boxesOf(page, "ESCRIBANOS PÚBLICOS"), (std::vector<ReportBox>{{101, 193, 284, 215}, {101, 645, 284, 667}}));
    EXPECT_EQ(page.count(ReportOp::Kind::Rect), 16);
    EXPECT_EQ(page.ops.back().box.bottom, 488);

    // Every figure before the first text; the first font group upper copy, then lower copy.
    const auto firstText = std::find_if(page.ops.begin(), page.ops.end(),
                                        [](const ReportOp& op) { return op.kind == ReportOp::Kind::Text; });
    EXPECT_TRUE(std::all_of(firstText, page.ops.end(), [](const ReportOp& op) { return op.kind == ReportOp::Kind::Text; }));
    EXPECT_EQ(firstText - page.ops.begin(), 2 * 11);
    EXPECT_EQ(firstText->box, (ReportBox{255, 317, 259, 331}));
    EXPECT_EQ((firstText + 17)->box, (ReportBox{255, 770, 259, 784}));

    // The values: the deed's slip, date and total; the agent; the deed's own statement's due date.
    EXPECT_EQ(boxesOf(page, "57").front(), (ReportBox{89, 237, 130, 251}));
    EXPECT_EQ(boxesOf(page, "04/03/2024").size(), 2u);
    EXPECT_EQ(boxesOf(page, "11/04/2024").size(), 2u);
    EXPECT_EQ(boxesOf(page, "812,30").size(), 4u);  // amount perceived and total to pay
    EXPECT_EQ(boxesOf(page, "ESCRIBANÍA PÉREZ").size(), 2u);
    EXPECT_EQ(boxesOf(page, "20-12345678-6").size(), 2u);
    EXPECT_EQ(doc.attributesOf(*page.findText("PAGO ANTICIPADO")), ReportTextAttributes::font("Calibri", 16, true));
}

TEST_F(SlipReport, ASlipNumberedZeroIsNeverPrinted) {
    deed.pCabBoleta = 0;
    store();
    reports.nextDestination(ReportDestination::Screen);
    EXPECT_FALSE(RPAGOADELANTADO(t.ctx(), reports, KeyOf(deed)).delivered);
    EXPECT_TRUE(reports.captions().empty());
    EXPECT_EQ(reports.started(), 0);
    EXPECT_EQ(t.dialogs().texts(),
              (std::vector<std::string>{"La escritura no tiene Boleta de Pago generada. No se imprime."}));
}

// The slip asks the header's total: while another workstation's "Modifica Escritura" has
// stored or deleted a line its "Grabar" has not counted yet, nothing is printed, and why is said.
TEST_F(SlipReport, ADeedBeingChangedAtAnotherWorkstationPrintsNothingAndSaysWhy) {
    store();
    std::unique_ptr<db::Database> other = t.openSecond();
    for (const char* meanwhile :
         {"INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
          "PDetPercibe, PDetImpSel) VALUES (2, 'A-1', 'A', 55, 2024, 0, 1, 'S', 2000000)",
          "DELETE FROM PERDETA"}) {
        SCOPED_TRACE(meanwhile);
        t.dialogs().clear();
        ASSERT_TRUE(other->exec(meanwhile));
        reports.nextDestination(ReportDestination::Printer);
        EXPECT_FALSE(RPAGOADELANTADO(t.ctx(), reports, KeyOf(deed)).delivered);
        EXPECT_EQ(reports.started(), 0);
        // Added: the header does not count it yet; deleted, the last: no line is left.
        const statements::Lack lack = std::string(meanwhile).starts_with("INSERT")
                                          ? statements::Lack::DeedBeingChanged
                                          : statements::Lack::DeedWithoutLines;
        EXPECT_EQ(t.dialogs().texts(),
                  (std::vector<std::string>{statements::LackText(t.db(), lack, "No se imprimió la Boleta.")}));
    }
}

// A deed deleted at another workstation is no empty page: nothing is asked or delivered.
TEST_F(SlipReport, AMissingDeedPrintsNothingAndSaysSo) {
    reports.nextDestination(ReportDestination::Screen);
    EXPECT_FALSE(RPAGOADELANTADO(t.ctx(), reports, KeyOf(deed)).delivered);
    EXPECT_EQ(reports.started(), 0);
    EXPECT_EQ(t.dialogs().texts(), (std::vector<std::string>{"La Escritura ya no existe: fue borrada en otra "
                                                             "estación de trabajo.\nNo se imprimió la Boleta."}));
}

// The lines could not be read: the slip's total is not known to stand, and nothing is printed.
TEST_F(SlipReport, ALineReadThatFailedPrintsNothingAndSaysSo) {
    store();
    {
        UnreadableTables unreadable(t.db(), {"PERDETA"});
        reports.nextDestination(ReportDestination::Printer);
        EXPECT_FALSE(RPAGOADELANTADO(t.ctx(), reports, KeyOf(deed)).delivered);
        EXPECT_GT(unreadable.refused(), 0);
    }
    EXPECT_EQ(reports.started(), 0);
    // The file's failure, not a deed without lines: the walk that failed found none.
    EXPECT_EQ(t.dialogs().texts(), (std::vector<std::string>{db::ReadFailureText(t.db(), "No se imprimió la Boleta.")}));
}

TEST_F(SlipReport, AReadErrorEndsTheJobWithoutOutputAndSaysSo) {
    store();
    test::HeardUnknownNames missing;  // the table is taken away on purpose
    t.exec("DROP TABLE DECLARA");
    reports.nextDestination(ReportDestination::Printer);
    EXPECT_FALSE(RPAGOADELANTADO(t.ctx(), reports, KeyOf(deed)).delivered);
    EXPECT_TRUE(reports.finished().empty());
    EXPECT_EQ(t.dialogs().texts().size(), 1u);
    EXPECT_EQ(reports.busyChanges(), (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace tarvi::test
