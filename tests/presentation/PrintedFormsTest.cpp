// The sworn-statement form and the detail of operations filled with the longest values an
// office meets: every text inside its box, nothing running into a rule, a picture or a text;
// and the form's PDF gives back every text drawn.
#include "PresentationFixture.h"
#include "support/ReportFit.h"
#include "common/ReportPdf.h"
#include "presentation/OperationsDetail.h"
#include "presentation/SwornStatementForm.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tarvi;
using namespace tarvi::test;
using namespace tarvi::presentation;

namespace {

// A name of the 40 characters MaeNombre holds, of wide letters, and the largest amount each
// money field holds: 10.2 amounts to 99999999.99, 15.2 ones to 9999999999999.99.
const std::string kWideName = "WAGNER MUÑOZ DE MONTEMAYOR, MÓNICA WANDA";
const Money kLargest10 = Money::fromRaw(999999999900);
const Money kLargest15 = Money::fromRaw(99999999999999900);

class PrintedFormsTest : public PresentationFixture {
protected:
    void SetUp() override {
        addLocality(7, "MONTE WAGNER DE SAN WENCESLAO");
        addCode(21, Money::fromUnits(1), {{2024, Money::fromUnits(1)}});
    }

    // A statement with every block of both reports: banner (nothing to deposit), advance
    // payments, deeds in force and an annulled one, numbers at the full width of their fields.
    void addLongestStatement(const StatementKey& key) {
        addAgent(key.agent, kWideName, 7);
        db::DeclaraRecord s = statement(key);
        s.decFecVenc = Date(2024, 12, 28);
        s.decNroConsP = 999999;
        s.decNroConsU = 999999;
        s.decConsEmitidas = 9999;
        s.decConsAnuladas = 9999;
        s.decCantEsc = 999999;
        s.decTotalPercibido = kLargest10;
        s.decPagosAdelan = kLargest10;
        s.decMontoDepositar = -kLargest10;
        addStatement(s);
        for (int i = 0; i < 3; ++i) {
            db::PercabeRecord d = deed(i == 2 ? "E" : "A", 999997 + i, key);
            d.pCabEsBis = 999;
            d.pCabFecha = Date(2024, 12, 28);
            d.pCabBoleta = 999999;
            d.pCabTotalSel = kLargest15;
            d.pCabBolFPago = Date(2024, 12, 28);
            d.pCabBolNLiq = 999999;
            d.pCabBolALiq = 2024;
            d.pCabAnula = i == 1 ? "S" : "";
            addDeed(d);
            db::PerdetaRecord l =
                lineOf(d, 1, 21, "MANDAMIENTO WARRANT MÚLTIPLE SOBRE MAQUINARIA DE MÓNICA WANDA WAGNER MUÑOZ Y OTROS",
                       kLargest10);
            l.pDetBImp = kLargest15;
            l.pDetAlic = Money::fromRaw(999990);  // 99.999 per cent
            AddRow(tdb.db(), db::PerdetaMap(), l);
        }
    }

    const ReportDocument& print(void (*report)(Context&, ReportService&, const StatementKey&),
                                const StatementKey& key) {
        reports.nextDestination(ReportDestination::Screen);
        report(tdb.ctx(), reports, key);
        EXPECT_FALSE(reports.finished().empty());
        return reports.finished().back().document;
    }
};

// Drawn whole, not cut or shortened to fit: each text is on a page as it was given.
void ExpectWholeTexts(const ReportDocument& doc, const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        EXPECT_TRUE(std::any_of(doc.pages.begin(), doc.pages.end(),
                                [&](const ReportPage& page) { return page.findText(text) != nullptr; }))
            << text;
}

TEST_F(PrintedFormsTest, EveryTextOfTheSwornStatementFormLiesInsideItsBox) {
    for (const StatementKey& key : {kStatement, StatementKey{"AG2", 2024, 12, 9}}) {
        addLongestStatement(key);
        const ReportDocument& doc = print(RDDJJ, key);
        EXPECT_EQ(TextsWiderThanTheirBoxes(doc), std::vector<std::string>{}) << key.sequence;
        EXPECT_EQ(TextsRunningIntoOthers(doc), std::vector<std::string>{}) << key.sequence;
        ExpectWholeTexts(doc, {kWideName, "99999999,99", "-99999999,99", "9999999999999,99",
                               "A-999997-2024-999", "MONTE WAGNER DE SAN WENCESLAO, 14/03/24"});
    }
}

TEST_F(PrintedFormsTest, EveryTextOfTheDetailOfOperationsLiesInsideItsBox) {
    addLongestStatement(kStatement);
    const ReportDocument& doc = print(RDETALLE, kStatement);
    ASSERT_NE(doc.pages.at(0).findText("Escrituras Desistidas"), nullptr);
    EXPECT_EQ(TextsWiderThanTheirBoxes(doc), std::vector<std::string>{});
    EXPECT_EQ(TextsRunningIntoOthers(doc), std::vector<std::string>{});
    ExpectWholeTexts(doc, {kWideName, "-99999999,99", "99999999,99", "9999999999999,99", "99,999",
                           "A-999997-2024-999",
                           // 60 characters of the description; the count 100000000 keeps two digits.
                           "MANDAMIENTO WARRANT MÚLTIPLE SOBRE MAQUINARIA DE MÓNICA WAND(10 otorgantes)"});
}

// The text a PDF gives back through pdftotext, with every blank and line end taken out: a
// ligature drawn without its letters behind it ("ti" of Carlito) would lose them here.
std::string PdfTextWithoutBlanks(const QString& pdf) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                  QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) did not run: " << pdftotext.errorString().toStdString();
        return {};
    }
    QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text.toStdString();
}

TEST_F(PrintedFormsTest, ThePdfOfTheSwornStatementFormGivesBackEveryTextItDraws) {
    addLongestStatement(kStatement);
    tdb.exec("UPDATE SISTEMA SET SistemaDescrip = 'Aplicativo TARVI - Último ajuste' WHERE SistemaNro > 0");
    const ReportDocument& doc = print(RDDJJ, kStatement);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("F-0184.pdf"));
    ASSERT_TRUE(WriteReportPdf(doc, path.toStdString()));
    const std::string pdfText = PdfTextWithoutBlanks(path);

    int texts = 0;
    for (const ReportPage& page : doc.pages)
        for (const std::string& drawn : page.texts()) {
            std::string squeezed = drawn;
            std::erase(squeezed, ' ');
            if (squeezed.empty())
                continue;
            ++texts;
            EXPECT_NE(pdfText.find(squeezed), std::string::npos) << drawn;
        }
    EXPECT_GT(texts, 80);
    for (const char* word : {"AplicativoTARVI-Últimoajuste", "DetalledePagosAnticipados", "Percepción"})
        EXPECT_NE(pdfText.find(word), std::string::npos) << word;
}

}  // namespace
