// The program's report service: asks the destination in a dialog and sets the document up for
// the screen preview, the default printer or a PDF file.
#pragma once

#include "common/Dialogs.h"
#include "common/ReportPainter.h"
#include "common/ReportService.h"

#include <string>

class QWidget;

namespace tarvi {

// The system's decimal separator, read now from the system locale.
char SystemDecimalSeparator();

class WidgetReportService : public ReportService {
public:
    // `parent` carries the dialogs and previews; `pictures` finds the report pictures
    // (".\Logo11.jpg") in the picture folder; `decimalSeparator` is normally SystemDecimalSeparator();
    // `fileFolder` is where the question for a PDF file opens, the system's folder.
    WidgetReportService(QWidget* parent, Dialogs& dialogs, ReportPictureResolver pictures, char decimalSeparator,
                        std::string fileFolder);

    bool chooseDestination(const std::string& caption, ReportDestination& chosen) override;
    std::unique_ptr<ReportCanvas> startDocument(ReportDestination destination, const ReportPageSetup& setup) override;
    char decimalSeparator() const override { return separator_; }
    void setBusy(bool busy) override;

private:
    QWidget* parent_;
    Dialogs& dialogs_;
    ReportPictureResolver pictures_;
    char separator_;
    std::string fileFolder_;
};

// The report service the forms print through is made on the spot (WidgetReportService) unless
// a test installed its own for the life of a ScopedReportService.
class ScopedReportService {
public:
    explicit ScopedReportService(ReportService& service);
    ~ScopedReportService();
    ScopedReportService(const ScopedReportService&) = delete;
    ScopedReportService& operator=(const ScopedReportService&) = delete;
    static ReportService* installed();

private:
    ReportService* previous_;
};

}  // namespace tarvi
