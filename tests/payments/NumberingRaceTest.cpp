// Two workstations numbering one deed at the same moment (the person at each pressed "Sí" at
// once): real second programs, each with its own connection, let go together. The deed keeps
// one slip and one certificate number; the other program is told the number it holds.
#include "PaymentsTestData.h"
#include "payments/Certificates.h"
#include "payments/Slips.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>

namespace tarvi::test {
namespace {

constexpr int kPrograms = 2;
constexpr int kRounds = 8;

// Runs `draw` in `kPrograms` child processes on the test's data file, all let go at once, and
// gives what each wrote back ("<number> <held>").
std::vector<std::pair<long, long>> AtOnce(TestDatabase& t, const std::function<std::pair<long, long>(Context&)>& draw) {
    int go[2];
    EXPECT_EQ(::pipe(go), 0);
    std::vector<std::pair<pid_t, int>> programs;
    for (int i = 0; i < kPrograms; ++i) {
        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // The parent's connection is never touched here (closing its file would drop the
            // parent's locks): the child ends with _exit.
            ::close(go[1]);
            ::close(out[0]);
            auto opened = db::Database::open(t.path(), db::DatabasePassword(), false);
            if (!opened.db)
                ::_exit(2);
            ScriptedDialogs dialogs;
            NullStatus status;
            Context ctx{*opened.db, dialogs, status};
            char c;
            (void)!::read(go[0], &c, 1);  // let go together: the end of the pipe
            const auto [number, held] = draw(ctx);
            const std::string said = std::to_string(number) + " " + std::to_string(held);
            (void)!::write(out[1], said.data(), said.size());
            ::_exit(0);
        }
        ::close(out[1]);
        programs.emplace_back(child, out[0]);
    }
    ::close(go[0]);
    ::close(go[1]);
    std::vector<std::pair<long, long>> results;
    for (auto [child, out] : programs) {
        std::string said;
        char buffer[64];
        for (ssize_t n; (n = ::read(out, buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<std::size_t>(n));
        ::close(out);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::istringstream in(said);
        long number = -1, held = -1;
        in >> number >> held;
        results.emplace_back(number, held);
    }
    return results;
}

// One program draws the number; the other finds it drawn and is told it. Round after round the
// agent's numbers follow on, none lost to a second draw: the slip's and the certificate's.
TEST(NumberingRace, TwoProgramsDrawingOneDeedsNumberKeepOneNumber) {
    using Draw = std::pair<long, long> (*)(Context&, const DeedKey&);  // drawn, found held
    struct Case {
        const char* what;
        Draw draw;
        long (*stored)(const db::PercabeRecord&);
        const char* rowPerNumber;  // the table that takes a row for each number drawn, if any
    };
    const Case cases[] = {
        {"slip",
         [](Context& ctx, const DeedKey& deed) {
             const payments::SlipDraw d = payments::PGENERABOLETA(ctx, deed);
             return std::make_pair(static_cast<long>(d.number), static_cast<long>(d.held));
         },
         [](const db::PercabeRecord& r) { return static_cast<long>(r.pCabBoleta); }, nullptr},
        {"certificate",
         [](Context& ctx, const DeedKey& deed) {
             const payments::CertificateDraw d = payments::PGENERACONSTANCIA(ctx, deed);
             const bool drawn = d.result == payments::CertificateDraw::Result::Drawn;
             const bool held = d.result == payments::CertificateDraw::Result::AlreadyHeld;
             return std::make_pair(drawn ? static_cast<long>(d.number) : 0L, held ? static_cast<long>(d.number) : 0L);
         },
         [](const db::PercabeRecord& r) { return static_cast<long>(r.pCabNroCons); }, "CONSTANCIA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t;
        AddAgent(t, "A-1");
        for (long deed = 1; deed <= kRounds; ++deed) {
            InsertPerceiving(t, Deed(deed));
            const auto results = AtOnce(t, [&c, deed](Context& ctx) { return c.draw(ctx, KeyOf(Deed(deed))); });
            const std::vector<std::pair<long, long>> expected{{deed, 0}, {0, deed}};
            EXPECT_TRUE(std::is_permutation(results.begin(), results.end(), expected.begin()))
                << "round " << deed << ": " << results[0].first << "/" << results[0].second << ", "
                << results[1].first << "/" << results[1].second;
            EXPECT_EQ(c.stored(StoredDeed(t.db(), KeyOf(Deed(deed)))), deed);
            if (c.rowPerNumber) {
                EXPECT_EQ(CountRows(t.db(), c.rowPerNumber), deed);
            }
        }
    }
}

}  // namespace
}  // namespace tarvi::test
