// A deed's perception certificate in the data file: PGENERACONSTANCIA draws its number (per
// agent and deed year) and PACTUALCONSTANCIA marks it printed.
#pragma once

#include "common/Keys.h"
#include "db/Context.h"
#include "db/Outcome.h"

namespace tarvi::payments {

struct CertificateDraw {
    enum class Result {
        Drawn,        // a new CONSTANCIA row and the number in this sequence's header
        AlreadyHeld,  // a header of the deed holds a certificate not annulled: said, nothing written
        Failed,       // nothing written, said why (file busy, statement presented, the deed
                      // gone, never saved, "Sin Efecto", without lines or perceiving 0.00, store error)
    };
    Result result = Result::Failed;
    long number = 0;  // the number drawn or held (PCabNroCons)
    int year = 0;     // its year (PCabAnoCons)
};

// Draws the deed's certificate number unless one of its headers, in any statement sequence,
// holds a certificate that is not annulled. The new number is one above the highest of the
// agent in the deed's year (annulled ones count), raised first to MaeConsNro in the year
// MaeConsAno. The walk, the highest number and both writes run in one transaction, so two
// workstations never draw the same number. PCabImpreso is not touched. Its messages wait until
// the caller's transaction, if any, has ended.
CertificateDraw PGENERACONSTANCIA(Context& ctx, const DeedKey& deed);

// PCabImpreso = 1 in the deed's header, whatever it held. NotFound for a deed that does not exist.
db::RecordOutcome PACTUALCONSTANCIA(Context& ctx, const DeedKey& deed);

// PCabImpreso = `printed` (1 printed, 0 not yet) in the deed's header, as PACTUALCONSTANCIA.
db::RecordOutcome MarkCertificatePrinted(Context& ctx, const DeedKey& deed, int printed);

}  // namespace tarvi::payments
