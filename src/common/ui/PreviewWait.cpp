/*
 * Runs a callback once every report preview has closed, polling from a timer owned by the
 * application so the wait outlives its caller.
 */
#include "common/ui/PreviewWait.h"

#include "common/ui/ReportPreview.h"

#include <QCoreApplication>
#include <QTimer>

namespace tarvi {

void WhenNoReportPreviewOpen(std::function<void()> done, int pollMs) {
    if (!ReportPreviewIsOpen()) {
        done();
        return;
    }
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, done = std::move(done)] {
        if (ReportPreviewIsOpen())
            return;
        // Stopped and scheduled for deletion before `done` runs, so the callback fires only once.
        poll->stop();
        poll->deleteLater();
        done();
    });
    poll->start(pollMs);
}

}  // namespace tarvi
