/*
 * Both runners hand their report to shell::WithReportService, which supplies the context and the
 * report service; the key is captured by reference for that call.
 */
#include "presentation/ui/PresentationPrint.h"

#include "presentation/OperationsDetail.h"
#include "presentation/SwornStatementForm.h"
#include "shell/ReportRun.h"

namespace tarvi::presentation {

void RunRDDJJ(const StatementKey& key) {
    shell::WithReportService([&](Context& ctx, ReportService& reports) { RDDJJ(ctx, reports, key); });
}

void RunRDETALLE(const StatementKey& key) {
    shell::WithReportService([&](Context& ctx, ReportService& reports) { RDETALLE(ctx, reports, key); });
}

}  // namespace tarvi::presentation
