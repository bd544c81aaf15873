// Parcel groups stored before the upgrade that records the operation line owning each group
// (they have no owner), beside groups stored after it, through everything that reads or writes
// a deed's groups: the operation view, the deletion of a line and of a deed, the rectification's
// copy and the submission file.
//
// Statement A-1 2024/03-0:
//   deed A 58/2024  line 1  code 2    before the upgrade  group 1, no owner: a parcel of 1000
//                   line 2  code 135  before the upgrade  group 2, no owner: a parcel of 8000
//                   line 3  code 2    after               group 3, its own: parcels of 2000, 500
//                   line 4  code 2    after               group 4, its own: a parcel of 4000
//   deed A 59/2024  line 1  code 2    before the upgrade  group 1, no owner: a parcel of 16000
#include "operations/PanelTestSupport.h"
#include "statements/Rows.h"

#include "db/Pinicio.h"
#include "deeds/DeedDeletion.h"
#include "operations/OperationStore.h"
#include "operations/Parcels.h"
#include "operations/ui/ParcelEntries.h"
#include "operations/ui/ParcelHooks.h"
#include "operations/ui/WPARTIDAINMOBILIARIA.h"
#include "operations/ui/WVISUALIZAOPERA.h"
#include "presentation/SubmissionStaging.h"
#include "shell/Entries.h"
#include "statements/Rectification.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tarvi::test {
namespace {

using db::RecordOutcome;

const StatementKey kMarch{"A-1", 2024, 3, 0};
const DeedKey kA58{"A-1", "A", 58, 2024, 0, 0};
const DeedKey kA59{"A-1", "A", 59, 2024, 0, 0};

DeedKey InSequence(DeedKey deed, int sequence) {
    deed.sequence = sequence;
    return deed;
}

void PutParcel(db::Database& db, const DeedKey& deed, int group, int line, std::int64_t importe) {
    auto p = Parcel(deed, group, line);
    p.pPadPadLet = "A";
    p.pPadTInmue = "U";
    p.pPadImporte = Money::fromUnits(importe);
    Put(db, db::Perpadron1Map(), p);
}

// The rows as a file from before the upgrade holds them: PERPADRON without the owner column.
// The start-up upgrade then adds the column, empty on these rows.
void WriteBeforeTheUpgrade(TestDatabase& t) {
    t.exec("DROP TABLE PERPADRON");
    t.exec("CREATE TABLE PERPADRON (PPADNRO DOUBLE, MAEAGENTE TEXT(10) COLLATE RTRIM, PCABESPRO TEXT(1) COLLATE "
           "RTRIM, PCABESNRO DOUBLE, PCABESANO DOUBLE, PCABESBIS DOUBLE, PCABESSEC DOUBLE, PPADOPERANRO DOUBLE, "
           "PPADTOTAL DOUBLE, PPADCONFIR TEXT(1) COLLATE RTRIM)");
    t.exec("CREATE UNIQUE INDEX IPERPADRON ON PERPADRON (PPADNRO, MAEAGENTE, PCABESPRO, PCABESNRO, PCABESANO, "
           "PCABESBIS, PCABESSEC)");
    t.db().invalidateSchema();
    t.exec("INSERT INTO MAESTRO (MaeAgente) VALUES ('A-1')");
    Put(t.db(), db::DeclaraMap(), Statement(kMarch));
    for (const DeedKey& d : {kA58, kA59}) {
        db::PercabeRecord saved = Deed(d, kMarch);  // saved deeds: dated when recorded
        saved.pCabFecha = Date(2024, 3, 5);
        saved.pCabFecGraba = Date(2024, 3, 5);
        Put(t.db(), db::PercabeMap(), saved);
    }
    Put(t.db(), db::PerdetaMap(), Line(kA58, 1, 2));
    Put(t.db(), db::PerdetaMap(), Line(kA58, 2, 135));
    Put(t.db(), db::PerdetaMap(), Line(kA59, 1, 2));
    const auto group = [&](const DeedKey& d, int number, int code, std::int64_t total) {
        t.exec("INSERT INTO PERPADRON (PPADNRO, MAEAGENTE, PCABESPRO, PCABESNRO, PCABESANO, PCABESBIS, PCABESSEC, "
               "PPADOPERANRO, PPADTOTAL, PPADCONFIR) VALUES (" +
               std::to_string(number) + ", '" + d.agent + "', '" + d.protocol + "', " + std::to_string(d.number) +
               ", " + std::to_string(d.year) + ", 0, 0, " + std::to_string(code) + ", " + std::to_string(total) +
               ", 'S')");
        PutParcel(t.db(), d, number, 1, total);
    };
    group(kA58, 1, 2, 1000);
    group(kA58, 2, 135, 8000);
    group(kA59, 1, 2, 16000);

    ASSERT_TRUE(PINICIO(t.ctx()).ok());
    t.db().invalidateSchema();
    std::vector<std::vector<db::Value>> rows;
    ASSERT_TRUE(t.db().query("SELECT COUNT(*) FROM PERPADRON WHERE PPADDETNRO IS NULL", {}, rows));
    ASSERT_EQ(std::get<std::int64_t>(rows.at(0).at(0)), 3) << "the upgrade leaves the old groups without owner";
}

// An operation of code 2 entered after the upgrade: its parcels' group, then the line that takes
// it, as the entry panel's "Grabar" stores them.
void EnterAfterTheUpgrade(TestDatabase& t, const std::vector<std::int64_t>& importes) {
    int group = 0;
    Money total;
    for (std::int64_t importe : importes) {
        operations::ParcelValues v;
        v.padLet = "A";
        v.tInmue = "U";
        v.importe = Money::fromUnits(importe);
        const operations::ParcelWritten w = operations::PGRABADATOSPADRON(t.ctx(), kA58, group, 0, v, 2);
        ASSERT_EQ(w.outcome, RecordOutcome::Done);
        group = w.group;
        total += v.importe;
    }
    ASSERT_EQ(operations::PGRABAINMUE(t.ctx(), kA58, 2, {{group, total}}, 0).outcome, RecordOutcome::Done);
    operations::NewOperationLine line;
    line.deed = kA58;
    line.operaNro = 2;
    line.percibe = "S";
    line.impSel = Money::fromUnits(10);
    ASSERT_EQ(operations::StoreOperation(t.ctx(), line, {group}).outcome, RecordOutcome::Done);
}

void WriteScenario(TestDatabase& t) {
    WriteBeforeTheUpgrade(t);
    EnterAfterTheUpgrade(t, {2000, 500});  // line 3, group 3
    EnterAfterTheUpgrade(t, {4000});       // line 4, group 4
}

std::string Where(int deedNumber, int sequence, int group) {
    return std::to_string(deedNumber) + "-" + std::to_string(sequence) + "/" + std::to_string(group);
}

// "deed-sequence/group" of every stored group, with its owner (0: none).
std::map<std::string, int> GroupsAndOwners(db::Database& db) {
    std::map<std::string, int> out;
    for (const db::PerpadronRecord& g : All(db, db::PerpadronMap()))
        out[Where(g.pCabEsNro, g.pCabEsSec, g.pPadNro)] = g.pPadDetNro;
    return out;
}

// "deed-sequence/group/parcel" of every stored parcel.
std::vector<std::string> StoredParcels(db::Database& db) {
    std::vector<std::string> out;
    for (const db::Perpadron1Record& p : All(db, db::Perpadron1Map()))
        out.push_back(Where(p.pCabEsNro, p.pCabEsSec, p.pPadNro) + "/" + std::to_string(p.pPadLin));
    std::sort(out.begin(), out.end());
    return out;
}

class ParcelsFromBeforeTheUpgrade : public ::testing::Test {
protected:
    ParcelsFromBeforeTheUpgrade() {
        WriteScenario(h.tdb);
        operations::FillParcelEntries();
    }
    ~ParcelsFromBeforeTheUpgrade() override {
        shell::entries::WPARTIDAINMOBILIARIA.clear();
        shell::entries::WPARTIDAINMOBI2.clear();
        operations::SetParcelHooks(nullptr);
    }

    struct Shown {
        std::vector<std::string> parcels;  // "group/parcel" of each row of the list
        std::string count;
        std::string total;
    };
    // The operation view of `line`, and its "Visualiza Inmue": what the parcel list shows.
    Shown View(const DeedKey& deed, long line) {
        Shown out;
        DeedKey d = deed;
        long l = line;
        Date date(2024, 3, 5);
        WhileWaiting(operations::WVISUALIZAOPERA::kName, [&](shell::FormBase* view) {
            QTimer::singleShot(0, [&] {
                auto* list = qobject_cast<operations::WPARTIDAINMOBI2*>(
                    shell::FormBase::loaded(QString::fromLatin1(operations::WPARTIDAINMOBI2::kName)));
                ASSERT_NE(list, nullptr);
                const auto& m = list->grid()->model();
                for (int r = 0; r < m.rowCount(); ++r)
                    out.parcels.push_back(std::to_string(m.integer(r, "PPadNro")) + "/" +
                                          std::to_string(m.integer(r, "PPadLin")));
                out.count = Text(list, "edtGXVXson").trimmed().toStdString();
                out.total = Text(list, "edtGXVXtotal").trimmed().toStdString();
                Click(list, "gxBtn42");
            });
            Click(view, "gxBtn60");
            Click(view, "Btn_cancel");
        }, [&] { operations::WVISUALIZAOPERA::GXObjDsp(d.agent, d.year, d.bis, d.number, d.protocol, d.sequence, l,
                                                        date); });
        return out;
    }

    OperationsHarness h;
};

// Each line's view lists the groups that line owns and the groups no line owns, as before; the
// rectification's copies show the same.
TEST_F(ParcelsFromBeforeTheUpgrade, EachLineViewsItsOwnGroupsAndThoseNoLineOwns) {
    const struct {
        const char* what;
        DeedKey deed;
        long line;
        std::vector<std::string> parcels;
        const char* count;
        const char* total;
    } cases[] = {
        {"a line from before the upgrade owns no group", kA58, 1, {"1/1"}, "1", "1000.00"},
        {"line 3", kA58, 3, {"1/1", "3/1", "3/2"}, "3", "3500.00"},
        {"line 4, of the same code", kA58, 4, {"1/1", "4/1"}, "2", "5000.00"},
        {"another code", kA58, 2, {"2/1"}, "1", "8000.00"},
        {"another deed", kA59, 1, {"1/1"}, "1", "16000.00"},
    };
    for (const int sequence : {0, 1}) {
        if (sequence == 1) {
            ASSERT_EQ(statements::PGENERARECTIF(h.tdb.ctx(), {"A-1", 2024, 3, 1}, EmptyDate).outcome,
                      RecordOutcome::Done);
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (sequence ? ", in the rectification" : ""));
            const Shown shown = View(InSequence(c.deed, sequence), c.line);
            EXPECT_EQ(shown.parcels, c.parcels);
            EXPECT_EQ(shown.count, c.count);
            EXPECT_EQ(shown.total, c.total);
        }
    }
    EXPECT_TRUE(h.dialogs().texts().empty());
}

// Deleting a line takes the groups it owns; groups no line owns stay while another line of the
// deed has their code and go with the last of them; deleting the deed takes all of its groups.
TEST(ParcelGroupsFromBeforeTheUpgrade, WhatDeletingALineOrTheDeedKeeps) {
    const auto lines = [](std::vector<int> numbers) {
        return [numbers](Context& ctx) {
            for (int n : numbers)
                EXPECT_EQ(deeds::PELIMINADETALLE(ctx, kA58, n).outcome, RecordOutcome::Done) << "line " << n;
        };
    };
    const struct {
        const char* what;
        std::function<void(Context&)> act;
        std::vector<std::string> groupsLeft;  // the parcels left are those of these groups
    } cases[] = {
        {"line 3, owner of group 3", lines({3}), {"58-0/1", "58-0/2", "58-0/4", "59-0/1"}},
        {"line 4, owner of group 4", lines({4}), {"58-0/1", "58-0/2", "58-0/3", "59-0/1"}},
        {"line 1, from before the upgrade: lines 3 and 4 keep code 2", lines({1}),
         {"58-0/1", "58-0/2", "58-0/3", "58-0/4", "59-0/1"}},
        {"line 2, the last of code 135", lines({2}), {"58-0/1", "58-0/3", "58-0/4", "59-0/1"}},
        {"lines 3, 4 and 1: the last of code 2", lines({3, 4, 1}), {"58-0/2", "59-0/1"}},
        {"the deed",
         [](Context& ctx) { EXPECT_EQ(deeds::PELIMINAESCRITURA(ctx, kA58).outcome, RecordOutcome::Done); },
         {"59-0/1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t;
        WriteScenario(t);
        c.act(t.ctx());
        std::vector<std::string> groups;
        for (const auto& [where, owner] : GroupsAndOwners(t.db()))
            groups.push_back(where);
        EXPECT_EQ(groups, c.groupsLeft);
        std::vector<std::string> parcelGroups;
        for (const std::string& p : StoredParcels(t.db()))
            if (parcelGroups.empty() || p.rfind(parcelGroups.back() + "/", 0) != 0)
                parcelGroups.push_back(p.substr(0, p.rfind('/')));
        EXPECT_EQ(parcelGroups, c.groupsLeft) << "each group's parcels go with it";
    }
}

// The rectification copies every group of a copied line's code with its parcels: an owned group
// keeps its owner (the copied line has the same number), a group without owner stays without.
TEST(ParcelGroupsFromBeforeTheUpgrade, TheRectificationCopiesOwnersAsTheyAre) {
    TestDatabase t;
    WriteScenario(t);
    const auto before = StoredParcels(t.db());
    const statements::Rectification r = statements::PGENERARECTIF(t.ctx(), {"A-1", 2024, 3, 1}, EmptyDate);
    ASSERT_EQ(r.outcome, RecordOutcome::Done);
    EXPECT_EQ(r.groups, 5);
    EXPECT_EQ(r.parcels, 6);
    const std::map<std::string, int> expected{
        {"58-0/1", 0}, {"58-0/2", 0}, {"58-0/3", 3}, {"58-0/4", 4}, {"59-0/1", 0},
        {"58-1/1", 0}, {"58-1/2", 0}, {"58-1/3", 3}, {"58-1/4", 4}, {"59-1/1", 0},
    };
    EXPECT_EQ(GroupsAndOwners(t.db()), expected);
    std::vector<std::string> copies;
    for (const std::string& p : StoredParcels(t.db()))
        if (p.find("-1/") != std::string::npos)
            copies.push_back(p);
    std::vector<std::string> expectedCopies;
    for (std::string p : before)
        expectedCopies.push_back(p.replace(p.find("-0/"), 3, "-1/"));
    EXPECT_EQ(copies, expectedCopies);
}

// The submission file writes, after each operation line of a deed, every group of the deed with
// its parcels, owned or not, of the operation's code or another.
TEST(ParcelGroupsFromBeforeTheUpgrade, TheSubmissionFileWritesEveryGroupAfterEachOperation) {
    TestDatabase t;
    WriteScenario(t);
    const presentation::StagedFile file = presentation::StageSubmissionLines(t.ctx(), kMarch, Money());
    ASSERT_EQ(file.status, presentation::StagedFile::Status::Staged) << file.message;
    // From the first operation line on: the type of each line, and for a group (type 10) its
    // number, code and total in cents.
    std::vector<std::string> written;
    bool operations = false;
    for (const db::ArchivoRecord& line : file.lines) {
        operations = operations || line.archivoLin == 8;
        if (operations && line.archivoLin != 6)
            written.push_back(std::to_string(line.archivoLin) + (line.archivoLin == 10 ? " " + line.archivoChar : ""));
    }
    const std::vector<std::string> groupsOfA58{"10    1|   2|    100000", "11", "10    2| 135|    800000", "11",
                                               "10    3|   2|    250000", "11", "11",
                                               "10    4|   2|    400000", "11"};
    std::vector<std::string> expected;
    for (int op = 0; op < 4; ++op) {
        expected.push_back("8");
        expected.insert(expected.end(), groupsOfA58.begin(), groupsOfA58.end());
    }
    expected.insert(expected.end(), {"9", "9", "9", "9"});
    expected.insert(expected.end(), {"8", "10    1|   2|   1600000", "11", "9"});
    EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace tarvi::test
