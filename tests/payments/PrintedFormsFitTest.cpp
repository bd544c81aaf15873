// The certificate and the advance-payment slip filled with the longest values an office meets:
// every text inside its box, nothing running into a rule, a picture or a text.
#include "PaymentsTestData.h"
#include "support/ReportFit.h"
#include "common/ReportService.h"
#include "common/Utf8.h"
#include "payments/CertificateReport.h"
#include "payments/SlipReport.h"

namespace tarvi::test {
namespace {

// Names of the 40 characters their fields hold, of wide letters, and the largest amount each
// money field holds: 10.2 amounts to 99999999.99, 15.2 ones to 9999999999999.99.
const std::string kWideName = "WAGNER MUÑOZ DE MONTEMAYOR, MÓNICA WANDA";
const std::string kWideTaxpayer = "MONTEMAYOR WAGNER MÓNICA WANDA Y OTROS MW";
const Money kLargest10 = Money::fromRaw(999999999900);
const Money kLargest15 = Money::fromRaw(99999999999999900);

// How many times a text is drawn, whole, in the document.
int TextCount(const ReportDocument& doc, const std::string& text) {
    int n = 0;
    for (const ReportPage& page : doc.pages)
        for (const std::string& drawn : page.texts())
            n += drawn == text;
    return n;
}

class PrintedFormsFitTest : public ::testing::Test {
protected:
    // A reprinted, annulled deed with a perceived line, numbers at the full width of their
    // fields and names and addresses as long as their fields hold.
    void SetUp() override {
        AddAgent(t, "A-1", 0, 0, 0, kWideName, 20123456786);
        t.exec("INSERT INTO LOCALIDAD (LocCod, LocDes) VALUES (7, 'MONTE WAGNER DE SAN WENCESLAO')");
        t.exec("INSERT INTO PADRON (PadronNro, PadronNomCont, PadronCuitCont, PadronCalleCont, PadronPuertaCont, "
               "PadronPisoCont, PadronDptoCont, PadronOficCont, PadronLocCod) VALUES (3, '" + kWideTaxpayer +
               "', 27111222333 * 10000, 'AVENIDA GENERAL SAN MARTÍN OESTE', 12345, '12', 'B', '3', 7)");
        deed = Deed(999999);
        deed.pCabEsBis = 99;
        deed.pCabFecha = Date(2024, 12, 28);
        deed.decMes = 12;
        deed.pCabNroCons = 999999;
        deed.pCabAnoCons = 2024;
        deed.pCabPadNro = 3;
        deed.pCabCantOper = 9999;
        deed.pCabTotalSel = kLargest15;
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
        l.pDetBImp = kLargest15;
        l.pDetImpSel = kLargest10;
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
    // Whole, in both copies: the taxpayer's name is the 38 characters the certificate shows.
    for (const std::string& text : {kWideName, LeftChars(kWideTaxpayer, 38), std::string("MONTE WAGNER DE SAN WENCESLAO"),
                                    std::string("99999999,99")})
        EXPECT_EQ(TextCount(doc, text), 2) << text;
    EXPECT_EQ(TextCount(doc, "9999999999999,99"), 4);  // the line's base and the total
}

// The amount to pay used to end 16 units past the frame of its line.
TEST_F(PrintedFormsFitTest, EveryTextOfTheAdvancePaymentSlipLiesInsideItsBox) {
    reports.nextDestination(ReportDestination::Screen);
    ASSERT_TRUE(payments::RPAGOADELANTADO(t.ctx(), reports, KeyOf(deed)));
    const ReportDocument& doc = reports.finished().back().document;
    EXPECT_EQ(TextsWiderThanTheirBoxes(doc), std::vector<std::string>{});
    EXPECT_EQ(TextsRunningIntoOthers(doc), std::vector<std::string>{});
    // Whole, in both copies; the amount perceived and the total to pay.
    EXPECT_EQ(TextCount(doc, kWideName), 2);
    EXPECT_EQ(TextCount(doc, "9999999999999,99"), 4);
}

}  // namespace
}  // namespace tarvi::test
