// Drawing of one block of a presentation report: positions relative to the block's top, the
// font set only when a row names another one, black outlines of pen width 1.
#pragma once

#include "common/ReportCanvas.h"

#include <cstddef>
#include <string>

namespace tarvi::presentation {

inline ReportTextAttributes Calibri(double size, bool bold = false, ReportColor color = {}) {
    return ReportTextAttributes::font("Calibri", size, bold, color);
}

class ReportPen {
public:
    explicit ReportPen(ReportCanvas& canvas) : c_(canvas) {}

    // Top of the block being drawn.
    void at(int top) { y_ = top; }
    // The attributes after a new page: empty name and zeros.
    void reset() {
        current_ = {};
        c_.setAttributes(current_);
    }
    void font(const ReportTextAttributes& attributes) {
        if (attributes == current_)
            return;
        current_ = attributes;
        c_.setAttributes(current_);
    }
    // Every text shows whole inside its box: a name or an amount wider than the box is drawn
    // smaller rather than across the rule or the label beside it.
    void text(const std::string& t, int left, int top, int right, int bottom, ReportAlign align = ReportAlign::Left) {
        c_.drawFittedText(t, {left, y_ + top, right, y_ + bottom}, align);
    }
    void right(const std::string& t, int left, int top, int right, int bottom) {
        text(t, left, top, right, bottom, ReportAlign::Right);
    }
    // A text that starts with a description, its first `elidable` bytes: only they may be
    // shortened, when the text does not fit its box even at the smallest size.
    void description(const std::string& t, std::size_t elidable, int left, int top, int right, int bottom) {
        c_.drawFittedText(t, {left, y_ + top, right, y_ + bottom}, ReportAlign::Left, elidable);
    }
    void rect(int left, int top, int right, int bottom) { c_.drawRect({left, y_ + top, right, y_ + bottom}); }
    void filled(int left, int top, int right, int bottom, ReportColor fill) {
        c_.drawRect({left, y_ + top, right, y_ + bottom}, 1, {}, true, fill);
    }
    void line(int x1, int y1, int x2, int y2) { c_.drawLine(x1, y_ + y1, x2, y_ + y2); }
    void picture(const std::string& file, int left, int top, int right, int bottom) {
        c_.drawPicture(file, {left, y_ + top, right, y_ + bottom});
    }

private:
    ReportCanvas& c_;
    int y_ = 0;
    ReportTextAttributes current_;
};

}  // namespace tarvi::presentation
