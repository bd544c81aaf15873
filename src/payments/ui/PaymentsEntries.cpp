/*
 * Connects the shell's certificate and advance-payment entries to this module's functions. Each
 * lambda turns the entry's parameters into the module's call and hands results back through the
 * entry's reference parameters.
 */
#include "payments/ui/PaymentsEntries.h"

#include "payments/Certificates.h"
#include "payments/ui/PaymentsPrint.h"
#include "payments/ui/WPAGOSADELANTADOS.h"
#include "shell/AppEnv.h"
#include "shell/Entries.h"

namespace tarvi::payments {

void FillPaymentsEntries() {
    namespace entries = shell::entries;
    entries::RCONSTANCIA.fill([](std::string& agent, long& number, int& year, int& sequence) {
        return RunRCONSTANCIA(agent, number, year, sequence);
    });
    // False only when the draw failed (said why); a certificate already held is no failure.
    entries::PGENERACONSTANCIA.fill([](DeedKey& deed, long& number, int& year) {
        // Only a Failed draw makes the entry answer false, so a deed that already holds a
        // certificate still reports success.
        const CertificateDraw draw = PGENERACONSTANCIA(shell::AppContext(), deed);
        number = draw.number;
        year = draw.year;
        return draw.result != CertificateDraw::Result::Failed;
    });
    // The panel takes the deed key as six separate fields.
    entries::WPAGOSADELANTADOS.fill([](DeedKey& deed, Date& due, long& slip, Money& total, Date& paid) {
        WPAGOSADELANTADOS::GXObjDsp(deed.agent, deed.year, deed.bis, deed.number, deed.protocol, deed.sequence, due,
                                    slip, total, paid);
        // The entry answers true whatever the panel did.
        return true;
    });
}

}  // namespace tarvi::payments
