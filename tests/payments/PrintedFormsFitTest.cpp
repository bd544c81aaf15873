// The certificate and the advance-payment slip with every text field filled to its full length
// with the widest letters and every amount to its last digit: no text below the smallest size,
// every text inside its box, nothing running into a rule, a picture or a text.
#include "support/DeedLine.h"
#include "PaymentsTestData.h"
#include "support/ReportFit.h"
#include "common/ReportService.h"
#include "common/Utf8.h"
#include "payments/CertificateReport.h"
#include "payments/SlipReport.h"

namespace tarvi::test {
namespace {

// The texts at their fields' lengths, of the widest letters: the agent's number (10) and name
// (40), the taxpayer's name (40, of which the certificate shows 38), street (30), floor, flat
// and office (3 each), the locality (30) and the operation's description (100); the largest
// amount each money field holds: 10.2 amounts to 99999999.99, 15.2 ones to 9999999999999.99.
const std::string kWideAgent = WideLetters(10);
const std::string kWideName = WideLetters(40);
const std::string kWideTaxpayer = WideLetters(40);
const std::string kWideStreet = WideLetters(30);
const std::string kWideLocality = WideLetters(30);
const std::string kWideDescription = WideLetters(100);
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
    // fields and names and addresses as long as their fields hold. Its header agrees with its
    // lines, as a printed deed's must: 9999 lines, the first perceiving its whole total.
    void SetUp() override {
        AddAgent(t, kWideAgent, 0, 0, 0, kWideName, 99999999999);
        t.exec("INSERT INTO LOCALIDAD (LocCod, LocDes) VALUES (7, '" + kWideLocality + "')");
        t.exec("INSERT INTO PADRON (PadronNro, PadronNomCont, PadronCuitCont, PadronCalleCont, PadronPuertaCont, "
               "PadronPisoCont, PadronDptoCont, PadronOficCont, PadronLocCod) VALUES (3, '" + kWideTaxpayer +
               "', 99999999999 * 10000, '" + kWideStreet + "', 99999, 'WMW', 'MWM', 'WÑW', 7)");
        deed = Deed(999999, 2024, 0, kWideAgent);
        deed.pCabEsBis = 999;
        deed.pCabFecha = Date(2024, 12, 28);
        deed.decMes = 12;
        deed.pCabNroCons = 999999;
        deed.pCabAnoCons = 2024;
        deed.pCabPadNro = 3;
        deed.pCabCantOper = 9999;
        deed.pCabTotalSel = kLargest10;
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
        db::PerdetaRecord l = test::LineOfDeed(deed, 1);
        l.pDetOperaNro = 9999;
        l.pDetOperaDesc = kWideDescription;
        l.pDetFecInst = Date(2024, 12, 28);
        l.pDetFecVen = Date(2024, 12, 28);
        l.pDetBImp = kLargest15;
        l.pDetImpSel = kLargest10;
        l.pDetPercibe = "S";
        Insert(t, l);
        t.exec("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) INSERT INTO PERDETA "
               "(PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, PDetPercibe) SELECT i, '" +
               kWideAgent + "', 'A', 999999, 2024, 999, 0, 'N' FROM n");
    }

    TestDatabase t;
    ScriptedReports reports{','};
    db::PercabeRecord deed;
};

void ExpectEveryTextInsideItsBox(const ReportDocument& doc) {
    EXPECT_EQ(TextsBelowTheFloor(doc), std::vector<std::string>{});
    EXPECT_EQ(TextsWiderThanTheirBoxes(doc), std::vector<std::string>{});
    EXPECT_EQ(TextsRunningIntoOthers(doc), std::vector<std::string>{});
}

TEST_F(PrintedFormsFitTest, EveryTextOfTheCertificateLiesInsideItsBox) {
    reports.nextDestination(ReportDestination::Screen);
    int sequence = 0;
    ASSERT_TRUE(payments::RCONSTANCIA(t.ctx(), reports, kWideAgent, 999999, 2024, sequence));
    const ReportDocument& doc = reports.finished().back().document;
    ASSERT_NE(doc.pages.at(0).findText("ReImpresión"), nullptr);
    ExpectEveryTextInsideItsBox(doc);
    // Whole, in both copies: the taxpayer's name is the 38 characters the certificate shows, the
    // description the two lines of 50 it is printed in.
    const std::u32string description = DecodeUtf8(kWideDescription);
    for (const std::string& text :
         {kWideAgent, kWideName, LeftChars(kWideTaxpayer, 38), kWideStreet + " 99999 WMW MWM WÑW", kWideLocality,
          EncodeUtf8(description.substr(0, 50)), EncodeUtf8(description.substr(50, 50)),
          std::string("99-99999999-9"), std::string("99999999999"), std::string("999999/2024"),
          std::string("999999"), std::string("999"), std::string("9999999999999,99")})
        EXPECT_EQ(TextCount(doc, text), 2) << text;
    EXPECT_EQ(TextCount(doc, "9999"), 4);         // the operation's code and the count
    EXPECT_EQ(TextCount(doc, "99999999,99"), 4);  // the line's perceived amount and the total

    // The agent's name, drawn smaller, stands level with its label: the middles of their lines
    // at the same height.
    const ReportPage& page = doc.pages.at(0);
    const ReportOp* label = page.findText("Nombre");
    const ReportOp* name = page.findText(kWideName);
    ASSERT_TRUE(label && name);
    ASSERT_LT(doc.attributesOf(*name).pointSize, doc.attributesOf(*label).pointSize);
    const auto middle = [&](const ReportOp& text) {
        return text.box.top + double(text.lineDrop) + ReportLineHeight(doc.attributesOf(text)) / 2;
    };
    EXPECT_NEAR(middle(*name), middle(*label), 0.01);
}

// The amount to pay used to end 16 units past the frame of its line.
TEST_F(PrintedFormsFitTest, EveryTextOfTheAdvancePaymentSlipLiesInsideItsBox) {
    // The slip shows no line: the deed's total at its largest, as its one perceived line has it.
    t.exec("UPDATE PERDETA SET PDetImpSel = " + std::to_string(kLargest15.raw()) + " WHERE PDetNro = 1");
    t.exec("UPDATE PERCABE SET PCabTotalSel = " + std::to_string(kLargest15.raw()));
    t.exec("UPDATE PERCABE SET PCabAnula = ''");  // a deed "Sin Efecto" gets no slip
    reports.nextDestination(ReportDestination::Screen);
    ASSERT_TRUE(payments::RPAGOADELANTADO(t.ctx(), reports, KeyOf(deed)).delivered);
    const ReportDocument& doc = reports.finished().back().document;
    ExpectEveryTextInsideItsBox(doc);
    // Whole, in both copies; the amount perceived and the total to pay.
    for (const std::string& text : {kWideAgent, kWideName, std::string("99-99999999-9"), std::string("999")})
        EXPECT_EQ(TextCount(doc, text), 2) << text;
    EXPECT_EQ(TextCount(doc, "999999"), 4);  // the slip's number and the deed's
    EXPECT_EQ(TextCount(doc, "9999999999999,99"), 4);
}

}  // namespace
}  // namespace tarvi::test
