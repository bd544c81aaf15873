/*
 * Paints a recorded ReportDocument onto any Qt paint device: paintPage replays one page's
 * operations through a painter scaled from report units to device pixels and shifted by the page
 * margin, and paintDocument does so for every page of a paged device. Pictures are loaded once per
 * name and kept in the painter's cache. ApplyReportPaper gives the paged device the document's
 * paper size and orientation before painting.
 */
#include "common/ReportPainter.h"

#include "common/ReportFonts.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace tarvi {

namespace {

QColor toQColor(ReportColor c) {
    return QColor(c.r, c.g, c.b);
}

QRectF toRect(ReportBox b) {
    return QRectF(b.left, b.top, b.right - b.left, b.bottom - b.top);
}

}  // namespace

ReportPainter::ReportPainter(ReportPictureResolver resolver) : resolver_(std::move(resolver)) {}

// The resolver turns the report's picture name into a path, and without one the name is the path.
// An empty path or a failed load caches a null image, so a missing picture is looked up only once
// and returns nullptr from then on.
const QImage* ReportPainter::picture(const std::string& name) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        QImage image;
        const std::string path = resolver_ ? resolver_(name) : name;
        if (!path.empty())
            image.load(QString::fromStdString(path));
        it = pictures_.emplace(name, std::move(image)).first;
    }
    return it->second.isNull() ? nullptr : &it->second;
}

void ReportPainter::paintPage(QPainter& painter, const ReportDocument& doc, std::size_t page,
                              double pixelsPerInch) {
    const ReportPageSetup& setup = doc.setup;
    // Device pixels per report unit: a device at twice kReportUnitsPerInch gives a scale of 2.
    const double scale = pixelsPerInch / kReportUnitsPerInch;
    // The save and restore keep this page's scale and margin shift from adding onto the next
    // page's, since paintDocument reuses one painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(scale, scale);
    painter.translate(setup.marginUnits, setup.marginUnits);

    for (const ReportOp& op : doc.pages.at(page).ops) {
        switch (op.kind) {
        case ReportOp::Kind::Text: {
            const ReportTextAttributes& a = doc.attributesOf(op);
            // The font is sized for this scale so its points come out right on paper, and it is
            // laid out unhinted on the painter's own device.
            const ReportTextLine line(op.text, ReportQFont(a, scale), painter.device());
            const double width = line.width();
            double left = op.box.left;
            if (op.align == ReportAlign::Right)
                left = op.box.right - width;
            else if (op.align == ReportAlign::Center)
                left = (op.box.left + op.box.right - width) / 2;
            // One line from the box's top (a smaller fitted one lower by its drop), never
            // clipped to the box.
            if (a.opaqueBackground)
                painter.fillRect(QRectF(left, op.box.top, width, op.box.bottom - op.box.top),
                                 toQColor(a.background));
            painter.setPen(toQColor(a.color));
            line.draw(painter, QPointF(left, op.box.top + double(op.lineDrop)));
            break;
        }
        case ReportOp::Kind::Rect: {
            QPen pen(toQColor(op.lineColor));
            pen.setWidthF(op.penWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            // A pen width of 0 or less draws the rectangle without an outline.
            painter.setPen(op.penWidth > 0 ? pen : QPen(Qt::NoPen));
            painter.setBrush(op.filled ? QBrush(toQColor(op.fillColor)) : QBrush(Qt::NoBrush));
            painter.drawRect(toRect(op.box));
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case ReportOp::Kind::Line: {
            QPen pen(toQColor(op.lineColor));
            pen.setWidthF(op.penWidth);
            painter.setPen(pen);
            painter.drawLine(QPointF(op.box.left, op.box.top), QPointF(op.box.right, op.box.bottom));
            break;
        }
        case ReportOp::Kind::Picture:
            if (const QImage* image = picture(op.text))
                painter.drawImage(toRect(op.box), *image);
            break;
        }
    }
    painter.restore();
}

bool ReportPainter::paintDocument(QPagedPaintDevice& device, const ReportDocument& doc) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The vertical logical resolution serves as the scale for both axes.
    const double dpi = device.logicalDpiY();
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        // The device opens its first page at begin, so a new page is started only between pages.
        if (i > 0)
            device.newPage();
        paintPage(painter, doc, i, dpi);
    }
    return painter.end();
}

// FuzzyMatch lets a size within tolerance of a standard paper take that paper. The layout's
// margins are zero because paintPage already shifts every page by setup.marginUnits.
void ApplyReportPaper(QPagedPaintDevice& device, const ReportPageSetup& setup) {
    const QPageSize size(QSizeF(setup.paperWidthMm, setup.paperHeightMm), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    device.setPageLayout(QPageLayout(size, setup.portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

}  // namespace tarvi
