// Deed A 105 of 1 500.00 holds certificate 151/2024, never printed. Another workstation's
// "Modifica Escritura" deletes its only line ("Borrar": the header follows, 0 / 0.00) and stays
// open. The register's "Imprime Constancia" here prints no certificate of 0.00 and does not mark
// the deed printed: once the deed has its line again, the certificate printed is the "Original".
#include "app/AgentWithAStatement.h"

#include "common/ReportService.h"
#include "common/ui/ReportServiceUi.h"
#include "deeds/DeedDeletion.h"
#include "deeds/DeedHeader.h"
#include "deeds/ui/WOPERACIONES.h"
#include "statements/AnotherWorkstation.h"
#include "statements/Footing.h"

#include <QPushButton>

#include <algorithm>

namespace tarvi::test {
namespace {

const DeedKey kA105{"A-1", "A", 105, 2024, 0, 0};

class CertificateOfAnEmptiedDeed : public AgentWithAStatement {
protected:
    CertificateOfAnEmptiedDeed() {
        db::PercabeRecord d = Deed(kMarch2024, "A", 105);
        d.pCabFecha = Date(2024, 3, 4);
        d.pCabAnoCons = 2024;
        d.pCabNroCons = 151;
        AddRecord(tdb.db(), db::PercabeMap(), d);
        db::ConstanciaRecord c;
        db::SetDeedKey(c, kA105);
        c.constaAno = 2024;
        c.constaNro = 151;
        AddRecord(tdb.db(), db::ConstanciaMap(), c);
        AddLine(tdb.ctx());
    }
    static void AddLine(Context& ctx) {
        db::PerdetaRecord l = Line(kA105, 1, 1);
        l.pDetPercibe = "S";
        l.pDetImpSel = Money::fromUnits(1500);
        AddRecord(ctx.db, db::PerdetaMap(), l);
        ASSERT_EQ(deeds::RefreshDeedTotals(ctx, kA105), db::RecordOutcome::Done);
    }
    // "Imprime Constancia" on the register's only deed, to the screen.
    void PrintFromTheRegister() {
        reports.nextDestination(ReportDestination::Screen);
        Soon<deeds::WOPERACIONES>([](deeds::WOPERACIONES& f) {
            f.grid()->setActiveRow(0);
            Find<QPushButton>(f, "Btn_emision")->click();
            f.requestClose();
        });
        int mode = 0;
        StatementKey key = kMarch2024;
        deeds::WOPERACIONES::GXObjDsp(mode, key);
    }
    int Printed() { return Get(tdb.db(), db::PercabeMap(), Deed(kMarch2024, "A", 105))->pCabImpreso; }

    ScriptedReports reports{'.'};
    ScopedReportService scoped{reports};
};

TEST_F(CertificateOfAnEmptiedDeed, PrintsNothingMarksNothingAndTheLaterPrintIsTheOriginal) {
    AnotherWorkstation other(tdb);
    ASSERT_EQ(deeds::PELIMINADETALLE(other.ctx, kA105, 1).outcome, db::RecordOutcome::Done);
    tdb.dialogs().clear();

    PrintFromTheRegister();
    EXPECT_TRUE(reports.finished().empty());
    const std::vector<std::string> said = tdb.dialogs().texts();
    EXPECT_EQ(std::count(said.begin(), said.end(),
                         statements::LackText(tdb.db(), statements::Lack::DeedWithoutLines,
                                              "No se imprimió la Constancia.")),
              1)
        << ::testing::PrintToString(said);
    EXPECT_EQ(Printed(), 0);

    AddLine(other.ctx);  // the other workstation stores the line again
    PrintFromTheRegister();
    ASSERT_EQ(reports.finished().size(), 1u);
    const std::vector<std::string> texts = reports.finished()[0].document.pages.at(0).texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Original"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1500.00"), 4);  // the line and the total, both copies
    EXPECT_EQ(Printed(), 1);
}

}  // namespace
}  // namespace tarvi::test
