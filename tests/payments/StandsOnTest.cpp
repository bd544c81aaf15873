// What a certificate or a slip stands on, changed at another workstation while this one had the
// deed on screen: each act that numbers or prints reads it again and, when it changed, writes and
// prints nothing and says what changed, once.
#include "PaymentsTestData.h"
#include "common/ReportService.h"
#include "payments/CertificateReport.h"
#include "payments/Certificates.h"
#include "payments/SlipReport.h"
#include "payments/Slips.h"
#include "statements/Footing.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tarvi::test {
namespace {

using statements::Lack;

// Deed 55 of 600.00, saved with its one line; for the prints it holds slip 57 and certificate
// 151/2024 as well.
db::PercabeRecord StoreDeed(TestDatabase& t, bool numbered) {
    AddAgent(t, "A-1");
    db::PercabeRecord deed = Deed(55);
    if (numbered) {
        deed.pCabBoleta = 57;
        deed.pCabAnoCons = 2024;
        deed.pCabNroCons = 151;
        InsertCertificate(t, 2024, 151, 0, 55);
    }
    InsertPerceiving(t, deed, Money::fromUnits(600));
    return deed;
}

// One act as a person starts it, on the deed it saw: true when it wrote or printed anything.
struct Act {
    const char* name;
    bool onNumbered;          // acts on a deed that holds its slip and certificate
    const char* consequence;  // what is said not to have happened
    std::function<bool(TestDatabase&, ScriptedReports&, const DeedKey&)> run;
};

const Act kActs[] = {
    {"Genera Nro de Constancia", false, "No se generó el Nro de Constancia.",
     [](TestDatabase& t, ScriptedReports&, const DeedKey& deed) {
         const bool drawn = payments::PGENERACONSTANCIA(t.ctx(), deed).result == payments::CertificateDraw::Result::Drawn;
         return drawn || CountRows(t.db(), "CONSTANCIA") != 0 || StoredDeed(t.db(), deed).pCabNroCons != 0;
     }},
    {"Genera Nro Boleta", false, "No se generó el Nro de Boleta.",
     [](TestDatabase& t, ScriptedReports&, const DeedKey& deed) {
         return payments::PGENERABOLETA(t.ctx(), deed).number != 0 || StoredDeed(t.db(), deed).pCabBoleta != 0;
     }},
    {"Imprime Constancia", true, "No se imprimió la Constancia.",
     [](TestDatabase& t, ScriptedReports& reports, const DeedKey&) {
         reports.nextDestination(ReportDestination::Printer);
         int sequence = 0;
         return payments::RCONSTANCIA(t.ctx(), reports, "A-1", 151, 2024, sequence) || !reports.finished().empty();
     }},
    {"Imprime Boleta", true, "No se imprimió la Boleta.",
     [](TestDatabase& t, ScriptedReports& reports, const DeedKey& deed) {
         reports.nextDestination(ReportDestination::Printer);
         return payments::RPAGOADELANTADO(t.ctx(), reports, deed).delivered || !reports.finished().empty();
     }},
};

// What the other workstation did meanwhile, and what every act finds.
struct Change {
    const char* name;
    const char* sql;
    Lack lack;
};

const Change kChanges[] = {
    // "Modifica Escritura", "Borrar" on its every line: the header follows them, 0 / 0.00.
    {"emptied", "DELETE FROM PERDETA; UPDATE PERCABE SET PCabCantOper = 0, PCabTotalSel = 0",
     Lack::DeedWithoutLines},
    {"deleted", "DELETE FROM PERDETA; DELETE FROM PERCABE", Lack::DeedGone},
    {"made Sin Efecto", "UPDATE PERCABE SET PCabAnula = 'S'", Lack::DeedAnnulled},
    // A deed as "Nueva Escritura" leaves it when the workstation stopped before its save.
    {"never saved",
     "UPDATE PERCABE SET PCabFecGraba = NULL, PCabFecha = NULL, PCabPadNro = 0, PCabPadCuit = 0, PCabPadNom = ''",
     Lack::DeedNeverSaved},
    {"perceiving nothing", "UPDATE PERDETA SET PDetPercibe = 'N'; UPDATE PERCABE SET PCabTotalSel = 0",
     Lack::NothingPerceived},
    {"a line stored, not yet counted",
     "INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, PDetPercibe, "
     "PDetImpSel) VALUES (2, 'A-1', 'A', 55, 2024, 0, 0, 'S', 1000000)",
     Lack::DeedBeingChanged},
};

TEST(StandsOn, EveryActOnADeedChangedElsewhereWritesAndPrintsNothingAndSaysWhatChanged) {
    for (const Act& act : kActs)
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(act.name) + " / " + change.name);
            TestDatabase t;
            const db::PercabeRecord deed = StoreDeed(t, act.onNumbered);
            ASSERT_TRUE(t.openSecond()->exec(change.sql));
            ScriptedReports reports{','};

            const bool did = act.run(t, reports, KeyOf(deed));

            // A certificate prints an annulled deed, marked "ANULADA".
            const bool printsAnnulled = change.lack == Lack::DeedAnnulled && std::string(act.name) == "Imprime Constancia";
            if (printsAnnulled) {
                EXPECT_TRUE(did);
                ASSERT_EQ(reports.finished().size(), 1u);
                const std::vector<std::string> texts = reports.finished()[0].document.pages.at(0).texts();
                EXPECT_EQ(std::count(texts.begin(), texts.end(), "ANULADA"), 2);
                EXPECT_TRUE(t.dialogs().texts().empty());
                continue;
            }
            EXPECT_FALSE(did);
            EXPECT_EQ(t.dialogs().texts(),
                      (std::vector<std::string>{statements::LackText(t.db(), change.lack, act.consequence)}));
        }
}

// The deed as saved, the same acts do their work: the table above fails for a reason.
TEST(StandsOn, ADeedAsSavedIsNumberedAndPrinted) {
    for (const Act& act : kActs) {
        SCOPED_TRACE(act.name);
        TestDatabase t;
        const db::PercabeRecord deed = StoreDeed(t, act.onNumbered);
        ScriptedReports reports{','};
        EXPECT_TRUE(act.run(t, reports, KeyOf(deed)));
        EXPECT_TRUE(t.dialogs().texts().empty());
    }
}

// Runs `sql` in another program on the test's data file, through its own connection, and
// waits for its end: what a second workstation commits.
void InAnotherProgram(TestDatabase& t, const std::string& sql) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The parent's connection is never touched here: the child ends with _exit.
        auto opened = db::Database::open(t.path(), db::DatabasePassword(), false);
        ::_exit(opened.db && opened.db->exec(sql) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The other workstation is another program: its "Borrar" of the last line reaches this one's
// print and draw through the file alone.
TEST(StandsOn, ADeedEmptiedByAnotherProgramGetsNoSlipAndNoPrint) {
    TestDatabase t;
    const db::PercabeRecord numbered = StoreDeed(t, true);
    db::PercabeRecord fresh = Deed(56);
    InsertPerceiving(t, fresh, Money::fromUnits(600));
    InAnotherProgram(t, "DELETE FROM PERDETA; UPDATE PERCABE SET PCabCantOper = 0, PCabTotalSel = 0");

    ScriptedReports reports{','};
    reports.nextDestination(ReportDestination::Printer);
    EXPECT_FALSE(payments::RPAGOADELANTADO(t.ctx(), reports, KeyOf(numbered)).delivered);
    EXPECT_EQ(payments::PGENERABOLETA(t.ctx(), KeyOf(fresh)).number, 0);
    EXPECT_EQ(reports.started(), 0);
    EXPECT_EQ(StoredDeed(t.db(), KeyOf(fresh)).pCabBoleta, 0);
    EXPECT_EQ(t.dialogs().texts(),
              (std::vector<std::string>{statements::LackText(t.db(), Lack::DeedWithoutLines, "No se imprimió la Boleta."),
                                        statements::LackText(t.db(), Lack::DeedWithoutLines,
                                                             "No se generó el Nro de Boleta.")}));
}

}  // namespace
}  // namespace tarvi::test
