// The service a report is given: the destination question, the document set-up for the
// chosen destination, and the system's decimal separator for the numbers it prints.
// The program's own asks a person (common/ui/ReportServiceUi.h); tests use ScriptedReports.
#pragma once

#include "common/ReportCanvas.h"
#include "common/ReportRecorder.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvi {

class ReportService {
public:
    virtual ~ReportService() = default;
    // The destination question captioned with the report's title, one list "Seleccione destino"
    // with "Pantalla", "Impresora" and "Archivo", starting on "Pantalla".
    // False when the person cancels: the report then draws nothing.
    virtual bool chooseDestination(const std::string& caption, ReportDestination& chosen) = 0;
    // Sets up a document for the destination. Null when no document could be set up (no
    // printer, the file name not given): the report then ends without output.
    virtual std::unique_ptr<ReportCanvas> startDocument(ReportDestination destination,
                                                        const ReportPageSetup& setup) = 0;
    // The decimal separator of numbers on reports: the system's, never a fixed ".".
    virtual char decimalSeparator() const = 0;
    // The hourglass pointer while a report reads and draws (true), and the pointer of the
    // program's start again (false). Use ReportBusyPointer.
    virtual void setBusy(bool busy) = 0;
};

// The hourglass for the life of the guard, the normal pointer again on every way out.
class ReportBusyPointer {
public:
    explicit ReportBusyPointer(ReportService& service) : service_(service) { service_.setBusy(true); }
    ~ReportBusyPointer() { service_.setBusy(false); }
    ReportBusyPointer(const ReportBusyPointer&) = delete;
    ReportBusyPointer& operator=(const ReportBusyPointer&) = delete;

private:
    ReportService& service_;
};

// Test double: destinations answered beforehand, every finished document kept.
class ScriptedReports : public ReportService {
public:
    explicit ScriptedReports(char decimalSeparator = ',') : separator_(decimalSeparator) {}

    bool chooseDestination(const std::string& caption, ReportDestination& chosen) override;
    std::unique_ptr<ReportCanvas> startDocument(ReportDestination destination, const ReportPageSetup& setup) override;
    char decimalSeparator() const override { return separator_; }
    void setBusy(bool busy) override { busy_ = busy; busyChanges_.push_back(busy); }

    // The next question gets this destination; with nothing queued the question is cancelled.
    void nextDestination(ReportDestination destination) { answers_.push_back(destination); }
    // The next document cannot be set up.
    void failNextStart() { failNext_ = true; }
    // The next document that ends does not reach its destination (a printer or file error).
    void failNextDelivery() { failDelivery_ = true; }
    void setDecimalSeparator(char separator) { separator_ = separator; }

    const std::vector<std::string>& captions() const { return captions_; }
    // Documents that reached their end, in order, with the destination each was meant for.
    struct Finished {
        ReportDestination destination;
        ReportDocument document;
        bool busyAtEnd = false;  // the hourglass was showing when the document ended
        bool delivered = true;   // false when failNextDelivery() failed it
    };
    const std::vector<Finished>& finished() const { return finished_; }
    int started() const { return started_; }
    // Every setBusy, in order.
    const std::vector<bool>& busyChanges() const { return busyChanges_; }

private:
    char separator_;
    bool busy_ = false;
    std::vector<bool> busyChanges_;
    bool failNext_ = false;
    bool failDelivery_ = false;
    int started_ = 0;
    std::deque<ReportDestination> answers_;
    std::vector<std::string> captions_;
    std::vector<Finished> finished_;
};

}  // namespace tarvi
