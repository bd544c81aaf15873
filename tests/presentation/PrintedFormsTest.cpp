// The sworn-statement form and the detail of operations with every text field filled to its
// full length with the widest letters and every amount to its last digit: no text below the
// smallest size, every text inside its box, nothing running into a rule, a picture or a text;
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

// The agent's number (10), its name (40), the locality (30), the version of the footers (50) and
// the description of an operation (100) at their fields' lengths, of the widest letters; the
// largest amount each money field holds (10.2 to 99999999.99, 15.2 to 9999999999999.99), and a
// rate of seven whole digits.
const std::string kWideAgent = WideLetters(10);
const std::string kWideName = WideLetters(40);
const std::string kWideLocality = WideLetters(30);
const std::string kWideVersion = WideLetters(50);
const std::string kWideDescription = WideLetters(100);
const Money kLargest10 = Money::fromRaw(999999999900);
const Money kLargest15 = Money::fromRaw(99999999999999900);
const Money kLargestRate = Money::fromRaw(99999999990);  // 9999999.999 per cent

class PrintedFormsTest : public PresentationFixture {
protected:
    void SetUp() override {
        addLocality(7, kWideLocality);
        addCode(21, Money::fromUnits(1), {{2024, Money::fromUnits(1)}});
        tdb.exec("UPDATE SISTEMA SET SistemaDescrip = '" + kWideVersion + "' WHERE SistemaNro > 0");
    }

    // A statement with every block of both reports: banner (nothing to deposit), advance
    // payments, deeds in force and an annulled one, numbers at the full width of their fields.
    void addLongestStatement(const StatementKey& key, const std::string& description = kWideDescription) {
        tdb.exec("INSERT OR IGNORE INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit, MaeNroReg, MaeTit_ads, LocCod) VALUES "
                 "('" + key.agent + "', '" + kWideName + "', 999999999990000, 999, 'WM', 7)");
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
        // Presented: the form prints the figures it was presented with, not ones recomputed.
        s.decPresentada = 1;
        addStatement(s);
        for (int i = 0; i < 3; ++i) {
            db::PercabeRecord d = deed(i == 2 ? "E" : "A", 999997 + i, key);
            d.pCabEsBis = 999;
            d.pCabEsSec = key.sequence;
            d.pCabFecha = Date(2024, 12, 28);
            d.pCabBoleta = 999999;
            d.pCabTotalSel = kLargest15;
            d.pCabBolFPago = Date(2024, 12, 28);
            d.pCabBolImporte = kLargest15;
            d.pCabBolNLiq = 999999;
            d.pCabBolALiq = 2024;
            d.pCabAnula = i == 1 ? "S" : "";
            addDeed(d);
            db::PerdetaRecord l = lineOf(d, 1, 21, description, kLargest10, "W");
            l.pDetBImp = kLargest15;
            l.pDetAlic = kLargestRate;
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

void ExpectEveryTextInsideItsBox(const ReportDocument& doc) {
    EXPECT_EQ(TextsBelowTheFloor(doc), std::vector<std::string>{});
    EXPECT_EQ(TextsWiderThanTheirBoxes(doc), std::vector<std::string>{});
    EXPECT_EQ(TextsRunningIntoOthers(doc), std::vector<std::string>{});
}

TEST_F(PrintedFormsTest, EveryTextOfTheSwornStatementFormLiesInsideItsBox) {
    for (const StatementKey& key : {StatementKey{kWideAgent, 2024, 12, 0}, StatementKey{kWideAgent, 2024, 12, 9}}) {
        SCOPED_TRACE(key.sequence);
        addLongestStatement(key);
        const ReportDocument& doc = print(RDDJJ, key);
        ExpectEveryTextInsideItsBox(doc);
        ExpectWholeTexts(doc, {kWideAgent, kWideName, "99-99999999-9", "999", "WM", "99999999,99", "-99999999,99",
                               "9999999999999,99", "999999", "9999", "A-999997-2024-999", "E-999999-2024-999",
                               kWideLocality + ", 14/03/24", kWideVersion});
    }
}

TEST_F(PrintedFormsTest, EveryTextOfTheDetailOfOperationsLiesInsideItsBox) {
    const StatementKey key{kWideAgent, 2024, 12, 0};
    addLongestStatement(key);
    const ReportDocument& doc = print(RDETALLE, key);
    ASSERT_NE(doc.pages.at(0).findText("Escrituras Desistidas"), nullptr);
    ExpectEveryTextInsideItsBox(doc);
    ExpectWholeTexts(doc, {kWideAgent, kWideName, "999999", "-99999999,99", "99999999,99", "9999999999999,99",
                           "9999999,999", "A-999997-2024-999", "W", kWideVersion});
    // 60 characters of the description do not fit the line even at the smallest size: the
    // description's end gives way, the grantor count (100000000 keeps two digits) stays whole.
    int operations = 0;
    for (const ReportPage& page : doc.pages)
        for (const ReportOp& op : page.ops)
            if (op.kind == ReportOp::Kind::Text && op.box.left == 165 && op.box.right == 464) {
                ++operations;
                const std::string kept = op.text.substr(0, op.text.find("\u2026"));
                const std::size_t chars = DecodeUtf8(kept).size();
                EXPECT_EQ(kept, LeftChars(kWideDescription, chars)) << op.text;
                EXPECT_GT(chars, 30u) << op.text;
                EXPECT_TRUE(op.text.ends_with("\u2026(10 otorgantes)")) << op.text;
            }
    EXPECT_EQ(operations, 3);
}

// The longest description of ordinary words fits the line, smaller: whole, count and all.
TEST_F(PrintedFormsTest, TheDetailPrintsAnOrdinaryDescriptionOfSixtyCharactersWhole) {
    const StatementKey key{kWideAgent, 2024, 12, 0};
    addLongestStatement(key, "MANDAMIENTO WARRANT MÚLTIPLE SOBRE MAQUINARIA DE MÓNICA WANDA WAGNER MUÑOZ Y OTROS");
    const ReportDocument& doc = print(RDETALLE, key);
    ExpectEveryTextInsideItsBox(doc);
    const ReportOp* line =
        doc.pages.at(0).findText("MANDAMIENTO WARRANT MÚLTIPLE SOBRE MAQUINARIA DE MÓNICA WAND(10 otorgantes)");
    ASSERT_NE(line, nullptr);
    EXPECT_LT(doc.attributesOf(*line).pointSize, 7);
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
