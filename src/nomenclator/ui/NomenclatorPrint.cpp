/*
 * Hands RNOMENCLA to shell::WithReportService, which supplies the context and report service it
 * runs with.
 */
#include "nomenclator/ui/NomenclatorPrint.h"

#include "nomenclator/NomenclatorReport.h"
#include "shell/ReportRun.h"

namespace tarvi::nomenclator {

void RunRNOMENCLA() {
    shell::WithReportService([](Context& ctx, ReportService& reports) { RNOMENCLA(ctx, reports); });
}

}  // namespace tarvi::nomenclator
