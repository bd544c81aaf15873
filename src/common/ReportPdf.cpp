#include "common/ReportPdf.h"

#include <QFile>
#include <QPdfWriter>

namespace tarvi {

bool WriteReportPdf(const ReportDocument& doc, const std::string& path, ReportPictureResolver resolver) {
    const QString file = QString::fromStdString(path);
    {
        // QPdfWriter does not say when it cannot create its file; find out first.
        QFile probe(file);
        if (!probe.open(QIODevice::WriteOnly))
            return false;
    }
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("TARVI"));
    writer.setTitle(QString::fromStdString(doc.setup.documentName));
    ApplyReportPaper(writer, doc.setup);
    ReportPainter painter(std::move(resolver));
    if (doc.pages.empty()) {
        // A document without pages still becomes a readable (blank) file.
        ReportDocument blank = doc;
        blank.pages.emplace_back();
        return painter.paintDocument(writer, blank);
    }
    return painter.paintDocument(writer, doc);
}

}  // namespace tarvi
