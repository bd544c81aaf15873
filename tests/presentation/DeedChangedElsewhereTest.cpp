// A deed changed at another workstation whose "Modifica Escritura" is still open, or was killed
// there before its save: a line stored ("Agregar") or deleted ("Borrar") moves the deed's count
// and total with it, so the submission file written meanwhile adds up: each deed's operation
// lines to its deed line, every deed in force to line 5, and line 5 to the statement stored.
#include "SubmissionFixture.h"
#include "presentation/SubmissionFile.h"

#include "db/Database.h"
#include "deeds/DeedDeletion.h"
#include "deeds/DeedHeader.h"
#include "operations/OperationStore.h"
#include "statements/AnotherWorkstation.h"

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvi::test {
namespace {

using db::RecordOutcome;

const DeedKey kDeed1{kMarch.agent, "A", 1, 2024, 0, 0};

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
        out.push_back(line.substr(at, bar - at));
    out.push_back(line.substr(at));
    return out;
}
std::int64_t Number(const std::string& field) { return std::stoll(Trim(field)); }

// What the file's lines add up to, and what they say they add up to.
struct FileSums {
    struct Deed {
        std::int64_t statedTotal = 0, statedCount = 0, linesTotal = 0, lines = 0;
        bool annulled = false;
    };
    std::vector<Deed> deeds;
    std::int64_t statedStatementTotal = 0;
};

FileSums Sum(const std::vector<std::string>& lines) {
    FileSums s;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Fields(line);
        if (f[0] == "5") {
            s.statedStatementTotal = Number(f[12]);  // DecTotalPercibido
        } else if (f[0] == "6") {
            s.deeds.push_back({Number(f[6]), Number(f[7]), 0, 0, Trim(f[8]) == "S"});
        } else if (f[0] == "8" && !s.deeds.empty()) {
            ++s.deeds.back().lines;
            if (Trim(f[28]) == "S")  // PDetPercibe: only perceived lines count
                s.deeds.back().linesTotal += Number(f[26]);  // PDetImpSel
        }
    }
    return s;
}

// Runs `change` in a process of its own on the data file, as a workstation would, and kills
// that process once the change is stored: nothing after it (no save, no close) runs there.
void InKilledWorkstation(const std::string& dataFile, const std::function<RecordOutcome(Context&)>& change) {
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(done[0]);
        auto opened = db::Database::open(dataFile, db::DatabasePassword());
        ScriptedDialogs dialogs;
        NullStatus status;
        char c = 'e';
        if (opened.db) {
            Context ctx{*opened.db, dialogs, status};
            c = change(ctx) == RecordOutcome::Done ? 'd' : 'f';
        }
        (void)!::write(done[1], &c, 1);
        for (;;)
            ::pause();  // the editor stays open until the kill
    }
    ::close(done[1]);
    char c = 0;
    const bool told = ::read(done[0], &c, 1) == 1;
    ::close(done[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(told);
    EXPECT_EQ(c, 'd') << "the change was not stored";
}

TEST(DeedChangedElsewhere, TheFileAddsUpWhileAnotherEditorHoldsOrWasKilledWithAChangedLine) {
    const std::pair<const char*, std::function<RecordOutcome(Context&)>> changes[] = {
        {"Agregar",
         [](Context& c) {
             operations::NewOperationLine line;
             line.deed = kDeed1;
             line.operaNro = 103;
             line.operaDesc = "OPERACION 103";
             line.percibe = "S";
             line.impSel = Money::fromUnits(200);
             return operations::StoreOperation(c, line, {}).outcome;
         }},
        {"Borrar", [](Context& c) { return deeds::PELIMINADETALLE(c, kDeed1, 1).outcome; }},
    };
    for (const auto& [name, change] : changes)
        for (const bool killed : {false, true}) {
            SCOPED_TRACE(std::string(name) + (killed ? ", killed" : ", editor open"));
            TestDatabase t;
            PresentationData data(t);
            data.fillStatement();
            // Every deed saved: its header counts its lines.
            for (const DeedKey& k : {kDeed1, DeedKey{kMarch.agent, "B", 3, 2024, 0, 0}})
                ASSERT_EQ(deeds::RefreshDeedTotals(t.ctx(), k), RecordOutcome::Done);
            if (killed) {
                InKilledWorkstation(t.path(), change);
            } else {
                AnotherWorkstation other(t);
                ASSERT_EQ(change(other.ctx), RecordOutcome::Done);
            }

            QTemporaryDir out;
            t.dialogs().nextFolder(out.path().toStdString());
            ASSERT_EQ(presentation::PGENERAARCHIVO(t.ctx(), kMarch, Money()),
                      presentation::GenerationResult::Generated)
                << ::testing::PrintToString(t.dialogs().texts());
            const FileSums sums = Sum(SplitCrLf(ReadBytes(out.filePath("S-0123_2024030.dat"))));
            ASSERT_EQ(sums.deeds.size(), 3u);
            std::int64_t inForce = 0;
            for (const FileSums::Deed& d : sums.deeds) {
                EXPECT_EQ(d.statedCount, d.lines);
                EXPECT_EQ(d.statedTotal, d.linesTotal);
                if (!d.annulled)
                    inForce += d.linesTotal;
            }
            EXPECT_EQ(sums.deeds[0].linesTotal, std::string(name) == "Agregar" ? 170000 : 0);
            EXPECT_EQ(sums.statedStatementTotal, inForce);

            db::Recordset rs(t.db(), "DECLARA", "IDECLARA");
            ASSERT_TRUE(rs.seek("=", {db::Value{kMarch.agent}, db::Value{2024}, db::Value{3}, db::Value{0}}));
            EXPECT_EQ(db::DeclaraMap().read(rs).decTotalPercibido.raw(), inForce * 100) << "the statement's total";
        }
}

}  // namespace
}  // namespace tarvi::test
