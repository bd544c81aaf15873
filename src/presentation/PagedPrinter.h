// The page-break rule of the presentation reports: a block that does not fit below the page's
// length closes the page with its footer and starts the next with its heading; the first block
// always starts a page. Reports give their heading and footer and draw blocks through it.
#pragma once

#include "common/Format.h"
#include "common/Money.h"
#include "presentation/ReportPen.h"

#include <cstdint>
#include <string>

namespace tarvi::presentation {

class PagedPrinter {
public:
    PagedPrinter(ReportCanvas& canvas, char decimalSeparator, int pageLength, int headingHeight, int footerHeight)
        : c_(canvas), pen_(canvas), sep_(decimalSeparator), length_(pageLength), headingHeight_(headingHeight),
          footerHeight_(footerHeight), y_(pageLength + 3) {}
    virtual ~PagedPrinter() = default;
    PagedPrinter(const PagedPrinter&) = delete;
    PagedPrinter& operator=(const PagedPrinter&) = delete;

    template <class Draw>
    void block(int height, Draw draw) {
        room(height, 0, false);
        pen_.at(y_);
        draw(pen_);
        y_ += height;
    }

    // The closing call of the page-break rule: the last footer, no new page.
    void closeLastPage() {
        y_ = 0;
        room(0, length_ + 1, true);
    }

    std::string num(std::int64_t v, const char* picture) const { return FormatPicture(v, picture, sep_); }
    std::string money(Money v, const char* picture) const { return FormatPicture(v, picture, sep_); }

protected:
    // Drawn with the pen at the page's top, and at the footer's top.
    virtual void heading(ReportPen& pen) = 0;
    virtual void footer(ReportPen& pen) = 0;
    int page() const { return page_; }

private:
    void room(int height, int step, bool forbidNewPage) {
        y_ += step;
        if (!firstPage_ && y_ + height <= length_)
            return;
        firstPage_ = false;
        if (page_ > 0) {
            if (y_ < length_)
                y_ = length_ + 1;
            pen_.at(y_);
            footer(pen_);
            y_ += footerHeight_;
        }
        if (forbidNewPage)
            return;
        y_ = 0;
        c_.newPage();
        ++page_;
        pen_.reset();
        pen_.at(0);
        heading(pen_);
        y_ = headingHeight_;
    }

    ReportCanvas& c_;
    ReportPen pen_;
    char sep_;
    int length_;
    int headingHeight_;
    int footerHeight_;
    int y_;
    bool firstPage_ = true;
    int page_ = 0;
};

}  // namespace tarvi::presentation
