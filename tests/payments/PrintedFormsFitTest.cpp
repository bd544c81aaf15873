// The certificate and the advance-payment slip filled with the longest values an office meets:
// every text inside its box, nothing running into a rule, a picture or a text.
#include "PaymentsTestData.h"
#include "support/ReportFit.h"
#include "common/ReportService.h"
#include "payments/CertificateReport.h"
#include "payments/SlipReport.h"

namespace tarvi::test {
namespace {

class PrintedFormsFitTest : public ::testing::Test {
protected:
    // A reprinted, annulled deed with a perceived line, numbers at the full width of their
    // pictures and names and addresses as long as their fields hold.
    void SetUp() override {
        AddAgent(t, "A-1", 0, 0, 0, "MARTÍNEZ GONZÁLEZ DE LA FUENTE MARÍA", 20123456786);
        t.exec("INSERT INTO LOCALIDAD (LocCod, LocDes) VALUES (7, 'VILLA GENERAL GÜEMES DEL NORTE')");
        t.exec("INSERT INTO PADRON (PadronNro, PadronNomCont, PadronCuitCont, PadronCalleCont, PadronPuertaCont, "
               "PadronPisoCont, PadronDptoCont, PadronOficCont, PadronLocCod) VALUES (3, "
               "'MUÑOZ ÁLVAREZ MARÍA JOSÉ DE LOS ÁNGELES Y OTROS', 27111222333 * 10000, "
               "'AVENIDA GENERAL SAN MARTÍN OESTE', 12345, '12', 'B', '3', 7)");
        deed = Deed(999999);
        deed.pCabEsBis = 99;
        deed.pCabFecha = Date(2024, 12, 28);
        deed.decMes = 12;
        deed.pCabNroCons = 999999;
        deed.pCabAnoCons = 2024;
        deed.pCabPadNro = 3;
        deed.pCabCantOper = 9999;
        deed.pCabTotalSel = Money::fromRaw(99999999999900);
        deed.pCabBoleta = 999999;
        deed.pCabAnula = "S";
        deed.pCabImpreso = 1;
        Insert(t, deed);
        db::DeclaraRecord s;
        s.maeAgente = deed.maeAgente;
        s.decAno = deed.decAno;
        s.decMes = deed.decMes;
        s.decFecVenc = Date(2024, 12, 28);
        Insert(t, s);
        db::PerdetaRecord l;
        l.pDetNro = 1;
        l.maeAgente = deed.maeAgente;
        l.pCabEsPro = deed.pCabEsPro;
        l.pCabEsNro = deed.pCabEsNro;
        l.pCabEsAno = deed.pCabEsAno;
        l.pCabEsBis = deed.pCabEsBis;
        l.pCabEsSec = deed.pCabEsSec;
        l.pDetOperaNro = 9999;
        l.pDetOperaDesc = "COMPRAVENTA DE INMUEBLE URBANO CON CESIÓN DE DERECHOS Y ACCIONES HEREDITARIAS SOBRE "
                          "EL ÁREA DE LA ZONA NORTE";
        l.pDetFecInst = Date(2024, 12, 28);
        l.pDetFecVen = Date(2024, 12, 28);
        l.pDetBImp = Money::fromRaw(99999999999900);
        l.pDetImpSel = Money::fromRaw(99999999900);
        l.pDetPercibe = "S";
        Insert(t, l);
    }

    TestDatabase t;
    ScriptedReports reports{','};
    db::PercabeRecord deed;
};

TEST_F(PrintedFormsFitTest, EveryTextOfTheCertificateLiesInsideItsBox) {
    reports.nextDestination(ReportDestination::Screen);
    int sequence = 0;
    ASSERT_TRUE(payments::RCONSTANCIA(t.ctx(), reports, "A-1", 999999, 2024, sequence));
    const ReportDocument& doc = reports.finished().back().document;
    ASSERT_NE(doc.pages.at(0).findText("ReImpresión"), nullptr);
    EXPECT_EQ(TextsWiderThanTheirBoxes(doc), std::vector<std::string>{});
    EXPECT_EQ(TextsRunningIntoOthers(doc), std::vector<std::string>{});
}

// The amount to pay used to end 16 units past the frame of its line.
TEST_F(PrintedFormsFitTest, EveryTextOfTheAdvancePaymentSlipLiesInsideItsBox) {
    reports.nextDestination(ReportDestination::Screen);
    ASSERT_TRUE(payments::RPAGOADELANTADO(t.ctx(), reports, KeyOf(deed)));
    const ReportDocument& doc = reports.finished().back().document;
    EXPECT_EQ(TextsWiderThanTheirBoxes(doc), std::vector<std::string>{});
    EXPECT_EQ(TextsRunningIntoOthers(doc), std::vector<std::string>{});
}

}  // namespace
}  // namespace tarvi::test
