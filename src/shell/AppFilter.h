// The one application-wide event filter of a kind: made and installed at its first use, kept for
// the whole run. Application filters see every event before the widget's own filters do.
#pragma once

#include <QCoreApplication>

namespace tarvi::shell {

template <class Filter>
Filter& ApplicationFilter() {
    static Filter* filter = [] {
        auto* f = new Filter;
        QCoreApplication::instance()->installEventFilter(f);
        return f;
    }();
    return *filter;
}

}  // namespace tarvi::shell
