/*
 * Fills the payment entries that shell code calls through, then drives them as the deed register
 * and the new-deed editors would. For one stored perceiving deed it generates a certificate number
 * twice, prints the certificate after one cancelled destination question, and opens the
 * advance-payment slip form and cancels it. FilledEntries empties the three entries when it is
 * destroyed, so they do not stay set after this test.
 */
#include "PaymentsFormSupport.h"
#include "payments/ui/PaymentsEntries.h"
#include "payments/ui/WPAGOSADELANTADOS.h"
#include "shell/Entries.h"

namespace tarvi::test {
namespace {

namespace entries = shell::entries;

struct FilledEntries {
    FilledEntries() { payments::FillPaymentsEntries(); }
    ~FilledEntries() {
        entries::RCONSTANCIA.clear();
        entries::PGENERACONSTANCIA.clear();
        entries::WPAGOSADELANTADOS.clear();
    }
};

// What the deed register and the new-deed editors reach through the entries: draw, print,
// the print that marks its original, and the slip panel.
TEST(PaymentsEntries, TheDeedRegisterAndEditorsReachCertificatesAndSlips) {
    PaymentsHarness h;
    FilledEntries filled;
    InsertPerceiving(h.tdb, Deed(55));
    DeedKey deed = KeyOf(Deed(55));
    long number = 0;
    int year = 0;
    EXPECT_TRUE(entries::PGENERACONSTANCIA(h.dialogs(), deed, number, year));
    // The first certificate generated for this 2024 deed is expected to be number 1 of 2024.
    EXPECT_EQ(std::make_pair(number, year), std::make_pair(1L, 2024));
    EXPECT_TRUE(entries::PGENERACONSTANCIA(h.dialogs(), deed, number, year));  // held: no failure
    // Both generation calls together record only one message text.
    EXPECT_EQ(h.dialogs().texts().size(), 1u);

    std::string agent = "A-1";
    int sequence = 0;
    // No destination is scripted for this first print, so the question is cancelled and the entry
    // reports false.
    EXPECT_FALSE(entries::RCONSTANCIA(h.dialogs(), agent, number, year, sequence));  // cancelled
    h.reports.nextDestination(ReportDestination::Screen);
    EXPECT_TRUE(entries::RCONSTANCIA(h.dialogs(), agent, number, year, sequence));
    EXPECT_EQ(StoredDeed(h.tdb.db(), deed).pCabImpreso, 1) << "the print marks its original itself";

    Date due(2024, 3, 16), paid;
    long slip = 0;
    Money total = Money::fromUnits(10);
    // While the entry call waits on the slip form, the callback presses its cancel button.
    WhileWaiting(payments::WPAGOSADELANTADOS::kName, [](shell::FormBase* f) { Click(f, "Btn_cancel"); },
                 [&] { EXPECT_TRUE(entries::WPAGOSADELANTADOS(h.dialogs(), deed, due, slip, total, paid)); });
    // The deed key passed to the slip entry is expected to come back unchanged.
    EXPECT_EQ(deed, KeyOf(Deed(55)));
}

}  // namespace
}  // namespace tarvi::test
