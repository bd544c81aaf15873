// The one place where the font names the reports use are mapped to faces of the same metrics
// (Calibri to Carlito, Tahoma to Wine's Tahoma, Arial, Times New Roman and Courier New to the
// Liberation faces), loaded from their files so a page lays out the same on every machine.
#pragma once

#include "common/ReportTypes.h"

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <cstddef>
#include <optional>
#include <string>

class QPainter;
class QPaintDevice;

namespace tarvi {

// Registers the stand-in faces from the files the set-up installs; once per run, harmless to
// call again. Called at start, so the forms that name these fonts get the same faces.
void LoadReportFaces();

// The family drawn for a font name a report gives (any case), regular or bold; the name itself
// when it has no stand-in. The empty name is the reset state: the reports' usual face.
QString ReportFamily(const std::string& reportFontName, bool bold = false);

// The font for text attributes, for a painter scaled by `scale` device pixels per report unit.
// Unhinted, unkerned and without ligatures, so a text is as wide on every device and a PDF
// gives back every character it shows.
QFont ReportQFont(const ReportTextAttributes& attributes, double scale);

// A report text laid out on one line the way every back end draws it: with the face's own
// advances rather than ones rounded to the device's pixels, so it is as wide on the screen, in
// the PDF file and on paper. `device` turns the font's points into its pixels.
class ReportTextLine {
public:
    ReportTextLine(const std::string& text, const QFont& font, QPaintDevice* device);
    double width() const;
    // From the line's top to its bottom: the face's ascent and descent.
    double height() const;
    // Draws the line with its top left corner at `topLeft`, in the painter's pen.
    void draw(QPainter& painter, QPointF topLeft) const;

private:
    QTextLayout layout_;
};

// How wide `text` is drawn with these attributes, in report units.
double ReportTextWidth(const ReportTextAttributes& attributes, const std::string& text);

// How much wider than its box a text of a printed form may come out. The boxes were sized to
// widths rounded to whole dots by the hinting of the faces the forms were made with; the faces
// drawn here keep their exact widths and come out up to three and a half units (under a
// millimetre) wider, which the forms' margins take.
inline constexpr double kReportFitAllowance = 3.5;

// The smallest size a fitted text is drawn in: below it, figures on paper are no longer read
// for sure.
inline constexpr double kReportFitFloor = 5.0;

// The size a text is drawn in to show whole in its room, and whether it fits there: a text
// wider than its room even at the floor is drawn at the floor without fitting.
struct ReportFit {
    double pointSize = 0;
    bool fits = true;
};

// The point size at which `text` shows whole within `room` report units: the attributes' own
// (the usual size for 0) when it is at most kReportFitAllowance wider, so a form's texts keep
// the sizes they were laid out in; else the largest smaller one in quarter points at which it
// fits the room itself, down to kReportFitFloor at the least (or the own size when that is
// smaller still).
double FittingPointSize(const ReportTextAttributes& attributes, const std::string& text, double room);

// The height of a line drawn with these attributes, in report units.
double ReportLineHeight(const ReportTextAttributes& attributes);

// `text` with the end of its first `elidable` bytes left out and "…" in their place, the rest
// of it whole, as much of them kept as lets it fit `room` with these attributes; at the least
// "…" and the rest. Characters are left out whole, and blanks before the "…" with them.
std::string ReportElidedText(const ReportTextAttributes& attributes, const std::string& text, std::size_t elidable,
                             double room);

class ReportLetterMeasures;

// FittingPointSize for the many texts of one set of attributes: the face and size's letter
// measures are looked up once, not for every text.
class ReportTextFitter {
public:
    explicit ReportTextFitter(const ReportTextAttributes& attributes);
    ReportFit fit(const std::string& text, double room) const;
    double pointSize(const std::string& text, double room) const { return fit(text, room).pointSize; }
    // The attributes' own size (the usual one for 0) and the height of its line.
    double ownSize() const;
    double lineHeight() const;

private:
    std::optional<double> latinWidthBound(const std::string& text) const;
    ReportTextAttributes attributes_;
    ReportLetterMeasures* measures_;
};

}  // namespace tarvi
