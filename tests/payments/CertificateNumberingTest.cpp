/*
 * Checks how a certificate number is drawn for a stored deed header and how the header is marked
 * printed. Each parameter case builds one agent, with a year and number floor on MAESTRO, and some
 * CONSTANCIA rows. It also stores the deed's header and, in some cases, other headers of the same
 * deed under other sequences, then calls PGENERACONSTANCIA once. The case then checks the result,
 * the number and year, the one message shown if any, the CONSTANCIA row count and the header's
 * stored numbers. Two further tests cover a second workstation holding the file and the printed
 * mark set by PACTUALCONSTANCIA.
 */
#include "PaymentsTestData.h"
#include "payments/Certificates.h"

namespace tarvi::test {
namespace {

using payments::CertificateDraw;
using Result = CertificateDraw::Result;

// Another header of the deed being saved (another statement sequence), holding a certificate.
struct OtherHeader {
    int sequence;
    int year;
    long number;
};
// A CONSTANCIA row of agent A-1; annulled is 1 for an annulled number.
struct Cert {
    int year;
    long number;
    int annulled;
};

struct DrawCase {
    const char* name;
    // The floor counts only in its own year: in AnotherYearStartsAtOne the 2023 deed draws 1
    // despite the 2024 floor and the 2024 number 180.
    int consYear, consNumber;  // MAESTRO floor
    int deedYear;
    std::vector<Cert> certificates;
    std::vector<OtherHeader> others;
    bool headerStored;
    Result result;
    long number;
    int year;
    // An empty message means the dialogs must show nothing.
    const char* message;  // "" none
    friend void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }
};

class DrawCertificate : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawCertificate, DrawsOrRefusesAsTheDeedsHeadersAndTheAgentsNumbersSay) {
    const DrawCase& c = GetParam();
    TestDatabase t;
    AddAgent(t, "A-1", c.consYear, c.consNumber);
    for (const Cert& cert : c.certificates)
        InsertCertificate(t, cert.year, cert.number, cert.annulled);
    // Number 999 of agent A-2 in the same year: FloorYear still draws 151, so only A-1's numbers
    // count.
    InsertCertificate(t, c.deedYear, 999, 0, 900, "A-2");  // another agent's numbers do not count
    db::PercabeRecord deed = Deed(55, c.deedYear, 1);
    // The mark is preset to 1 so the drawn case can check that the draw keeps it.
    deed.pCabImpreso = 1;
    if (c.headerStored)
        InsertPerceiving(t, deed);
    for (const OtherHeader& o : c.others) {
        db::PercabeRecord other = Deed(55, c.deedYear, o.sequence);
        other.pCabAnoCons = o.year;
        other.pCabNroCons = static_cast<int>(o.number);
        Insert(t, other);
    }
    const long long rowsBefore = CountRows(t.db(), "CONSTANCIA");

    const CertificateDraw got = payments::PGENERACONSTANCIA(t.ctx(), KeyOf(deed));

    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(got.number, c.number);
    EXPECT_EQ(got.year, c.year);
    const auto texts = t.dialogs().texts();
    if (*c.message)
        EXPECT_EQ(texts, (std::vector<std::string>{c.message}));
    else
        EXPECT_TRUE(texts.empty());
    const db::PercabeRecord stored = StoredDeed(t.db(), KeyOf(deed));
    if (c.result == Result::Drawn) {
        // The new number adds one row, and annulled rows are not reused or removed.
        EXPECT_EQ(CountRows(t.db(), "CONSTANCIA"), rowsBefore + 1);  // annulled rows stay
        db::Recordset rs(t.db(), "CONSTANCIA", "ICONSTANCIA");
        // CONSTANCIA is keyed by agent, year and number, and the row found must point back to the
        // deed's protocol, number, year and sequence 1.
        ASSERT_TRUE(rs.seek("=", {db::Value{std::string("A-1")}, db::Value{std::int64_t{c.year}},
                                  db::Value{std::int64_t{c.number}}}));
        const db::ConstanciaRecord row = db::ConstanciaMap().read(rs);
        EXPECT_EQ(row.constaAnu, 0);
        EXPECT_EQ(std::make_tuple(row.pCabEsPro, row.pCabEsNro, row.pCabEsAno, row.pCabEsSec),
                  std::make_tuple(std::string("A"), 55, c.deedYear, 1));
        EXPECT_EQ(std::make_pair(stored.pCabNroCons, stored.pCabAnoCons), std::make_pair(int(c.number), c.year));
        EXPECT_EQ(stored.pCabImpreso, 1);
    } else {
        EXPECT_EQ(CountRows(t.db(), "CONSTANCIA"), rowsBefore);
        // A refused or failed draw leaves the header without a certificate year.
        EXPECT_EQ(stored.pCabAnoCons, 0);
    }
    // Other sequences' headers keep their numbers in every case, including the draw that passes
    // over their annulled numbers.
    for (const OtherHeader& o : c.others)  // the other sequences' headers keep their numbers
        EXPECT_EQ(StoredDeed(t.db(), KeyOf(Deed(55, c.deedYear, o.sequence))).pCabNroCons, o.number);
}

// The one message expected when the deed header is not stored.
const char* const kFailed = "La Escritura ya no existe: fue borrada en otra estación de trabajo.\nNo se generó el Nro de Constancia.";

// Worked draws: floor 150 with no rows gives 151. Rows 159 and 160 above that floor give 161.
// Floor 200 above row 160 gives 201. An annulled 170 above a live 160 gives 171. A live 155 on
// sequence 0 is reported back instead of drawn, and so is a header number 77 with no row. Numbers
// 155 and 156 held by other headers but both annulled let a draw go ahead, giving 157.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawCertificate,
    ::testing::Values(
        DrawCase{"FloorYear", 2024, 150, 2024, {}, {}, true, Result::Drawn, 151, 2024, ""},
        DrawCase{"AnotherYearStartsAtOne", 2024, 150, 2023, {{2024, 180, 0}}, {}, true, Result::Drawn, 1, 2023, ""},
        DrawCase{"HighestAboveFloor", 2024, 150, 2024, {{2024, 159, 0}, {2024, 160, 0}}, {}, true, Result::Drawn, 161, 2024, ""},
        DrawCase{"FloorAboveHighest", 2024, 200, 2024, {{2024, 160, 0}}, {}, true, Result::Drawn, 201, 2024, ""},
        DrawCase{"AnnulledHighestCounts", 0, 0, 2024, {{2024, 160, 0}, {2024, 170, 1}}, {}, true, Result::Drawn, 171, 2024, ""},
        DrawCase{"HeldInAnotherSequence", 2024, 150, 2024, {{2024, 155, 0}}, {{0, 2024, 155}}, true,
                 Result::AlreadyHeld, 155, 2024, "Ya tiene Nro Constancia Generada!. Nro   155/2024"},
        DrawCase{"HeaderNumberWithoutItsRow", 0, 0, 2024, {}, {{0, 2024, 77}}, true, Result::AlreadyHeld, 77, 2024,
                 "Ya tiene Nro Constancia Generada!. Nro    77/2024"},
        DrawCase{"AllAnnulledDrawsAgain", 2024, 150, 2024, {{2024, 155, 1}, {2024, 156, 1}}, {{0, 2024, 155}, {2, 2024, 156}},
                 true, Result::Drawn, 157, 2024, ""},
        DrawCase{"MissingHeader", 0, 0, 2024, {}, {}, false, Result::Failed, 0, 0, kFailed}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Another workstation holding the file: the draw waits its bound, fails and writes nothing;
// taking turns, the two draw distinct consecutive numbers.
TEST(CertificateNumbering, TwoWorkstationsNeverDrawOneNumber) {
    TestDatabase t;
    AddAgent(t, "A-1");
    for (long n = 1; n <= 4; ++n)
        InsertPerceiving(t, Deed(n));
    auto second = t.openSecond();
    // The second connection waits at most this bound for the file.
    second->setBusyTimeout(50);
    ScriptedDialogs dialogs2;
    NullStatus status2;
    Context ctx2{*second, dialogs2, status2};
    {
        // An open transaction on the first connection holds the file while the second connection
        // draws.
        db::Transaction holding(t.db());
        ASSERT_TRUE(holding.ok());
        // The draw gives up with Failed and shows one message on the second connection's dialogs.
        EXPECT_EQ(payments::PGENERACONSTANCIA(ctx2, KeyOf(Deed(1))).result, Result::Failed);
        EXPECT_EQ(dialogs2.texts().size(), 1u);
    }
    EXPECT_EQ(CountRows(t.db(), "CONSTANCIA"), 0);
    EXPECT_EQ(StoredDeed(t.db(), KeyOf(Deed(1))).pCabNroCons, 0);

    std::vector<long> drawn;
    // Odd deeds draw on the second connection and even ones on the first; taking turns, they get 1
    // to 4 with no repeat or gap.
    for (long n = 1; n <= 4; ++n)
        drawn.push_back(payments::PGENERACONSTANCIA(n % 2 ? ctx2 : t.ctx(), KeyOf(Deed(n))).number);
    EXPECT_EQ(drawn, (std::vector<long>{1, 2, 3, 4}));
}

// PACTUALCONSTANCIA sets the mark to 1 on a stored deed, whether it held 0 or 1, even when called
// twice. For a missing deed it returns NotFound without adding a row or showing any message.
TEST(CertificateNumbering, PrintedMarkIsSetWhateverItHeldAndOnlyOnAStoredDeed) {
    TestDatabase t;
    for (int held : {0, 1}) {
        db::PercabeRecord d = Deed(10 + held);
        d.pCabImpreso = held;
        Insert(t, d);
        for (int call = 0; call < 2; ++call)
            EXPECT_EQ(payments::PACTUALCONSTANCIA(t.ctx(), KeyOf(d)), db::RecordOutcome::Done);
        EXPECT_EQ(StoredDeed(t.db(), KeyOf(d)).pCabImpreso, 1);
    }
    EXPECT_EQ(payments::PACTUALCONSTANCIA(t.ctx(), KeyOf(Deed(99))), db::RecordOutcome::NotFound);
    EXPECT_EQ(CountRows(t.db(), "PERCABE"), 2);
    EXPECT_TRUE(t.dialogs().texts().empty());
}

}  // namespace
}  // namespace tarvi::test
