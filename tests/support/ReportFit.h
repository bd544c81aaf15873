// Whether a recorded report's texts lie inside their boxes and frames, measured with the faces
// the report layer draws with.
#pragma once

#include "common/ReportFonts.h"
#include "common/ReportRecorder.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tarvi::test {

// What a text may pass its box by (the hinted widths the boxes were sized to).
inline double FitAllowance() {
    return kReportFitAllowance;
}

// The horizontal span a text covers when drawn in its box with its alignment, in report units.
struct TextSpan {
    double left = 0;
    double right = 0;
};

inline TextSpan DrawnSpan(const ReportDocument& doc, const ReportOp& text) {
    const double width = ReportTextWidth(doc.attributesOf(text), text.text);
    const ReportBox& b = text.box;
    switch (text.align) {
    case ReportAlign::Right:
        return {b.right - width, double(b.right)};
    case ReportAlign::Center:
        return {(b.left + b.right - width) / 2, (b.left + b.right + width) / 2};
    case ReportAlign::Left:
        break;
    }
    return {double(b.left), b.left + width};
}

inline std::string Describe(const ReportDocument& doc, std::size_t page, const ReportOp& text,
                            const std::string& why) {
    const ReportTextAttributes& a = doc.attributesOf(text);
    std::ostringstream out;
    out << "page " << page + 1 << " \"" << text.text << "\" (" << a.fontName << ' ' << a.pointSize
        << (a.bold ? " bold" : "") << ") in " << text.box.left << ','
        << text.box.top << ',' << text.box.right << ',' << text.box.bottom << ": " << why;
    return out.str();
}

// `count` capitals of the widest letters of the reports' faces, accented ones among them: a
// text field filled to its full length with the letters that need the most room.
inline std::string WideLetters(std::size_t count) {
    static const char* const letters[] = {"W", "M", "W", "Ñ", "W", "Ó", "M", "W", "Ã", "W", "M", "Ö"};
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += letters[i % std::size(letters)];
    return text;
}

// Every text drawn smaller than the reports' smallest size, described; empty when none.
inline std::vector<std::string> TextsBelowTheFloor(const ReportDocument& doc) {
    std::vector<std::string> small;
    for (std::size_t p = 0; p < doc.pages.size(); ++p)
        for (const ReportOp& op : doc.pages[p].ops) {
            const double size = doc.attributesOf(op).pointSize;
            if (op.kind == ReportOp::Kind::Text && !op.text.empty() && size > 0 && size < kReportFitFloor)
                small.push_back(Describe(doc, p, op, "below the floor"));
        }
    return small;
}

// Every text wider than its box, described; empty when all fit.
inline std::vector<std::string> TextsWiderThanTheirBoxes(const ReportDocument& doc) {
    std::vector<std::string> wide;
    for (std::size_t p = 0; p < doc.pages.size(); ++p)
        for (const ReportOp& op : doc.pages[p].ops) {
            if (op.kind != ReportOp::Kind::Text || op.text.empty())
                continue;
            const double width = ReportTextWidth(doc.attributesOf(op), op.text);
            const double room = op.box.right - op.box.left;
            if (width > room + FitAllowance())
                wide.push_back(Describe(doc, p, op, "width " + std::to_string(width) + " in " + std::to_string(room)));
        }
    return wide;
}

// Every text that runs into something else drawn on its line: a vertical rule (a rectangle's
// side or an upright line) through it or less than a unit from it, a picture, another text.
// Described; empty when none.
inline std::vector<std::string> TextsRunningIntoOthers(const ReportDocument& doc) {
    constexpr double kClearance = 1.0;
    std::vector<std::string> found;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        const std::vector<ReportOp>& ops = doc.pages[p].ops;
        struct Rule {
            int x, top, bottom;
        };
        std::vector<Rule> rules;
        for (const ReportOp& op : ops) {
            const ReportBox& b = op.box;
            if (op.kind == ReportOp::Kind::Rect) {
                rules.push_back({b.left, b.top, b.bottom});
                rules.push_back({b.right, b.top, b.bottom});
            } else if (op.kind == ReportOp::Kind::Line && b.left == b.right) {
                rules.push_back({b.left, std::min(b.top, b.bottom), std::max(b.top, b.bottom)});
            }
        }
        // Boxes of stacked lines may share a unit or two; a line is what shares most of a box.
        const auto sameLine = [](const ReportBox& a, const ReportBox& b) {
            const int shared = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            return 2 * shared > std::min(a.bottom - a.top, b.bottom - b.top);
        };
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const ReportOp& op = ops[i];
            if (op.kind != ReportOp::Kind::Text || op.text.empty())
                continue;
            const TextSpan span = DrawnSpan(doc, op);
            for (const Rule& r : rules)
                if (r.x > span.left - kClearance && r.x < span.right + kClearance && r.top < op.box.bottom &&
                    r.bottom > op.box.top) {
                    found.push_back(Describe(doc, p, op, "runs into the rule at x " + std::to_string(r.x)));
                    break;
                }
            for (std::size_t j = 0; j < ops.size(); ++j) {
                const ReportOp& other = ops[j];
                if (j == i || !sameLine(op.box, other.box))
                    continue;
                if (other.kind == ReportOp::Kind::Picture && span.left < other.box.right &&
                    other.box.left < span.right)
                    found.push_back(Describe(doc, p, op, "runs into the picture " + other.text));
                if (other.kind == ReportOp::Kind::Text && j > i && !other.text.empty()) {
                    // A letter's advance holds a little room on each side: advances that share
                    // less than a unit leave the letters apart.
                    const TextSpan o = DrawnSpan(doc, other);
                    if (span.left < o.right - 1 && o.left < span.right - 1)
                        found.push_back(Describe(doc, p, op, "runs into \"" + other.text + "\""));
                }
            }
        }
    }
    return found;
}

}  // namespace tarvi::test
