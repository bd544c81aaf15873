// The recording back end: keeps every drawing operation, page by page, with the text
// attributes in force. Tests read back what was drawn where; the preview, the printer and the
// PDF file paint the recorded document (ReportPainter), so all destinations show the same.
#pragma once

#include "common/ReportCanvas.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvi {

class ReportTextFitter;

// One drawing operation. A text names its attributes by their place in the document's table
// (ReportDocument::attributesOf): a month's detail draws tens of thousands of texts in a handful
// of fonts, which each operation would otherwise carry a copy of.
struct ReportOp {
    enum class Kind : std::uint8_t { Text, Rect, Line, Picture };
    Kind kind = Kind::Text;
    bool filled = false;
    ReportAlign align = ReportAlign::Left;
    // For a text: how far below its box's top its line is drawn. A fitted text drawn smaller than
    // its own size comes down by half the height it gave up, so that its line's middle is where
    // the middle of its line at its own size would be, level with the labels beside it.
    float lineDrop = 0;
    int textStyle = 0;  // for texts: index into ReportDocument::textStyles
    int penWidth = 1;
    ReportBox box;  // for a line: x1, y1, x2, y2
    ReportColor lineColor;
    ReportColor fillColor;
    std::string text;  // the text, or the picture's file name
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
    // Every distinct set of attributes the texts are drawn with; the first is the reset state.
    std::vector<ReportTextAttributes> textStyles{ReportTextAttributes{}};
    bool ended = false;  // endDocument was reached

    // What a text operation of this document is drawn with.
    const ReportTextAttributes& attributesOf(const ReportOp& op) const {
        return textStyles.at(static_cast<std::size_t>(op.textStyle));
    }
};

class ReportRecorder : public ReportCanvas {
public:
    explicit ReportRecorder(ReportPageSetup setup = {});
    ~ReportRecorder() override;

    int pageWidth() const override { return doc_.setup.pageWidth(); }
    int pageHeight() const override { return doc_.setup.pageHeight(); }
    void newPage() override;
    void setAttributes(const ReportTextAttributes& attributes) override;
    void drawText(const std::string& text, ReportBox box, ReportAlign align) override;
    void drawFittedText(const std::string& text, ReportBox box, ReportAlign align,
                        std::size_t elidable = 0) override;
    void drawRect(ReportBox box, int penWidth = 1, ReportColor lineColor = {}, bool filled = false,
                  ReportColor fillColor = {}) override;
    void drawLine(int x1, int y1, int x2, int y2, int penWidth = 1, ReportColor color = {}) override;
    void drawPicture(const std::string& fileName, ReportBox box) override;
    void endPage() override;
    bool endDocument() override;

    // What was drawn; once a destination has kept it (onHandOver), an empty document.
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
        deliver_ = [this, deliver = std::move(deliver)](ReportDocument& doc) {
            const bool delivered = deliver(std::move(doc));
            startAfresh();
            return delivered;
        };
    }

private:
    ReportPage& current();
    // The index of these attributes in the document's table, added when new.
    int styleOf(const ReportTextAttributes& attributes);
    // An empty ended document with a table of the reset state alone, and nothing that named a
    // place in the table that went with the document handed over.
    void startAfresh();

    ReportDocument doc_;
    std::map<ReportTextAttributes, int> styleIndex_;
    int style_ = 0;  // the attributes in force
    // Per style, its letters' measures, made the first time a text of it is fitted.
    std::vector<std::unique_ptr<ReportTextFitter>> fitters_;
    bool pageOpen_ = false;
    bool delivered_ = false;
    std::function<bool(ReportDocument&)> deliver_;
};

}  // namespace tarvi
