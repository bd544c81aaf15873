// The calendar form tests: their seeding helpers and the shared form harness.
#pragma once

#include "CalendarTestSupport.h"
#include "support/FormTestSupport.h"
