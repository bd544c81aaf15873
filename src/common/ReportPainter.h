// Paints a recorded report onto any QPainter device: the preview, the printer and the PDF
// file all go through here, so what a person sees is what is printed.
#pragma once

#include "common/ReportRecorder.h"

#include <QImage>
#include <functional>
#include <map>
#include <string>

class QPainter;
class QPagedPaintDevice;

namespace tarvi {

// Turns a picture name as a report gives it (".\Logo11.jpg") into a file path; empty when the
// picture is missing.
using ReportPictureResolver = std::function<std::string(const std::string&)>;

class ReportPainter {
public:
    explicit ReportPainter(ReportPictureResolver resolver = {});

    // Paints one page; the painter's origin must be the paper's top-left corner and
    // `pixelsPerInch` the device's resolution.
    void paintPage(QPainter& painter, const ReportDocument& doc, std::size_t page, double pixelsPerInch);

    // Paints every page onto a paged device (printer, PDF writer) set to the document's paper,
    // full page, no margins. False when the painter could not start on the device.
    bool paintDocument(QPagedPaintDevice& device, const ReportDocument& doc);

private:
    const QImage* picture(const std::string& name);
    ReportPictureResolver resolver_;
    std::map<std::string, QImage> pictures_;
};

// Sets a paged device to the document's paper: A4, orientation, no margins.
void ApplyReportPaper(QPagedPaintDevice& device, const ReportPageSetup& setup);

}  // namespace tarvi
