// Slip 20 of a deed printed and paid for 1 500.00 (15/12/2026, liquidation 556677/2026), then a
// line of 50 000 000.00 added to the deed. The sworn statement F-0184 and the submission file
// declare 1 500.00 paid in advance and leave the added line to the deposit.
#include "PresentationFixture.h"
#include "SubmissionFixture.h"
#include "presentation/SubmissionFile.h"
#include "presentation/SwornStatementForm.h"
#include "statements/StatementTotals.h"

#include <algorithm>
#include <optional>

namespace tarvi::test {
namespace {

const StatementKey kDecember{"AG1", 2026, 12, 0};

class PaidSlipTest : public PresentationFixture {
protected:
    void SetUp() override {
        addLocality(7, "CORDOBA");
        addAgent("AG1", "PEREZ JUAN", 7);
        db::DeclaraRecord s = statement(kDecember);
        s.decFecVenc = Date(2027, 1, 15);
        addStatement(s);
        db::PercabeRecord d = deed("A", 40, kDecember);
        d.pCabBoleta = 20;
        d.pCabBolFPago = Date(2026, 12, 15);
        d.pCabBolNLiq = 556677;
        d.pCabBolALiq = 2026;
        d.pCabBolImporte = Money::fromUnits(1500);      // the slip's amount when it was paid
        d.pCabTotalSel = Money::fromUnits(50001500);    // the deed's lines now
        d.pCabCantOper = 2;
        addDeed(d);
        for (const auto& [number, perceived] : {std::pair{1, Money::fromUnits(1500)}, {2, Money::fromUnits(50000000)}}) {
            // At 100 per cent, so that the base fits the file's field of 10 characters.
            db::PerdetaRecord l = lineOf(d, number, 21, "OPERACION", perceived);
            l.pDetBImp = perceived;
            l.pDetAlic = Money::fromUnits(100);
            AddRow(tdb.db(), db::PerdetaMap(), l);
        }
        ASSERT_EQ(statements::PACTUALDECLARA(tdb.ctx(), kDecember), db::RecordOutcome::Done);
    }
    // The texts of the sworn-statement form, and the `count` texts after `label`.
    std::vector<std::string> FormTextsAfter(const std::string& label, std::size_t count) {
        reports.nextDestination(ReportDestination::Screen);
        presentation::RDDJJ(tdb.ctx(), reports, kDecember);
        std::vector<std::string> all;
        if (!reports.finished().empty())
            for (const ReportPage& page : reports.finished().back().document.pages)
                for (const std::string& t : page.texts())
                    all.push_back(t);
        auto it = std::find(all.begin(), all.end(), label);
        if (it == all.end() || all.end() - it <= static_cast<std::ptrdiff_t>(count))
            return {};
        return std::vector<std::string>(it + 1, it + 1 + static_cast<std::ptrdiff_t>(count));
    }
    // The fields of the submission file's statement line (line 5).
    std::vector<std::string> StatementLineFields() {
        QTemporaryDir out;
        tdb.dialogs().nextFolder(out.path().toStdString());
        EXPECT_EQ(presentation::PGENERAARCHIVO(tdb.ctx(), kDecember, Money{}), presentation::GenerationResult::Generated)
            << ::testing::PrintToString(tdb.dialogs().texts());
        const std::vector<std::string> lines = SplitCrLf(ReadBytes(out.filePath("AG1_2026120.dat")));
        const auto statementLine =
            std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("5|", 0) == 0; });
        std::vector<std::string> fields;
        if (statementLine == lines.end())
            return fields;
        for (std::size_t from = 0, bar;; from = bar + 1) {
            bar = statementLine->find('|', from);
            fields.push_back(statementLine->substr(from, bar == std::string::npos ? bar : bar - from));
            if (bar == std::string::npos)
                break;
        }
        return fields;
    }
};

TEST_F(PaidSlipTest, TheStatementCountsWhatWasPaidAndDepositsTheAddedLine) {
    db::Recordset rs(tdb.db(), "DECLARA", "IDECLARA");
    ASSERT_TRUE(rs.seek("=", db::DeclaraMap().key(statement(kDecember))));
    const auto s = std::optional<db::DeclaraRecord>(db::DeclaraMap().read(rs));
    EXPECT_EQ(s->decCantPagosAdelan, 1);
    EXPECT_EQ(s->decPagosAdelan, Money::fromUnits(1500));
    EXPECT_EQ(s->decTotalPercibido, Money::fromUnits(50001500));
    EXPECT_EQ(s->decMontoDepositar, Money::fromUnits(50000000));
}

TEST_F(PaidSlipTest, TheFormsPaymentLineAndAdvanceTotalShowWhatWasPaid) {
    EXPECT_EQ(FormTextsAfter("Detalle de Pagos Anticipados", 7),
              (std::vector<std::string>{"A-40-2026-0", "20", "1500,00", "15/12/2026", "556677", "2026", "/"}));
    // Deposit, advance payments, total perceived.
    EXPECT_EQ(FormTextsAfter("Firma del Agente", 3), (std::vector<std::string>{"50000000,00", "1500,00", "50001500,00"}));
}

TEST_F(PaidSlipTest, TheFilesStatementLineCarriesWhatWasPaid) {
    const std::vector<std::string> fields = StatementLineFields();
    ASSERT_EQ(fields.size(), 14u);
    EXPECT_EQ(fields[9], "   1") << "one advance payment";
    EXPECT_EQ(fields[10], "    150000") << "1 500.00 paid in advance, in cents";
    EXPECT_EQ(fields[12], "5000150000") << "the total perceived, in cents";
    // The amount to deposit the run recomputed, passed and stored, whatever the call passed.
    EXPECT_EQ(fields[13], " 100000000") << "the added line to deposit, twice";
}

// The payment stored by a program that does not keep the amount paid (NULL): it paid the
// deed's total, and the form and the file declare that.
TEST_F(PaidSlipTest, APaymentWithNoAmountRecordedDeclaresTheDeedsTotal) {
    tdb.exec("UPDATE PERCABE SET PCabBolImporte = NULL");
    ASSERT_EQ(statements::PACTUALDECLARA(tdb.ctx(), kDecember), db::RecordOutcome::Done);
    EXPECT_EQ(FormTextsAfter("Detalle de Pagos Anticipados", 3),
              (std::vector<std::string>{"A-40-2026-0", "20", "50001500,00"}));
    EXPECT_EQ(FormTextsAfter("Firma del Agente", 3), (std::vector<std::string>{"0,00", "50001500,00", "50001500,00"}));
    const std::vector<std::string> fields = StatementLineFields();
    ASSERT_EQ(fields.size(), 14u);
    EXPECT_EQ(fields[10], "5000150000");
}

}  // namespace
}  // namespace tarvi::test
