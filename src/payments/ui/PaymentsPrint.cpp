/*
 * Runs each report inside shell::WithReportService, which supplies the context and the report
 * service, and answers what the report itself answered.
 */
#include "payments/ui/PaymentsPrint.h"

#include "payments/CertificateReport.h"
#include "payments/SlipReport.h"
#include "shell/ReportRun.h"

namespace tarvi::payments {

bool RunRCONSTANCIA(const std::string& agent, long number, int year, int& sequence) {
    return shell::WithReportService([&](Context& ctx, ReportService& reports) {
        return RCONSTANCIA(ctx, reports, agent, number, year, sequence);
    });
}

SlipPrint RunRPAGOADELANTADO(const DeedKey& deed) {
    return shell::WithReportService(
        [&](Context& ctx, ReportService& reports) { return RPAGOADELANTADO(ctx, reports, deed); });
}

}  // namespace tarvi::payments
