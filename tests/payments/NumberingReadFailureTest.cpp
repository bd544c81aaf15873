// The slip and certificate numbering over a table that cannot be read: a highest number, a held
// certificate or a deed that could not be read is no "none", so nothing is drawn or written, and
// one box says why (of a damaged file, that it is damaged and how to put the backup back).
#include "PaymentsTestData.h"
#include "payments/Certificates.h"
#include "payments/Slips.h"
#include "support/DamagedPage.h"
#include "support/UnreadableTables.h"

#include <functional>
#include <optional>

namespace tarvi::test {
namespace {

const std::string kUnreadWords =
    "No se pudo leer el archivo de datos. Intente nuevamente; si vuelve a ocurrir, verifique el acceso a la "
    "carpeta de datos.";

// One numbering: draws for the deed and answers the number drawn (0 for none) and the outcome.
struct Numbering {
    const char* name;
    std::function<std::pair<db::RecordOutcome, long>(Context&, const DeedKey&)> draw;
    std::string what;  // what the box says did not happen
};

const Numbering kSlip{"slip",
                      [](Context& ctx, const DeedKey& deed) {
                          const payments::SlipDraw d = payments::PGENERABOLETA(ctx, deed);
                          return std::make_pair(d.outcome, d.number);
                      },
                      "No se generó el Nro de Boleta"};
const Numbering kCertificate{
    "certificate",
    [](Context& ctx, const DeedKey& deed) {
        const payments::CertificateDraw d = payments::PGENERACONSTANCIA(ctx, deed);
        return std::make_pair(d.result == payments::CertificateDraw::Result::Drawn ? db::RecordOutcome::Done
                                                                                    : db::RecordOutcome::Failed,
                              d.number);
    },
    "No se generó el Nro de Constancia"};

// Agent A-1 with its floors (slip 120, certificate 20 of 2024), certificates 1 to 9 of 2024, its
// statement of March 2024, deed 5 there without a slip or a certificate, and deed 6 of another
// statement sequence holding both.
void Agent(TestDatabase& t) {
    AddAgent(t, "A-1", 2024, 20, 120);
    db::DeclaraRecord march;
    march.maeAgente = "A-1";
    march.decAno = 2024;
    march.decMes = 3;
    Insert(t, march);
    for (long n = 1; n <= 9; ++n)
        InsertCertificate(t, 2024, n, 0, 100 + n);
    InsertPerceiving(t, Deed(5));
    db::PercabeRecord six = Deed(6, 2024, 1);
    six.pCabBoleta = 3;
    six.pCabAnoCons = 2024;
    six.pCabNroCons = 9;
    Insert(t, six);
}

// Nothing of deed 5 or of the certificates changed.
void ExpectNothingWritten(TestDatabase& t) {
    const db::PercabeRecord five = StoredDeed(t.db(), KeyOf(Deed(5)));
    EXPECT_EQ(five.pCabEsNro, 5);
    EXPECT_EQ(five.pCabBoleta, 0);
    EXPECT_EQ(five.pCabNroCons, 0);
    EXPECT_EQ(five.pCabAnoCons, 0);
    EXPECT_EQ(CountRows(t.db(), "CONSTANCIA"), 9);
}

// A damaged page of the agents' or the statements' table: the deed is stored and readable, yet no
// number is drawn; the one box says the file is damaged, never that the deed was not found.
TEST(NumberingReadFailure, ADamagedPageDrawsNothingAndSaysTheFileIsDamaged) {
    for (const char* table : {"MAESTRO", "DECLARA"}) {
        for (const Numbering& n : {kSlip, kCertificate}) {
            SCOPED_TRACE(std::string(n.name) + " " + table);
            TestDatabase t;
            Agent(t);
            DamageTablePageUnder(t.db(), table);
            const auto [outcome, number] = n.draw(t.ctx(), KeyOf(Deed(5)));
            EXPECT_NE(outcome, db::RecordOutcome::Done);
            EXPECT_EQ(number, 0);
            const std::vector<std::string> texts = t.dialogs().texts();
            ExpectDamageToldOnce(texts);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].rfind(n.what + ". El archivo de datos está dañado", 0), 0u) << texts[0];
            t.db().clearReadFailure();
            ExpectNothingWritten(t);
        }
    }
}

// Each table a numbering reads, refused: the highest slip (the agent's floor), the highest
// certificate and the certificate the deed's other header holds. None is taken for "none".
TEST(NumberingReadFailure, ATableThatCannotBeReadDrawsNothingAndSaysSo) {
    const struct {
        const Numbering& numbering;
        const char* table;
        bool holdsCertificate;  // deed 5 shares its number with deed 6's header, which holds one
    } cases[] = {
        {kSlip, "MAESTRO", false},
        {kCertificate, "MAESTRO", false},
        {kCertificate, "CONSTANCIA", false},
        {kCertificate, "CONSTANCIA", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.numbering.name) + " " + c.table + (c.holdsCertificate ? " held" : ""));
        TestDatabase t;
        Agent(t);
        DeedKey deed = KeyOf(Deed(5));
        if (c.holdsCertificate) {
            // Sequence 0 of deed 6, saved with its line: its sequence 1 holds the certificate.
            InsertPerceiving(t, Deed(6));
            deed = KeyOf(Deed(6));
        }
        std::optional<std::pair<db::RecordOutcome, long>> got;
        {
            UnreadableTables unreadable(t.db(), {c.table});
            got = c.numbering.draw(t.ctx(), deed);
        }
        EXPECT_NE(got->first, db::RecordOutcome::Done);
        EXPECT_EQ(got->second, 0);
        EXPECT_EQ(t.dialogs().texts(), std::vector<std::string>{c.numbering.what + ". " + kUnreadWords});
        t.db().clearReadFailure();
        ExpectNothingWritten(t);
        const db::PercabeRecord six = StoredDeed(t.db(), KeyOf(Deed(6, 2024, 1)));
        EXPECT_EQ(std::make_pair(six.pCabBoleta, six.pCabNroCons), std::make_pair(3, 9));
    }
}

}  // namespace
}  // namespace tarvi::test
