// The frame and services a payment form test runs in: the shared form harness with a fixed
// today and scripted reports.
#pragma once

#include "PaymentsTestData.h"
#include "common/ReportService.h"
#include "common/ui/ReportServiceUi.h"
#include "support/FormTestSupport.h"

namespace tarvi::test {

struct PaymentsHarness : FormHarness {
    ScriptedReports reports{','};
    ScopedReportService scoped{reports};
    PaymentsHarness() { env.context().today = [] { return Date(2024, 3, 15); }; }
};

}  // namespace tarvi::test
