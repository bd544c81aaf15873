#include "payments/ui/PaymentsPrint.h"

#include "common/ImagePath.h"
#include "common/ui/ReportServiceUi.h"
#include "payments/CertificateReport.h"
#include "payments/SlipReport.h"
#include "shell/AppEnv.h"
#include "shell/Frame.h"
#include "shell/Pictures.h"

namespace tarvi::payments {

namespace {

template <class Print>
bool WithReportService(Print print) {
    shell::AppEnv& env = shell::AppEnv::current();
    if (ReportService* installed = ScopedReportService::installed())
        return print(env.context(), *installed);
    WidgetReportService service(
        &env.frame(), env.dialogs(),
        [](const std::string& name) { return ResolveImagePath(name, shell::GraphPath()); }, SystemDecimalSeparator());
    return print(env.context(), service);
}

}  // namespace

bool RunRCONSTANCIA(const std::string& agent, long number, int year, int& sequence) {
    return WithReportService([&](Context& ctx, ReportService& reports) {
        return RCONSTANCIA(ctx, reports, agent, number, year, sequence);
    });
}

bool RunRPAGOADELANTADO(const DeedKey& deed) {
    return WithReportService(
        [&](Context& ctx, ReportService& reports) { return RPAGOADELANTADO(ctx, reports, deed); });
}

}  // namespace tarvi::payments
