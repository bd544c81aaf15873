/*
 * Scripted answers for tests: each caption is kept and answered from the queue, an empty queue
 * meaning cancel. Every document request is counted, one is refused after failNextStart, and the
 * others get a recorder whose hand-over keeps the finished document.
 */
#include "common/ReportService.h"

namespace tarvi {

bool ScriptedReports::chooseDestination(const std::string& caption, ReportDestination& chosen) {
    captions_.push_back(caption);
    if (answers_.empty())
        return false;
    chosen = answers_.front();
    answers_.pop_front();
    return true;
}

std::unique_ptr<ReportCanvas> ScriptedReports::startDocument(ReportDestination destination,
                                                             const ReportPageSetup& setup) {
    ++started_;
    if (failNext_) {
        failNext_ = false;
        return nullptr;
    }
    auto recorder = std::make_unique<ReportRecorder>(setup);
    recorder->onHandOver([this, destination](ReportDocument&& doc) {
        // The failure is one-shot: only the next document that ends is refused, and the flag is
        // cleared here.
        const bool delivered = !failDelivery_;
        failDelivery_ = false;
        finished_.push_back({destination, std::move(doc), busy_, delivered});
        return delivered;
    });
    return recorder;
}

}  // namespace tarvi
