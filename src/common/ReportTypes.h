// The vocabulary of printed reports: boxes in report units (1/96 inch, y down from the
// top of the printable page), colours, text attributes and alignment, the page set-up.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace tarvi {

inline constexpr int kReportUnitsPerInch = 96;

struct ReportColor {
    int r = 0;
    int g = 0;
    int b = 0;
    auto operator<=>(const ReportColor&) const = default;
};

// Left, top, right and bottom edges, as every report gives them.
struct ReportBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    auto operator<=>(const ReportBox&) const = default;
};

// The alignment codes the reports hand over: 256 left, 257 centred, 258 right.
enum class ReportAlign : std::uint16_t { Left = 256, Center = 257, Right = 258 };

// What a text is drawn with until the next change. An empty name with everything else at
// zero is the reset state (the default font, black, transparent).
struct ReportTextAttributes {
    std::string fontName;
    double pointSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    ReportColor color;
    bool opaqueBackground = false;  // background mode: transparent unless set
    ReportColor background{255, 255, 255};
    auto operator<=>(const ReportTextAttributes&) const = default;

    static ReportTextAttributes font(const std::string& name, double size, bool boldFace = false,
                                     ReportColor textColor = {}) {
        ReportTextAttributes a;
        a.fontName = name;
        a.pointSize = size;
        a.bold = boldFace;
        a.color = textColor;
        return a;
    }
};

enum class ReportDestination { Screen, Printer, File };

// The document set-up every report asks for: A4 portrait, one copy. The printable page
// starts a small margin inside the paper's corner, as on a printer that cannot print to
// the edge, so a page looks the same on screen, on paper and in a file.
struct ReportPageSetup {
    std::string documentName;
    // The name its file is offered under ("Archivo"), without folder or extension: what tells
    // the document apart (ReportFileName). Empty: the document name.
    std::string fileName;
    bool portrait = true;
    int copies = 1;
    double paperWidthMm = 210.0;
    double paperHeightMm = 297.0;
    int marginUnits = 16;  // on every side

    // The printable page in report units (A4: 761 x 1090).
    int pageWidth() const;
    int pageHeight() const;
};

// Page length of the reports whose page-break rule counts in lines of height h from the
// vertical value v the set-up gives back: v - 3h when v < 70h, else 67h (the advance-payment
// form counts 60 and 57 lines instead of 70 and 67).
int ReportPageLength(int verticalValue, int lineHeight, bool advancePaymentForm = false);

}  // namespace tarvi
