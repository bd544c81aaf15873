/*
 * Keeps one process-wide report service slot, which ScopedReportService fills and restores, and
 * implements WidgetReportService. chooseDestination asks through ReportDestinationDialog.
 * startDocument then makes a ReportRecorder and attaches the delivery for that destination: a
 * preview hand-over, the default printer or a PDF file. The callbacks capture copies of the
 * resolver and pointers, never `this`.
 */
#include "common/ui/ReportServiceUi.h"

#include "common/ReportFileName.h"
#include "common/ReportPdf.h"
#include "common/ui/ReportDestinationDialog.h"
#include "common/ui/ReportPreview.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>

namespace tarvi {

namespace {
// A function-local static, null until a ScopedReportService installs a service.
ReportService*& Installed() {
    static ReportService* service = nullptr;
    return service;
}
}  // namespace

// Saving the previous pointer lets nested scopes restore it in reverse order.
ScopedReportService::ScopedReportService(ReportService& service) : previous_(Installed()) {
    Installed() = &service;
}

ScopedReportService::~ScopedReportService() {
    Installed() = previous_;
}

ReportService* ScopedReportService::installed() {
    return Installed();
}

char SystemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    // Falls back to '.' when the locale's decimal point is not a single ASCII character, since the
    // service reports one char.
    return point.size() == 1 && point.at(0).unicode() < 128 ? static_cast<char>(point.at(0).unicode()) : '.';
}

WidgetReportService::WidgetReportService(QWidget* parent, Dialogs& dialogs, ReportPictureResolver pictures,
                                         char decimalSeparator, std::string fileFolder)
    : parent_(parent),
      dialogs_(dialogs),
      pictures_(std::move(pictures)),
      separator_(decimalSeparator),
      fileFolder_(std::move(fileFolder)) {}

void WidgetReportService::setBusy(bool busy) {
    // Each true pushes another cursor on Qt's override stack; a false with no override cursor does
    // nothing.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool WidgetReportService::chooseDestination(const std::string& caption, ReportDestination& chosen) {
    ReportDestinationDialog dialog(QString::fromStdString(caption), parent_);
    // Cancel or closing the dialog returns false and leaves `chosen` untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.destination();
    return true;
}

std::unique_ptr<ReportCanvas> WidgetReportService::startDocument(ReportDestination destination,
                                                                 const ReportPageSetup& setup) {
    auto recorder = std::make_unique<ReportRecorder>(setup);
    switch (destination) {
    case ReportDestination::Screen: {
        QWidget* parent = parent_;
        ReportPictureResolver pictures = pictures_;
        // Screen uses the hand-over, which moves the document into the preview that keeps it; the
        // other destinations get it by const reference.
        recorder->onHandOver([parent, pictures](ReportDocument&& doc) {
            OpenReportPreview(std::move(doc), pictures, parent);
            return true;
        });
        return recorder;
    }
    case ReportDestination::Printer: {
        // With no default printer, the message is shown and null is answered before any page is
        // recorded.
        if (QPrinterInfo::defaultPrinter().isNull()) {
            dialogs_.message("No hay una impresora instalada");
            return nullptr;
        }
        Dialogs* dialogs = &dialogs_;
        ReportPictureResolver pictures = pictures_;
        recorder->onDeliver([dialogs, pictures](const ReportDocument& doc) {
            // A QPrinter given no printer name prints to the system default.
            QPrinter printer(QPrinter::HighResolution);
            printer.setFullPage(true);
            printer.setDocName(QString::fromStdString(doc.setup.documentName));
            printer.setCopyCount(doc.setup.copies);
            ApplyReportPaper(printer, doc.setup);
            if (ReportPainter(pictures).paintDocument(printer, doc))
                return true;
            dialogs->message("No se pudo imprimir " + doc.setup.documentName);
            return false;
        });
        return recorder;
    }
    case ReportDestination::File: {
        // The report's fileName, or its documentName when that is empty, becomes the suggested
        // fileFolder_/name.pdf.
        const std::string name = ReportFileName({setup.fileName.empty() ? setup.documentName : setup.fileName});
        const QString suggested =
            QDir(QString::fromStdString(fileFolder_)).filePath(QString::fromStdString(name) + QStringLiteral(".pdf"));
        std::string chosen;
        // An empty chosen path counts as cancelled.
        if (!dialogs_.chooseSaveFile(setup.documentName, suggested.toStdString(), "pdf", chosen) || chosen.empty())
            return nullptr;
        const QString path = QString::fromStdString(chosen);
        Dialogs* dialogs = &dialogs_;
        ReportPictureResolver pictures = pictures_;
        recorder->onDeliver([dialogs, pictures, path](const ReportDocument& doc) {
            if (WriteReportPdf(doc, path.toStdString(), pictures))
                return true;
            dialogs->message("No se pudo grabar el archivo " + QDir::toNativeSeparators(path).toStdString());
            return false;
        });
        return recorder;
    }
    }
    // Reached only for a value outside the three destinations.
    return nullptr;
}

}  // namespace tarvi
