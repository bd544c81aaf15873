// The recording back end: keeps every drawing operation, page by page, with the text
// attributes in force. Tests read back what was drawn where; the preview, the printer and the
// PDF file paint the recorded document (ReportPainter), so all destinations show the same.
#pragma once

#include "common/ReportCanvas.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvi {

struct ReportOp {
    enum class Kind { Text, Rect, Line, Picture };
    Kind kind = Kind::Text;
    std::string text;  // the text, or the picture's file name
    ReportBox box;     // for a line: x1, y1, x2, y2
    ReportAlign align = ReportAlign::Left;
    ReportTextAttributes attributes;  // for texts
    int penWidth = 1;
    ReportColor lineColor;
    bool filled = false;
    ReportColor fillColor;
};

struct ReportPage {
    std::vector<ReportOp> ops;

    // The texts of the page in drawing order; the first text op with exactly this text.
    std::vector<std::string> texts() const;
    const ReportOp* findText(const std::string& text) const;
    int count(ReportOp::Kind kind) const;
};

struct ReportDocument {
    ReportPageSetup setup;
    std::vector<ReportPage> pages;
    bool ended = false;  // endDocument was reached
};

class ReportRecorder : public ReportCanvas {
public:
    explicit ReportRecorder(ReportPageSetup setup = {});

    int pageWidth() const override { return doc_.setup.pageWidth(); }
    int pageHeight() const override { return doc_.setup.pageHeight(); }
    void newPage() override;
    void setAttributes(const ReportTextAttributes& attributes) override;
    void drawText(const std::string& text, ReportBox box, ReportAlign align) override;
    void drawFittedText(const std::string& text, ReportBox box, ReportAlign align) override;
    void drawRect(ReportBox box, int penWidth = 1, ReportColor lineColor = {}, bool filled = false,
                  ReportColor fillColor = {}) override;
    void drawLine(int x1, int y1, int x2, int y2, int penWidth = 1, ReportColor color = {}) override;
    void drawPicture(const std::string& fileName, ReportBox box) override;
    void endPage() override;
    bool endDocument() override;

    const ReportDocument& document() const { return doc_; }
    // Called once by endDocument with the finished document (the destination's delivery).
    void onEnd(std::function<void(const ReportDocument&)> deliver) {
        deliver_ = [deliver = std::move(deliver)](ReportDocument& doc) {
            deliver(doc);
            return true;
        };
    }
    // The same for a delivery that can fail: endDocument returns what it returns.
    void onDeliver(std::function<bool(const ReportDocument&)> deliver) {
        deliver_ = [deliver = std::move(deliver)](ReportDocument& doc) { return deliver(doc); };
    }
    // The same for a destination that keeps the document (the preview): it is moved to it, and
    // the recorder's own is empty afterwards.
    void onHandOver(std::function<bool(ReportDocument&&)> deliver) {
        deliver_ = [deliver = std::move(deliver)](ReportDocument& doc) { return deliver(std::move(doc)); };
    }

private:
    ReportPage& current();
    ReportDocument doc_;
    ReportTextAttributes attributes_;
    bool pageOpen_ = false;
    bool delivered_ = false;
    std::function<bool(ReportDocument&)> deliver_;
};

}  // namespace tarvi
