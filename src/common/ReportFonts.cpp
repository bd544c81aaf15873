#include "common/ReportFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace tarvi {

namespace {

// A report font name and the faces of the same widths drawn in its place.
struct StandIn {
    const char* name;
    const char* family;
    const char* boldFamily;
};

constexpr StandIn kStandIns[] = {
    {"Calibri", "Carlito", "Carlito"},
    // Wine's Tahoma, not in the system's font folders, is loaded below. Its bold has Tahoma
    // Bold's widths but strokes as thin as the regular's, spread apart on paper: bold headings
    // take Arial's twin, a true bold within a few units of Tahoma Bold's widths.
    {"Tahoma", "Tahoma", "Liberation Sans"},
    // "taho", which some headings name, is no face: the boxes of its texts were laid out for the
    // face the system put in its place, as wide as Arial.
    {"taho", "Liberation Sans", "Liberation Sans"},
    {"Arial", "Liberation Sans", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono", "Liberation Mono"},
};

// The files of those faces as the Debian packages of the set-up install them
// (fonts-crosextra-carlito, fonts-wine, fonts-liberation2).
constexpr const char* kFaceFiles[] = {
    "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf",
    "/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf",
    "/usr/share/fonts/truetype/crosextra/Carlito-Italic.ttf",
    "/usr/share/fonts/truetype/crosextra/Carlito-BoldItalic.ttf",
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Italic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationMono-BoldItalic.ttf",
};

// The reset state draws with the report's usual face.
constexpr const char* kDefaultName = "Calibri";
constexpr double kDefaultPoints = 10.0;


}  // namespace

void LoadReportFaces() {
    static const bool loaded = [] {
        for (const char* file : kFaceFiles)
            if (QFile::exists(QString::fromLatin1(file)))
                QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        return true;
    }();
    (void)loaded;
}

QString ReportFamily(const std::string& reportFontName, bool bold) {
    const QString name = QString::fromStdString(reportFontName.empty() ? std::string(kDefaultName) : reportFontName)
                             .trimmed();
    for (const StandIn& s : kStandIns)
        if (name.compare(QString::fromLatin1(s.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(bold ? s.boldFamily : s.family);
    return name;
}

QFont ReportQFont(const ReportTextAttributes& a, double scale) {
    LoadReportFaces();
    QFont font(ReportFamily(a.fontName, a.bold));
    const double points = a.pointSize > 0 ? a.pointSize : kDefaultPoints;
    // The painter is scaled to report units; the device turns points into its own pixels,
    // so the size is divided by the scale to come out at `points` on paper.
    font.setPointSizeF(points / (scale > 0 ? scale : 1.0));
    font.setBold(a.bold);
    font.setItalic(a.italic);
    font.setUnderline(a.underline);
    font.setStrikeOut(a.strikeOut);
    font.setKerning(false);
    // No hinting: the letters keep the shapes and widths of the face on every device. No
    // shaping: a ligature ("ti" of Carlito) has no characters behind it in a PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferNoShaping));
    return font;
}

ReportTextLine::ReportTextLine(const std::string& text, const QFont& font, QPaintDevice* device)
    : layout_(QString::fromStdString(text), font, device) {
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    layout_.setTextOption(option);
    layout_.beginLayout();
    layout_.createLine();
    layout_.endLayout();
}

double ReportTextLine::width() const {
    return layout_.lineCount() > 0 ? layout_.lineAt(0).naturalTextWidth() : 0.0;
}

void ReportTextLine::draw(QPainter& painter, QPointF topLeft) const {
    layout_.draw(&painter, topLeft);
}

double ReportTextWidth(const ReportTextAttributes& attributes, const std::string& text) {
    // A device of 96 dots per inch: a dot is a report unit.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(kReportUnitsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return ReportTextLine(text, ReportQFont(attributes, 1.0), &device).width();
}

double FittingPointSize(const ReportTextAttributes& attributes, const std::string& text, double room) {
    const double size = attributes.pointSize > 0 ? attributes.pointSize : kDefaultPoints;
    const double width = ReportTextWidth(attributes, text);
    if (width <= room + kReportFitAllowance)
        return size;
    // Unhinted, the width grows nearly in step with the size (each letter's advance is rounded
    // a little): start a quarter point above where it would just fit the box and step down
    // while the measure still finds it wider.
    constexpr double kStep = 0.25;
    ReportTextAttributes smaller = attributes;
    smaller.pointSize =
        std::min(std::floor(size * std::max(room, 0.0) / width / kStep) * kStep + kStep, size - kStep);
    for (int step = 0; step < 8 && smaller.pointSize > kStep; ++step) {
        if (ReportTextWidth(smaller, text) <= room)
            return smaller.pointSize;
        smaller.pointSize -= kStep;
    }
    return std::max(smaller.pointSize, kStep);
}

}  // namespace tarvi
