#include "support/DeedLine.h"
#include "PaymentsTestData.h"
#include "support/UnknownNames.h"
#include "common/ReportService.h"
#include "support/OneRefusal.h"
#include "payments/CertificateReport.h"
#include "statements/Footing.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace tarvi::test {
namespace {

using payments::RCONSTANCIA;

constexpr const char* kLongDescription =
    "COMPRAVENTA DE INMUEBLE URBANO CON CESIÓN DE DERECHOS Y ACCIONES HEREDITARIAS SOBRE EL ÁREA DE LA ZONA NORTE";

class CertificateReport : public ::testing::Test {
protected:
    void SetUp() override {
        AddAgent(t, "A-1", 0, 0, 0, "escribanía pérez", 20123456786);
        t.exec("INSERT INTO LOCALIDAD (LocCod, LocDes) VALUES (7, 'General Güemes')");
        t.exec("INSERT INTO PADRON (PadronNro, PadronNomCont, PadronCuitCont, PadronCalleCont, PadronPuertaCont, "
               "PadronPisoCont, PadronDptoCont, PadronOficCont, PadronLocCod) VALUES (3, "
               "'MUÑOZ ÁLVAREZ MARÍA JOSÉ DE LOS ÁNGELES Y OTROS', 27111222333 * 10000, '  SAN MARTÍN ', 123, "
               "' 2', 'B ', '', 7)");
        deed = Deed(55);
        deed.pCabNroCons = 151;
        deed.pCabAnoCons = 2024;
        deed.pCabPadNro = 3;
    }

    // The deed saved with its lines: their count and perceived total in its header.
    void store(int perceivedLines, int otherLines = 0) {
        deed.pCabCantOper = perceivedLines + otherLines;
        deed.pCabTotalSel = Money::fromUnits(600) * perceivedLines;
        Insert(t, deed);
        int nro = 0;
        for (int i = 0; i < perceivedLines + otherLines; ++i) {
            db::PerdetaRecord l = test::LineOfDeed(deed, ++nro);
            l.pDetOperaNro = 100 + i;
            l.pDetOperaDesc = kLongDescription;
            l.pDetFecInst = Date(2024, 3, 1);
            l.pDetFecVen = Date(2024, 4, 5);
            l.pDetBImp = Money::fromUnits(50000);
            l.pDetImpSel = Money::fromUnits(600);
            l.pDetPercibe = i < perceivedLines ? "S" : "N";
            l.pDetAnula = i == 0 ? 1 : 0;  // an annulled line that was perceived still prints
            Insert(t, l);
        }
    }

    // Prints with the screen as destination; the document recorded.
    const ReportDocument& print(int sequence = 0) {
        reports.nextDestination(ReportDestination::Screen);
        int seq = sequence;
        EXPECT_TRUE(RCONSTANCIA(t.ctx(), reports, "A-1", 151, 2024, seq));
        EXPECT_EQ(seq, sequence);
        EXPECT_EQ(reports.finished().size(), 1u);
        return reports.finished().back().document;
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

TEST_F(CertificateReport, PrintsBothCopiesOfThePerceivedLinesAndTheDeedsStoredClosingValues) {
    store(2, 1);
    const ReportDocument& doc = print();
    ASSERT_EQ(doc.pages.size(), 1u);
    const ReportPage& page = doc.pages[0];
    EXPECT_EQ(reports.captions(), (std::vector<std::string>{"Constancia"}));
    EXPECT_EQ(doc.setup.documentName, "Constancia");

    // Heading: number with leading zeros, the deed date, texts composed from the registries.
    EXPECT_EQ(boxesOf(page, "000151/2024"), (std::vector<ReportBox>{{98, 110, 174, 124}, {468, 110, 544, 124}}));
    EXPECT_EQ(boxesOf(page, "04/03/2024").size(), 2u);
    EXPECT_EQ(boxesOf(page, "ESCRIBANÍA PÉREZ").size(), 2u);
    EXPECT_EQ(boxesOf(page, "20-12345678-6").size(), 2u);
    EXPECT_EQ(boxesOf(page, "MUÑOZ ÁLVAREZ MARÍA JOSÉ DE LOS ÁNGELE").size(), 2u);  // 38 characters
    EXPECT_EQ(boxesOf(page, "27111222333").size(), 2u);
    EXPECT_EQ(boxesOf(page, "SAN MARTÍN 123 2 B ").size(), 2u);
    EXPECT_EQ(boxesOf(page, "GENERAL GÜEMES").size(), 2u);

    // One block per perceived line (the annulled one too), at 304 and 375, in both copies.
    const auto operations = boxesOf(page, "Operación");
    EXPECT_EQ(operations, (std::vector<ReportBox>{{4, 306, 61, 320}, {374, 306, 431, 320},
                                                  {4, 377, 61, 391}, {374, 377, 431, 391}}));
    EXPECT_TRUE(boxesOf(page, "102").empty());  // the line not perceived
    const std::string first50 = "COMPRAVENTA DE INMUEBLE URBANO CON CESIÓN DE DEREC";
    const std::string next50 = "HOS Y ACCIONES HEREDITARIAS SOBRE EL ÁREA DE LA ZO";
    EXPECT_EQ(boxesOf(page, first50).size(), 4u);
    EXPECT_EQ(boxesOf(page, next50).size(), 4u);
    EXPECT_EQ(boxesOf(page, "600,00"), (std::vector<ReportBox>{{290, 355, 359, 369}, {659, 355, 728, 369},
                                                              {290, 426, 359, 440}, {659, 426, 728, 440}}));

    // Closing block at 446: the stored count and total, the copies' names, "Original".
    const int c = 304 + 2 * 71;
    EXPECT_THAT(boxesOf(page, "3"),  // the period's month too
                ::testing::IsSupersetOf({ReportBox{90, c + 5, 117, c + 19}, ReportBox{460, c + 5, 487, c + 19}}));
    EXPECT_EQ(boxesOf(page, "1200,00"), (std::vector<ReportBox>{{243, c + 3, 362, c + 21}, {611, c + 3, 730, c + 21}}));
    EXPECT_EQ(boxesOf(page, "Para el Contribuyente"), (std::vector<ReportBox>{{238, c + 28, 357, c + 42}}));
    EXPECT_EQ(boxesOf(page, "Para el Agente"), (std::vector<ReportBox>{{648, c + 28, 727, c + 42}}));
    EXPECT_EQ(boxesOf(page, "Original").size(), 2u);
    EXPECT_EQ(doc.attributesOf(*page.findText("Original")), ReportTextAttributes::font("Tahoma", 10, false, {64, 64, 64}));
    EXPECT_TRUE(boxesOf(page, "ANULADA").empty());
    EXPECT_EQ(reports.busyChanges(), (std::vector<bool>{true, false}));
}

struct MarkCase {
    const char* name;
    int printed;
    const char* annulled;
    const char* status;
    bool annulMark;
    friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
};

class CertificateMarks : public CertificateReport, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(CertificateMarks, ShowThePrintStatusAndTheAnnulmentInBothCopies) {
    deed.pCabImpreso = GetParam().printed;
    deed.pCabAnula = GetParam().annulled;
    store(1);
    const ReportPage& page = print().pages.at(0);
    EXPECT_EQ(boxesOf(page, GetParam().status).size(), 2u);
    EXPECT_EQ(boxesOf(page, "ANULADA").size(), GetParam().annulMark ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CertificateMarks,
                         ::testing::Values(MarkCase{"Original", 0, "", "Original", false},
                                           MarkCase{"Reprint", 1, "", "ReImpresión", false},
                                           MarkCase{"AnnulledReprint", 1, "S", "ReImpresión", true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// With the layer's page length (1005): eight blocks and the closing block fit; a ninth sends the
// closing block alone to a page without heading; a tenth starts the second page with it.
struct Fit {
    int lines;
    std::size_t pages;
    bool lastHasHeading;
    int closingTop;  // on the last page
    friend void PrintTo(const Fit& f, std::ostream* os) { *os << f.lines << " lines"; }
};

class CertificatePages : public CertificateReport, public ::testing::WithParamInterface<Fit> {};

TEST_P(CertificatePages, BlocksBreakPagesAtThePageLength) {
    ASSERT_EQ(ReportPageLength(ReportPageSetup{}.pageHeight(), 15), 1005);
    const Fit& f = GetParam();
    store(f.lines);
    const ReportDocument& doc = print();
    ASSERT_EQ(doc.pages.size(), f.pages);
    const ReportPage& last = doc.pages.back();
    EXPECT_EQ(last.findText("CONSTANCIA Nº") != nullptr, f.lastHasHeading);
    ASSERT_NE(last.findText("Cantidad Oper."), nullptr);
    EXPECT_EQ(last.findText("Cantidad Oper.")->box.top, f.closingTop + 5);
    EXPECT_EQ(doc.pages.front().count(ReportOp::Kind::Picture), f.pages == 1 ? 4 : 2);  // heading logos (+ closing)
}

INSTANTIATE_TEST_SUITE_P(Lines, CertificatePages,
                         ::testing::Values(Fit{8, 1, true, 304 + 8 * 71}, Fit{9, 2, false, 0},
                                           Fit{10, 2, true, 304 + 71}),
                         [](const auto& tc) { return std::to_string(tc.param.lines); });

// A taxpayer given no address has an empty address line in both copies, not the door number's 0.
TEST_F(CertificateReport, ATaxpayerWithoutAddressPrintsAnEmptyAddress) {
    t.exec("INSERT INTO PADRON (PadronNro, PadronNomCont, PadronCuitCont, PadronCalleCont, PadronPuertaCont, "
           "PadronPisoCont, PadronDptoCont, PadronOficCont, PadronLocCod) VALUES (4, 'GOMEZ ANA', 0, '', 0, '', '', "
           "'', 0)");
    deed.pCabPadNro = 4;
    store(1);
    const ReportDocument& doc = print();
    ASSERT_EQ(doc.pages.size(), 1u);
    std::vector<std::string> addresses;
    for (const auto& op : doc.pages[0].ops)
        if (op.kind == ReportOp::Kind::Text && op.box.top == 218 && op.box.bottom == 232 && op.box.left != 5 &&
            op.box.left != 5 + payments::kCertificateAgentCopyShift)
            addresses.push_back(op.text);
    EXPECT_EQ(addresses, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(boxesOf(doc.pages[0], "Domicilio").size(), 2u);
}

// A certificate of 0.00 certifies nothing: a deed whose lines perceive nothing prints none.
TEST_F(CertificateReport, ADeedWithoutPerceivedLinesPrintsNothingAndSaysSo) {
    store(0, 2);
    reports.nextDestination(ReportDestination::Screen);
    int seq = 0;
    EXPECT_FALSE(RCONSTANCIA(t.ctx(), reports, "A-1", 151, 2024, seq));
    EXPECT_TRUE(reports.finished().empty());
    EXPECT_EQ(t.dialogs().texts(), (std::vector<std::string>{"La Escritura no percibe impuesto (Total Percibido "
                                                             "0.00).\nNo se imprimió la Constancia."}));
}

TEST_F(CertificateReport, ProducesNothingWhenCancelledWithoutDocumentOrWhenTheDeliveryFails) {
    store(1);
    int seq = 0;
    EXPECT_FALSE(RCONSTANCIA(t.ctx(), reports, "A-1", 151, 2024, seq));  // cancelled
    EXPECT_EQ(reports.started(), 0);
    reports.nextDestination(ReportDestination::Printer);
    reports.failNextStart();
    EXPECT_FALSE(RCONSTANCIA(t.ctx(), reports, "A-1", 151, 2024, seq));
    reports.nextDestination(ReportDestination::File);
    reports.failNextDelivery();
    EXPECT_FALSE(RCONSTANCIA(t.ctx(), reports, "A-1", 151, 2024, seq));
    EXPECT_EQ(reports.finished().size(), 1u);
    EXPECT_TRUE(t.dialogs().texts().empty());
    // Another sequence: no deed holds the certificate there, and no closing block of zeros is
    // delivered for it.
    reports.nextDestination(ReportDestination::Printer);
    seq = 1;
    EXPECT_FALSE(RCONSTANCIA(t.ctx(), reports, "A-1", 151, 2024, seq));
    EXPECT_EQ(seq, 1);
    EXPECT_EQ(reports.finished().size(), 1u);
    EXPECT_EQ(t.dialogs().texts(), (std::vector<std::string>{"La Escritura ya no existe: fue borrada en otra "
                                                             "estación de trabajo.\nNo se imprimió la Constancia."}));
}

// The certificate's row names the deed; the deed's copy in a rectification keeps its number
// and prints in its own sequence.
TEST_F(CertificateReport, ReachesTheDeedThroughItsCertificateInEverySequence) {
    InsertCertificate(t, 2024, 151, 0, 55);
    store(2);
    db::PercabeRecord copy = deed;
    copy.pCabEsSec = copy.decSec = 1;
    copy.pCabImpreso = 1;
    copy.pCabCantOper = 1;
    copy.pCabTotalSel = Money::fromUnits(600);
    Insert(t, copy);
    db::PerdetaRecord line;
    line.pDetNro = 1;
    line.maeAgente = copy.maeAgente;
    line.pCabEsPro = copy.pCabEsPro;
    line.pCabEsNro = copy.pCabEsNro;
    line.pCabEsAno = copy.pCabEsAno;
    line.pCabEsSec = 1;
    line.pDetPercibe = "S";
    line.pDetImpSel = Money::fromUnits(600);
    Insert(t, line);
    EXPECT_EQ(boxesOf(print(0).pages.at(0), "Operación").size(), 4u);
    ScriptedReports again{','};
    again.nextDestination(ReportDestination::Screen);
    int sequence = 1;
    ASSERT_TRUE(RCONSTANCIA(t.ctx(), again, "A-1", 151, 2024, sequence));
    const ReportPage& rectified = again.finished().at(0).document.pages.at(0);
    EXPECT_EQ(boxesOf(rectified, "Operación").size(), 2u);
    EXPECT_EQ(boxesOf(rectified, "ReImpresión").size(), 2u);
}

// Deed 55 of 1 000.00 in two lines: the first perceives 1 000.00, the second perceives nothing.
// Another workstation's "Modifica Escritura" has stored or deleted a line that its "Grabar" has
// not yet counted in the header (or was stopped before it), or its "Agregar" inserted a header
// never saved. The header's count and total are not what its lines make up: the certificate
// prints nothing and says why. (Printed, the first row gave an "Original" with no heading, no
// line, and "Cantidad Oper. 2" beside "TOTAL PERCIBIDO 1000,00".)
TEST_F(CertificateReport, ADeedBeingChangedAtAnotherWorkstationPrintsNothingAndSaysWhy) {
    struct Row {
        const char* name;
        const char* meanwhile;  // the other workstation's change, with the deed stored as saved
        statements::Lack lack;
    };
    const Row rows[] = {
        {"a line deleted", "DELETE FROM PERDETA WHERE PDetNro = 1", statements::Lack::DeedBeingChanged},
        {"a line added", "INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                         "PCabEsSec, PDetPercibe, PDetImpSel) VALUES (3, 'A-1', 'A', 55, 2024, 0, 0, 'S', 2000000)",
         statements::Lack::DeedBeingChanged},
        {"a perceived amount changed", "UPDATE PERDETA SET PDetImpSel = 10000001 WHERE PDetNro = 1",
         statements::Lack::DeedBeingChanged},
        {"a header never saved", "UPDATE PERCABE SET PCabFecha = '0100-01-01', PCabFecGraba = '0100-01-01', "
                                 "PCabPadNro = 0", statements::Lack::DeedNeverSaved},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TestDatabase fresh;
        AddAgent(fresh, "A-1");
        db::PercabeRecord d = deed;
        d.pCabCantOper = 2;
        d.pCabTotalSel = Money::fromUnits(1000);
        Insert(fresh, d);
        for (int n = 1; n <= 2; ++n) {
            db::PerdetaRecord l = test::LineOfDeed(d, n);
            l.pDetPercibe = n == 1 ? "S" : "N";
            l.pDetImpSel = n == 1 ? Money::fromUnits(1000) : Money{};
            Insert(fresh, l);
        }
        std::unique_ptr<db::Database> other = fresh.openSecond();
        ASSERT_TRUE(other->exec(r.meanwhile));

        ScriptedReports printed{','};
        printed.nextDestination(ReportDestination::Printer);
        int seq = 0;
        EXPECT_FALSE(RCONSTANCIA(fresh.ctx(), printed, "A-1", 151, 2024, seq));
        EXPECT_TRUE(printed.finished().empty()) << "printed: " << ::testing::PrintToString(
            printed.finished().empty() ? std::vector<std::string>{} : printed.finished()[0].document.pages[0].texts());
        EXPECT_EQ(fresh.dialogs().texts(),
                  (std::vector<std::string>{statements::LackText(fresh.db(), r.lack, "No se imprimió la Constancia.")}));
    }
}

// An "Original" is delivered only once its printed mark is stored: while another workstation
// holds the file past the wait nothing is delivered and the refusal is said, so the next print is
// still the original; a delivery that fails leaves it the original too. A reprint needs no mark.
TEST_F(CertificateReport, AnOriginalIsDeliveredOnlyOnceItsPrintedMarkIsStored) {
    store(1);
    const auto printedMark = [&] { return StoredDeed(t.db(), KeyOf(deed)).pCabImpreso; };
    int seq = 0;
    {
        auto other = t.openSecond();
        ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
        t.db().setBusyTimeout(50);
        reports.nextDestination(ReportDestination::Screen);
        EXPECT_FALSE(RCONSTANCIA(t.ctx(), reports, "A-1", 151, 2024, seq));
        other->exec("ROLLBACK");
    }
    EXPECT_TRUE(reports.finished().empty()) << "nothing delivered";
    ExpectTheOneRefusal(t.dialogs());
    EXPECT_EQ(printedMark(), 0);

    reports.nextDestination(ReportDestination::File);
    reports.failNextDelivery();
    EXPECT_FALSE(RCONSTANCIA(t.ctx(), reports, "A-1", 151, 2024, seq));
    EXPECT_EQ(printedMark(), 0) << "not delivered: still the original";

    t.dialogs().clear();
    reports.nextDestination(ReportDestination::Screen);
    ASSERT_TRUE(RCONSTANCIA(t.ctx(), reports, "A-1", 151, 2024, seq));
    EXPECT_EQ(boxesOf(reports.finished().back().document.pages.at(0), "Original").size(), 2u);
    EXPECT_EQ(printedMark(), 1);

    // A reprint writes nothing: it is delivered while the file is held.
    auto other = t.openSecond();
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    reports.nextDestination(ReportDestination::Screen);
    ASSERT_TRUE(RCONSTANCIA(t.ctx(), reports, "A-1", 151, 2024, seq));
    other->exec("ROLLBACK");
    EXPECT_EQ(boxesOf(reports.finished().back().document.pages.at(0), "ReImpresión").size(), 2u);
    EXPECT_TRUE(t.dialogs().texts().empty());
}

TEST_F(CertificateReport, AReadErrorEndsTheJobWithoutOutputAndSaysSo) {
    store(1);
    test::HeardUnknownNames missing;  // the table is taken away on purpose
    t.exec("DROP TABLE PADRON");
    t.db().invalidateSchema();
    reports.nextDestination(ReportDestination::Screen);
    int seq = 0;
    EXPECT_FALSE(RCONSTANCIA(t.ctx(), reports, "A-1", 151, 2024, seq));
    EXPECT_TRUE(reports.finished().empty());
    EXPECT_EQ(t.dialogs().texts().size(), 1u);
    EXPECT_EQ(reports.busyChanges(), (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace tarvi::test
