#include "common/ReportFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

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

// A device of 96 dots per inch: a dot is a report unit.
QPaintDevice* UnitDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(kReportUnitsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

double LineHeightOf(const ReportTextAttributes& attributes) {
    return ReportTextLine(" ", ReportQFont(attributes, 1.0), UnitDevice()).height();
}

}  // namespace

// The measures of the printable Latin-1 letters (which every stand-in face has) for these
// attributes' face and size, each measured once when first asked for.
class ReportLetterMeasures {
public:
    // A printable Latin-1 letter's advance in the face and size, and how far its shape reaches
    // past it when it ends a line; in report units.
    struct LetterMeasure {
        double advance = -1;  // not measured yet
        double overhang = 0;
    };

    static ReportLetterMeasures& of(const ReportTextAttributes& attributes) {
        using Key = std::tuple<std::string, double, bool, bool>;
        thread_local std::map<Key, ReportLetterMeasures> measures;
        const Key key{attributes.fontName, attributes.pointSize, attributes.bold, attributes.italic};
        auto found = measures.find(key);
        if (found == measures.end())
            found = measures.emplace(key, ReportLetterMeasures(attributes)).first;
        return found->second;
    }

    // Every text fitted asks for each of its letters: the lookup stays in line, the measuring
    // (once per letter) does not.
    const LetterMeasure& letter(char16_t c) {
        const LetterMeasure& m = letters_[c];
        return m.advance < 0 ? measure(c) : m;
    }

    double lineHeight() {
        if (lineHeight_ < 0)
            lineHeight_ = LineHeightOf(attributes_);
        return lineHeight_;
    }

private:
    [[gnu::noinline]] const LetterMeasure& measure(char16_t c) {
        LetterMeasure& m = letters_[c];
        // Followed by another letter, a letter's shape never adds to the line's width.
        const std::string text = QString(QChar(c)).toStdString();
        m.advance = ReportTextWidth(attributes_, text + "H") - ReportTextWidth(attributes_, "H");
        m.overhang = std::max(0.0, ReportTextWidth(attributes_, text) - m.advance);
        return m;
    }

    explicit ReportLetterMeasures(const ReportTextAttributes& attributes) : attributes_(attributes) {}
    ReportTextAttributes attributes_;
    std::array<LetterMeasure, 256> letters_;
    double lineHeight_ = -1;  // not measured yet
};

// At least as wide as `text` is drawn with these measures' attributes when every letter of it is
// a printable Latin-1 one, from the letters' own measures: drawn unkerned and unshaped, a line
// is its letters' advances and the last one's overhang. None for any other text.
std::optional<double> ReportTextFitter::latinWidthBound(const std::string& text) const {
    double advances = 0;
    double overhang = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        char16_t code = c;
        if (c >= 0x80) {
            // Two bytes: U+0080..U+00FF, of which U+00A0 onwards print.
            const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            if ((c != 0xC2 && c != 0xC3) || (next & 0xC0) != 0x80)
                return std::nullopt;
            code = static_cast<char16_t>(((c & 0x1F) << 6) | (next & 0x3F));
            ++i;
            if (code < 0xA0)
                return std::nullopt;
        } else if (c < 0x20 || c == 0x7F) {
            return std::nullopt;
        }
        const ReportLetterMeasures::LetterMeasure& m = measures_->letter(code);
        advances += m.advance;
        overhang = std::max(overhang, m.overhang);
    }
    return advances + overhang;
}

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

double ReportTextLine::height() const {
    return layout_.lineCount() > 0 ? layout_.lineAt(0).height() : 0.0;
}

void ReportTextLine::draw(QPainter& painter, QPointF topLeft) const {
    layout_.draw(&painter, topLeft);
}

double ReportTextWidth(const ReportTextAttributes& attributes, const std::string& text) {
    return ReportTextLine(text, ReportQFont(attributes, 1.0), UnitDevice()).width();
}

double ReportLineHeight(const ReportTextAttributes& attributes) {
    return ReportLetterMeasures::of(attributes).lineHeight();
}

std::string ReportElidedText(const ReportTextAttributes& attributes, const std::string& text, std::size_t elidable,
                             double room) {
    elidable = std::min(elidable, text.size());
    const std::string tail = text.substr(elidable);
    // Where each character of the part that may give way starts.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < elidable; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    const auto kept = [&](std::size_t characters) {
        std::string head = text.substr(0, characters < starts.size() ? starts[characters] : elidable);
        while (!head.empty() && head.back() == ' ')
            head.pop_back();
        return head + "\u2026" + tail;
    };
    // The most characters kept with which it fits; at least one is left out.
    std::size_t fits = 0;
    std::size_t over = starts.size();
    while (over - fits > 1) {
        const std::size_t middle = fits + (over - fits) / 2;
        if (ReportTextWidth(attributes, kept(middle)) <= room)
            fits = middle;
        else
            over = middle;
    }
    return kept(fits);
}

ReportTextFitter::ReportTextFitter(const ReportTextAttributes& attributes)
    : attributes_(attributes), measures_(&ReportLetterMeasures::of(attributes)) {}

double ReportTextFitter::ownSize() const {
    return attributes_.pointSize > 0 ? attributes_.pointSize : kDefaultPoints;
}

double ReportTextFitter::lineHeight() const {
    return measures_->lineHeight();
}

ReportFit ReportTextFitter::fit(const std::string& text, double room) const {
    const double size = ownSize();
    // Most texts are narrower than their boxes: when even the sum of their letters' measures
    // fits, laying the text out would only say so again.
    if (const auto bound = latinWidthBound(text); bound && *bound <= room + kReportFitAllowance)
        return {size, true};
    const double width = ReportTextWidth(attributes_, text);
    if (width <= room + kReportFitAllowance)
        return {size, true};
    // A face set smaller than the floor is not drawn larger for it.
    const double floor = std::min(size, kReportFitFloor);
    if (size <= floor)
        return {size, false};
    // Unhinted, the width grows nearly in step with the size (each letter's advance is rounded
    // a little): start a quarter point above where it would just fit the box and step down
    // while the measure still finds it wider.
    constexpr double kStep = 0.25;
    ReportTextAttributes smaller = attributes_;
    smaller.pointSize =
        std::max(std::min(std::floor(size * std::max(room, 0.0) / width / kStep) * kStep + kStep, size - kStep), floor);
    while (ReportTextWidth(smaller, text) > room) {
        if (smaller.pointSize <= floor)
            return {floor, false};
        smaller.pointSize = std::max(smaller.pointSize - kStep, floor);
    }
    return {smaller.pointSize, true};
}

double FittingPointSize(const ReportTextAttributes& attributes, const std::string& text, double room) {
    return ReportTextFitter(attributes).pointSize(text, room);
}

}  // namespace tarvi
