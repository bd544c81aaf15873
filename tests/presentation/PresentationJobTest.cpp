// What both presentation reports share: the destination question, a document that cannot be
// set up, a table that cannot be read, the hourglass, the PDF file, and their entries.
#include "PresentationFixture.h"
#include "support/OneRefusal.h"
#include "support/UnknownNames.h"
#include "common/ReportPdf.h"
#include "common/ui/ReportServiceUi.h"
#include "presentation/OperationsDetail.h"
#include "presentation/SwornStatementForm.h"
#include "presentation/ui/PresentationEntries.h"
#include "shell/AppEnv.h"
#include "shell/Entries.h"
#include "shell/Frame.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tarvi;
using namespace tarvi::test;
using namespace tarvi::presentation;

namespace {

// One row of the parameterised suite. `run` is the report entry point, called with the fixture's
// context, its scripted report service and kStatement.
struct Report {
    const char* name;
    void (*run)(Context&, ReportService&, const StatementKey&);
    const char* caption;
    const char* tableRead;  // a table the report cannot do without
    bool recomputesFirst;   // brings the statement's totals up to date (a write) before it reads
};

// `name` also becomes the suffix of each test instance through the generator in
// INSTANTIATE_TEST_SUITE_P.
const Report kReports[] = {
    {"RDDJJ", RDDJJ, "Presentación DDJJ", "PERCABE", true},
    {"RDETALLE", RDETALLE, "Detalle de Operaciones", "PERDETA", false},
};

class PresentationJobTest : public PresentationFixture, public ::testing::WithParamInterface<Report> {
protected:
    void run() { GetParam().run(tdb.ctx(), reports, kStatement); }

    // A statement long enough for two pages of either report.
    void addTwoPageStatement() {
        // Twenty deeds, each with slip n and two lines of n units. Together they fill the two
        // pages the PDF test counts.
        db::DeclaraRecord s = statement();
        s.decPagosAdelan = Money::fromUnits(1);
        s.decPresentada = 1;  // printed with these figures, not recomputed ones
        addStatement(s);
        for (int n = 1; n <= 20; ++n) {
            db::PercabeRecord d = deed("A", n);
            d.pCabBoleta = n;
            addDeed(d);
            addLine(d, 1, 5, "OPERACION", Money::fromUnits(n));
            addLine(d, 2, 6, "OTRA", Money::fromUnits(n));
        }
    }
};

// No destination is queued, so the scripted service's question comes back without a choice. Only
// the caption is recorded: nothing started, nothing finished, no hourglass change.
TEST_P(PresentationJobTest, CancellingTheDestinationDrawsNothing) {
    addTwoPageStatement();
    run();
    EXPECT_EQ(reports.captions(), (std::vector<std::string>{GetParam().caption}));
    EXPECT_EQ(reports.started(), 0);
    EXPECT_TRUE(reports.finished().empty());
    EXPECT_TRUE(reports.busyChanges().empty());
}

// A printer is chosen but the scripted start fails. The attempt is counted as started, yet no page
// is finished and no message is shown.
TEST_P(PresentationJobTest, ARefusedDocumentEndsWithoutOutput) {
    addTwoPageStatement();
    reports.nextDestination(ReportDestination::Printer);
    reports.failNextStart();
    run();
    EXPECT_EQ(reports.started(), 1);
    EXPECT_TRUE(reports.finished().empty());
    EXPECT_TRUE(reports.busyChanges().empty());
    EXPECT_TRUE(tdb.dialogs().shown().empty());
}

TEST_P(PresentationJobTest, ATableThatCannotBeReadIsToldAndNothingIsPrinted) {
    addTwoPageStatement();
    test::HeardUnknownNames missing;  // the table is taken away on purpose
    // Drops the table named for this report, so the single message is expected to name that table.
    // If the hourglass was turned on at all, its last change must be off.
    tdb.exec(std::string("DROP TABLE ") + GetParam().tableRead);
    reports.nextDestination(ReportDestination::Screen);
    run();
    EXPECT_TRUE(reports.finished().empty());
    ASSERT_EQ(tdb.dialogs().texts().size(), 1u);
    EXPECT_NE(tdb.dialogs().texts()[0].find(GetParam().tableRead), std::string::npos) << tdb.dialogs().texts()[0];
    EXPECT_TRUE(reports.busyChanges().empty() || !reports.busyChanges().back());
}

TEST_P(PresentationJobTest, AReadStoppedByAnErrorEndsTheJobWithoutOutput) {
    addTwoPageStatement();
    reports.nextDestination(ReportDestination::Screen);
    // This first run on an unlocked database proves the data draws one document. The second
    // connection's exclusive transaction plus a short busy timeout then make the second run's
    // reads fail quickly. The rollback comes after the run, so the lock covers the whole run.
    run();  // every table known to the connection: the reads themselves fail below
    ASSERT_EQ(reports.finished().size(), 1u);
    std::unique_ptr<db::Database> other = tdb.openSecond();
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
    tdb.db().setBusyTimeout(20);
    reports.nextDestination(ReportDestination::Screen);
    run();
    other->exec("ROLLBACK");
    EXPECT_EQ(reports.finished().size(), 1u);
    EXPECT_EQ(reports.started(), 2);
    ASSERT_EQ(tdb.dialogs().texts().size(), 1u);
    // Said in Spanish, the engine's words left out; the form's recomputation is refused first.
    if (GetParam().recomputesFirst)
        ExpectTheOneRefusal(tdb.dialogs());
    else
        EXPECT_EQ(tdb.dialogs().texts()[0], "Error No. 3000 El archivo de datos está reservado por otra estación de "
                                            "trabajo. Intente nuevamente.");
    // The hourglass ends off even when the job fails.
    EXPECT_FALSE(reports.busyChanges().back());
}

TEST_P(PresentationJobTest, DrawsUnderTheHourglassAndWritesAPdfOfItsPages) {
    addTwoPageStatement();
    reports.nextDestination(ReportDestination::File);
    run();
    ASSERT_EQ(reports.finished().size(), 1u);
    // The document is finished while the hourglass is still on, and the hourglass goes on and off
    // exactly once.
    EXPECT_TRUE(reports.finished()[0].busyAtEnd);
    EXPECT_EQ(reports.busyChanges(), (std::vector<bool>{true, false}));
    const ReportDocument& doc = reports.finished()[0].document;
    EXPECT_EQ(doc.setup.documentName, GetParam().caption);
    ASSERT_EQ(doc.pages.size(), 2u);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(WriteReportPdf(doc, path.toStdString()));
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Latin-1 maps each PDF byte to one character. The negative lookahead counts page objects but
    // not the page tree's "/Pages", so the written file must hold exactly the document's two
    // pages.
    const QString text = QString::fromLatin1(pdf.readAll());
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 2);
}

INSTANTIATE_TEST_SUITE_P(Reports, PresentationJobTest, ::testing::ValuesIn(kReports),
                         [](const auto& param) { return std::string(param.param.name); });

using PresentationEntriesTest = PresentationFixture;

TEST_F(PresentationEntriesTest, TheEntriesRunTheReportsThroughTheInstalledService) {
    shell::Frame frame;
    shell::AppEnv env{tdb.db(), tdb.dialogs(), frame};
    // The scoped install is what lets the shell entries reach the scripted service. Both captions
    // and two finished documents show each entry ran its report through it.
    ScopedReportService installed(reports);
    FillPresentationEntries();
    StatementKey key = kStatement;
    reports.nextDestination(ReportDestination::Screen);
    EXPECT_TRUE(shell::entries::RDDJJ(tdb.dialogs(), key));
    reports.nextDestination(ReportDestination::Screen);
    EXPECT_TRUE(shell::entries::RDETALLE(tdb.dialogs(), key));
    EXPECT_EQ(reports.captions(), (std::vector<std::string>{"Presentación DDJJ", "Detalle de Operaciones"}));
    EXPECT_EQ(reports.finished().size(), 2u);
    // The entries are global, so all three are cleared here to leave later tests starting with
    // empty entries.
    shell::entries::RDDJJ.clear();
    shell::entries::RDETALLE.clear();
    shell::entries::WGENERAR.clear();
}

}  // namespace
