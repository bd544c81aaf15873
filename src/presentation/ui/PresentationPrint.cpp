#include "presentation/ui/PresentationPrint.h"

#include "common/ImagePath.h"
#include "common/ui/ReportServiceUi.h"
#include "presentation/OperationsDetail.h"
#include "presentation/SwornStatementForm.h"
#include "shell/AppEnv.h"
#include "shell/Frame.h"
#include "shell/Pictures.h"

namespace tarvi::presentation {

namespace {

template <class Report>
void RunReport(Report report, const StatementKey& key) {
    shell::AppEnv& env = shell::AppEnv::current();
    if (ReportService* installed = ScopedReportService::installed()) {
        report(env.context(), *installed, key);
        return;
    }
    WidgetReportService service(
        &env.frame(), env.dialogs(),
        [](const std::string& name) { return ResolveImagePath(name, shell::GraphPath()); }, SystemDecimalSeparator());
    report(env.context(), service, key);
}

}  // namespace

void RunRDDJJ(const StatementKey& key) {
    RunReport(RDDJJ, key);
}

void RunRDETALLE(const StatementKey& key) {
    RunReport(RDETALLE, key);
}

}  // namespace tarvi::presentation
