// Deed A 105 with one line of 1 500.00: its slip is drawn and printed from the payments panel
// ("TOTAL A PAGAR POR ANTICIPADO 1500.00"), a second line of 1 500.00 is added, and then the
// payment data are stored. The month declares 1 500.00 paid in advance everywhere: the
// register's footer, the statement's totals, the sworn-statement form and line 5 of the file.
#include "app/AgentWithAStatement.h"

#include "common/ReportService.h"
#include "common/ui/ReportServiceUi.h"
#include "deeds/DeedHeader.h"
#include "deeds/ui/WOPERACIONES.h"
#include "payments/Slips.h"
#include "payments/ui/WPAGOSADELANTADOS.h"
#include "presentation/SubmissionFile.h"
#include "presentation/SwornStatementForm.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace tarvi::test {
namespace {

// The deed every step works on: the fixture's lines, the totals refresh, the slip, the payment
// record and the form's "A-105-2024-0" all refer to this one key.
const DeedKey kA105{"A-1", "A", 105, 2024, 0, 0};

class SlipPaidBeforeTheDeedGrew : public AgentWithAStatement {
protected:
    // Fixes today at 15 March 2024 and the due date at 15 April, then stores deed A 105 dated 4
    // March in the March 2024 statement with a first line, so the slip is drawn before the due
    // date.
    SlipPaidBeforeTheDeedGrew() {
        env.context().today = [] { return Date(2024, 3, 15); };
        tdb.exec("UPDATE DECLARA SET DecFecVenc = '2024-04-15'");
        db::PercabeRecord d = Deed(kMarch2024, "A", 105);
        d.pCabFecha = Date(2024, 3, 4);
        AddRecord(tdb.db(), db::PercabeMap(), d);
        AddLine(1);
    }
    // Each call adds a collected line ("S") of 1 500.00 and recomputes the deed's totals; the
    // ASSERT inside this void helper ends only the helper, not the calling test.
    void AddLine(int number) {
        db::PerdetaRecord l = Line(kA105, number, 1);
        l.pDetPercibe = "S";
        l.pDetImpSel = Money::fromUnits(1500);
        AddRecord(tdb.db(), db::PerdetaMap(), l);
        ASSERT_EQ(deeds::RefreshDeedTotals(tdb.ctx(), kA105), db::RecordOutcome::Done);
    }
    void DrawAndPrintTheSlip() {
        // The yes answer and the screen destination are queued before the panel opens. The form
        // action then clicks refresh4 and closes the panel, and the slip it prints becomes the
        // first finished report.
        tdb.dialogs().nextAnswer(true);
        reports.nextDestination(ReportDestination::Screen);
        Soon<payments::WPAGOSADELANTADOS>([](payments::WPAGOSADELANTADOS& f) {
            Find<QPushButton>(f, "Btn_refresh4")->click();
            f.requestClose();
        });
        DeedKey k = kA105;
        Date due(2024, 4, 15);
        // The panel starts with no paid date, slip number 0 and a total of 1 500.00, which is the
        // deed's total while it still has one line.
        Date paid = EmptyDate;
        long slip = 0;
        Money total = Money::fromUnits(1500);
        payments::WPAGOSADELANTADOS::GXObjDsp(k.agent, k.year, k.bis, k.number, k.protocol, k.sequence, due, slip,
                                              total, paid);
    }
    // Page texts are flattened in page order, so neighbouring entries such as a heading and the
    // values after it stay next to each other.
    std::vector<std::string> TextsOf(const ReportDocument& doc) {
        std::vector<std::string> all;
        for (const ReportPage& page : doc.pages)
            for (const std::string& t : page.texts())
                all.push_back(t);
        return all;
    }

    // Declared before `scoped`, so it is built first and destroyed last, outliving the scoped
    // service that refers to it.
    ScriptedReports reports{'.'};
    ScopedReportService scoped{reports};
};

TEST_F(SlipPaidBeforeTheDeedGrew, TheMonthDeclaresWhatTheSlipAsked) {
    DrawAndPrintTheSlip();
    ASSERT_EQ(reports.finished().size(), 1u);
    const auto slip = TextsOf(reports.finished()[0].document);
    ASSERT_NE(std::find(slip.begin(), slip.end(), "TOTAL A PAGAR POR ANTICIPADO"), slip.end());
    EXPECT_EQ(std::count(slip.begin(), slip.end(), "1500.00"), 4);

    // The deed grows to 3 000.00 only after the slip was printed; the payment is then stored with
    // the slip state read at this point.
    AddLine(2);
    ASSERT_EQ(payments::PGRABAPAGOBOLETA(tdb.ctx(), kA105, 2024, Date(2024, 3, 20), 4711,
                                                 payments::ReadSlipState(tdb.ctx(), kA105)),
              db::RecordOutcome::Done);

    // The register's footer; its closing recomputes the statement's totals.
    Soon<deeds::WOPERACIONES>([](deeds::WOPERACIONES& f) {
        // The register shows the grown deed total, yet one payment of 1 500.00, which is the
        // amount the slip asked for.
        EXPECT_EQ(f.pcabtotalsel(), Money::fromUnits(3000));
        EXPECT_EQ(f.xpagos(), 1);
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVXtotalpago")->text().trimmed(), "1500.00");
        f.requestClose();
    });
    int mode = 0;
    StatementKey key = kMarch2024;
    deeds::WOPERACIONES::GXObjDsp(mode, key);
    const auto statement = Get(tdb.db(), db::DeclaraMap(), Statement("A-1", 2024, 3, 0));
    ASSERT_TRUE(statement);
    EXPECT_EQ(statement->decCantPagosAdelan, 1);
    EXPECT_EQ(statement->decPagosAdelan, Money::fromUnits(1500));
    EXPECT_EQ(statement->decMontoDepositar, Money::fromUnits(1500));

    reports.nextDestination(ReportDestination::Screen);
    presentation::RDDJJ(tdb.ctx(), reports, kMarch2024);
    ASSERT_EQ(reports.finished().size(), 2u);
    const auto form = TextsOf(reports.finished()[1].document);
    const auto payments = std::find(form.begin(), form.end(), "Detalle de Pagos Anticipados");
    // At least four entries from the heading onward, so the heading and the three texts after it
    // can be read without running past the end.
    ASSERT_GE(form.end() - payments, 4);
    EXPECT_EQ(std::vector<std::string>(payments + 1, payments + 4), (std::vector<std::string>{"A-105-2024-0", "1", "1500.00"}));

    QTemporaryDir out;
    tdb.dialogs().nextFolder(out.path().toStdString());
    ASSERT_EQ(presentation::PGENERAARCHIVO(tdb.ctx(), kMarch2024, Money{}), presentation::GenerationResult::Generated)
        << ::testing::PrintToString(tdb.dialogs().texts());
    QFile file(out.filePath(QStringLiteral("A-1_2024030.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << out.path().toStdString();
    const std::string bytes = file.readAll().toStdString();
    // The search includes the preceding CRLF, so only a line starting with "5|" matches. If no
    // CRLF follows, the length wraps around and substr takes the rest of the file.
    const std::size_t at = bytes.find("\r\n5|");
    ASSERT_NE(at, std::string::npos);
    const auto line5 = std::make_unique<std::string>(bytes.substr(at + 2, bytes.find("\r\n", at + 2) - at - 2));
    std::vector<std::string> fields;
    // Each pass takes the text up to the next '|'; the last field runs to the end of the line, so
    // 14 fields means 13 bars.
    for (std::size_t from = 0, bar;; from = bar + 1) {
        bar = line5->find('|', from);
        fields.push_back(line5->substr(from, bar == std::string::npos ? bar : bar - from));
        if (bar == std::string::npos)
            break;
    }
    ASSERT_EQ(fields.size(), 14u) << *line5;
    EXPECT_EQ(fields[9], "   1");
    // 1 500.00 is written as 150000 cents, right-aligned in ten characters.
    EXPECT_EQ(fields[10], "    150000") << "1 500.00 paid in advance, in cents";
}

}  // namespace
}  // namespace tarvi::test
