#include "common/ReportFonts.h"

#include <QString>
#include <QStringList>

namespace tarvi {

namespace {
// The reset state draws with the report's usual face.
constexpr const char* kDefaultFace = "Calibri";
constexpr double kDefaultPoints = 10.0;
}  // namespace

void InstallReportFontSubstitutes() {
    // "taho" is how the nomenclator's subtitle names Tahoma.
    const struct {
        const char* name;
        const char* substitute;
    } map[] = {{"Calibri", "Carlito"}, {"Tahoma", "DejaVu Sans"}, {"taho", "DejaVu Sans"}};
    for (const auto& m : map) {
        const QString name = QString::fromLatin1(m.name);
        if (!QFont::substitutes(name).contains(QString::fromLatin1(m.substitute)))
            QFont::insertSubstitution(name, QString::fromLatin1(m.substitute));
    }
}

QFont ReportQFont(const ReportTextAttributes& a, double scale) {
    InstallReportFontSubstitutes();
    QFont font(QString::fromStdString(a.fontName.empty() ? std::string(kDefaultFace) : a.fontName));
    const double points = a.pointSize > 0 ? a.pointSize : kDefaultPoints;
    // The painter is scaled to report units; the device turns points into its own pixels,
    // so the size is divided by the scale to come out at `points` on paper.
    font.setPointSizeF(points / (scale > 0 ? scale : 1.0));
    font.setBold(a.bold);
    font.setItalic(a.italic);
    font.setUnderline(a.underline);
    font.setStrikeOut(a.strikeOut);
    font.setKerning(false);
    return font;
}

}  // namespace tarvi
