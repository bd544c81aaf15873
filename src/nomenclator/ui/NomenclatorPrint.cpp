#include "nomenclator/ui/NomenclatorPrint.h"

#include "common/ImagePath.h"
#include "common/ui/ReportServiceUi.h"
#include "nomenclator/NomenclatorReport.h"
#include "shell/AppEnv.h"
#include "shell/Frame.h"
#include "shell/Pictures.h"

namespace tarvi::nomenclator {

void RunRNOMENCLA() {
    shell::AppEnv& env = shell::AppEnv::current();
    if (ReportService* installed = ScopedReportService::installed()) {
        RNOMENCLA(env.context(), *installed);
        return;
    }
    WidgetReportService service(
        &env.frame(), env.dialogs(),
        [](const std::string& name) { return ResolveImagePath(name, shell::GraphPath()); }, SystemDecimalSeparator());
    RNOMENCLA(env.context(), service);
}

}  // namespace tarvi::nomenclator
