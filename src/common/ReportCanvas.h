// The one drawing interface every printed report uses. Back ends: the recording canvas
// (tests, and the source the preview, printer and PDF file are painted from).
#pragma once

#include "common/ReportTypes.h"

#include <cstddef>
#include <string>

namespace tarvi {

class ReportCanvas {
public:
    virtual ~ReportCanvas() = default;

    // The printable page in report units (x 0..width, y 0..height).
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;

    // Ends an open page and starts a new one.
    virtual void newPage() = 0;
    // Holds for every later text until changed.
    virtual void setAttributes(const ReportTextAttributes& attributes) = 0;
    // One line of text in the box, not clipped to it; vertically from the box's top.
    virtual void drawText(const std::string& text, ReportBox box, ReportAlign align) = 0;
    // The same for a text that must show whole inside its box (a name, an amount, a printed
    // label): one wider than the box by more than the faces' allowance (kReportFitAllowance) is
    // drawn in the largest smaller size of its face that fits the box, its line centred on the
    // line it makes at its own size, so it stands level with the labels beside it.
    // Never below kReportFitFloor, under which print is no longer read for sure. A text wider
    // than its box even at the floor is drawn there whole, running past its box's end: no figure,
    // date, key or name ever loses a character, and an overrun shows where a cut would not.
    // Only the first `elidable` bytes, which a report gives for a description, may give way:
    // their end is left out, "…" in its place, until the text ends inside its box, and whatever
    // follows them (a count) stays whole.
    // A canvas that measures nothing draws it as drawText does.
    virtual void drawFittedText(const std::string& text, ReportBox box, ReportAlign align,
                                std::size_t elidable = 0) {
        (void)elidable;
        drawText(text, box, align);
    }
    // A rectangle: outline of the given pen width and colour, filled when `filled`.
    virtual void drawRect(ReportBox box, int penWidth = 1, ReportColor lineColor = {}, bool filled = false,
                          ReportColor fillColor = {}) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2, int penWidth = 1, ReportColor color = {}) = 0;
    // A picture file by the name the report gives (".\Logo11.jpg"), scaled into the box.
    // A missing picture draws nothing.
    virtual void drawPicture(const std::string& fileName, ReportBox box) = 0;
    virtual void endPage() = 0;
    // Hands the finished document to its destination (shows the preview, prints, writes the file).
    // True when it got there: the preview opened, the printer took it, the file was written.
    virtual bool endDocument() = 0;
};

}  // namespace tarvi
