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

class PrintedFormsTest : public PresentationFixture {
protected:
    void SetUp() override {
        addLocality(7, "VILLA GENERAL GÜEMES DEL NORTE");
        addCode(21, Money::fromUnits(1));
    }

    // A statement with every block of both reports: banner (nothing to deposit), advance
    // payments, deeds in force and an annulled one, numbers at the full width of their pictures.
    void addLongestStatement(const StatementKey& key) {
        addAgent(key.agent, "MARTÍNEZ GONZÁLEZ DE LA FUENTE MARÍA", 7);
        db::DeclaraRecord s = statement(key);
        s.decFecVenc = Date(2024, 12, 28);
        s.decNroConsP = 999999;
        s.decNroConsU = 999999;
        s.decConsEmitidas = 9999;
        s.decConsAnuladas = 9999;
        s.decCantEsc = 999999;
        s.decTotalPercibido = Money::fromRaw(99999999900);
        s.decPagosAdelan = Money::fromRaw(99999999900);
        s.decMontoDepositar = Money::fromRaw(-9999999900);
        addStatement(s);
        for (int i = 0; i < 3; ++i) {
            db::PercabeRecord d = deed(i == 2 ? "E" : "A", 999997 + i, key);
            d.pCabEsBis = 99;
            d.pCabFecha = Date(2024, 12, 28);
            d.pCabBoleta = 999999;
            d.pCabTotalSel = Money::fromRaw(99999999999900);
            d.pCabBolFPago = Date(2024, 12, 28);
            d.pCabBolNLiq = 999999;
            d.pCabBolALiq = 2024;
            d.pCabAnula = i == 1 ? "S" : "";
            addDeed(d);
            addLine(d, 1, 21, "COMPRAVENTA DE INMUEBLE URBANO CON CESIÓN DE DERECHOS Y ACCIONES HEREDITARIAS",
                    Money::fromRaw(9999999900));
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

TEST_F(PrintedFormsTest, EveryTextOfTheSwornStatementFormLiesInsideItsBox) {
    for (const StatementKey& key : {kStatement, StatementKey{"AG2", 2024, 12, 9}}) {
        addLongestStatement(key);
        const ReportDocument& doc = print(RDDJJ, key);
        EXPECT_EQ(TextsWiderThanTheirBoxes(doc), std::vector<std::string>{}) << key.sequence;
        EXPECT_EQ(TextsRunningIntoOthers(doc), std::vector<std::string>{}) << key.sequence;
    }
}

TEST_F(PrintedFormsTest, EveryTextOfTheDetailOfOperationsLiesInsideItsBox) {
    addLongestStatement(kStatement);
    const ReportDocument& doc = print(RDETALLE, kStatement);
    ASSERT_NE(doc.pages.at(0).findText("Escrituras Desistidas"), nullptr);
    EXPECT_EQ(TextsWiderThanTheirBoxes(doc), std::vector<std::string>{});
    EXPECT_EQ(TextsRunningIntoOthers(doc), std::vector<std::string>{});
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
