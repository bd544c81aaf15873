// How a form's print button runs a report: through the service a test installed, else through
// the program's own, which asks a person, finds the report pictures in GraphPath and opens the
// question for a PDF file in the system's folder.
#pragma once

#include "common/ImagePath.h"
#include "common/ReportService.h"
#include "common/SystemFolder.h"
#include "common/ui/ReportServiceUi.h"
#include "db/Context.h"
#include "shell/AppEnv.h"
#include "shell/Frame.h"
#include "shell/Pictures.h"

namespace tarvi::shell {

// Calls `print(Context&, ReportService&)` and returns what it returns.
template <class Print>
auto WithReportService(Print print) {
    AppEnv& env = AppEnv::current();
    if (ReportService* installed = ScopedReportService::installed())
        return print(env.context(), *installed);
    WidgetReportService service(
        &env.frame(), env.dialogs(), [](const std::string& name) { return ResolveImagePath(name, GraphPath()); },
        SystemDecimalSeparator(), SystemFolder(env.context().db.path()));
    return print(env.context(), service);
}

}  // namespace tarvi::shell
