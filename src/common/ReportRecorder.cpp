/*
 * Records a report's drawing calls into a ReportDocument, one list of operations per page, with
 * each text naming its attributes by an index into a table that styleOf grows and styleIndex_
 * looks up. A drawing call opens a page when none is open (current), and endPage only closes the
 * page, so the next drawing starts another. endDocument marks the document ended, after which
 * every drawing call is ignored, and passes it to the delivery set by onEnd, onDeliver or
 * onHandOver. Fitted texts reuse one fitter per style, kept in fitters_ and indexed like the
 * table.
 */
#include "common/ReportRecorder.h"

#include "common/ReportFonts.h"


#include <algorithm>
#include <cmath>

namespace tarvi {

namespace {
// Floors, so a part unit is dropped: A4's 210 mm is 210 / 25.4 * 96 = 793.7, giving 793.
int mmToUnits(double mm) {
    return static_cast<int>(std::floor(mm / 25.4 * kReportUnitsPerInch));
}
}  // namespace

// In landscape the paper's height runs across. A4 portrait: 793 - 2 * 16 = 761.
int ReportPageSetup::pageWidth() const {
    double mm = portrait ? paperWidthMm : paperHeightMm;
    return mmToUnits(mm) - 2 * marginUnits;
}

// A4 portrait: 297 mm is 1122.5 units, floored to 1122, minus 32 gives 1090.
int ReportPageSetup::pageHeight() const {
    double mm = portrait ? paperHeightMm : paperWidthMm;
    return mmToUnits(mm) - 2 * marginUnits;
}

// With h = 10: v = 650 is below 700 and gives 620, while v = 800 gives 670; the advance-payment
// form's threshold is 600 and its cap 570.
int ReportPageLength(int verticalValue, int lineHeight, bool advancePaymentForm) {
    const int threshold = advancePaymentForm ? 60 : 70;
    const int lines = advancePaymentForm ? 57 : 67;
    if (verticalValue < threshold * lineHeight)
        return verticalValue - 3 * lineHeight;
    return lines * lineHeight;
}

std::vector<std::string> ReportPage::texts() const {
    std::vector<std::string> out;
    for (const auto& op : ops)
        if (op.kind == ReportOp::Kind::Text)
            out.push_back(op.text);
    return out;
}

const ReportOp* ReportPage::findText(const std::string& text) const {
    for (const auto& op : ops)
        if (op.kind == ReportOp::Kind::Text && op.text == text)
            return &op;
    return nullptr;
}

int ReportPage::count(ReportOp::Kind kind) const {
    return static_cast<int>(std::count_if(ops.begin(), ops.end(), [kind](const ReportOp& op) { return op.kind == kind; }));
}

// The reset state is entry 0 of a new document's table; indexing it here makes styleOf return 0
// for it instead of adding a second copy.
ReportRecorder::ReportRecorder(ReportPageSetup setup) {
    doc_.setup = std::move(setup);
    styleIndex_.emplace(doc_.textStyles.front(), 0);
}

// The fresh document is marked ended, so drawing after a hand-over is still ignored; the index and
// fitters are cleared because they named places in the table that went with the old document.
void ReportRecorder::startAfresh() {
    ReportDocument fresh;
    fresh.setup = doc_.setup;
    fresh.ended = true;
    doc_ = std::move(fresh);
    styleIndex_.clear();
    styleIndex_.emplace(doc_.textStyles.front(), 0);
    style_ = 0;
    fitters_.clear();
}

ReportRecorder::~ReportRecorder() = default;

// The next free index is offered; when the attributes are already indexed, their existing index is
// returned and the table is left alone, so equal attributes share one entry.
int ReportRecorder::styleOf(const ReportTextAttributes& attributes) {
    const auto [it, added] = styleIndex_.try_emplace(attributes, static_cast<int>(doc_.textStyles.size()));
    if (added)
        doc_.textStyles.push_back(attributes);
    return it->second;
}

ReportPage& ReportRecorder::current() {
    // Drawing before the first page starts one, as the engine does.
    if (!pageOpen_)
        newPage();
    return doc_.pages.back();
}

// Once the document is ended it has gone to its destination: anything drawn after that would
// reach no one (or a document already delivered), so it is not recorded.

void ReportRecorder::newPage() {
    if (doc_.ended)
        return;
    // Room for as many operations as the page before held, so a long report does not move
    // every page's operations again and again while it grows.
    const std::size_t expected = doc_.pages.empty() ? 0 : doc_.pages.back().ops.size();
    doc_.pages.emplace_back();
    doc_.pages.back().ops.reserve(expected);
    pageOpen_ = true;
}

void ReportRecorder::setAttributes(const ReportTextAttributes& attributes) {
    if (doc_.ended)
        return;
    // Only the index in force changes; texts already recorded keep the index they were drawn with.
    style_ = styleOf(attributes);
}

void ReportRecorder::drawText(const std::string& text, ReportBox box, ReportAlign align) {
    if (doc_.ended)
        return;
    ReportOp op;
    op.kind = ReportOp::Kind::Text;
    op.text = text;
    op.box = box;
    op.align = align;
    op.textStyle = style_;
    current().ops.push_back(std::move(op));
}

void ReportRecorder::drawFittedText(const std::string& text, ReportBox box, ReportAlign align, std::size_t elidable) {
    if (doc_.ended)
        return;
    // fitters_ grows to reach this style; its fitter is built once and reused by every later
    // fitted text in the same style.
    const auto style = static_cast<std::size_t>(style_);
    if (fitters_.size() <= style)
        fitters_.resize(style + 1);
    if (!fitters_[style])
        fitters_[style] = std::make_unique<ReportTextFitter>(doc_.textStyles[style]);
    const ReportTextFitter& fitter = *fitters_[style];
    const double room = box.right - box.left;
    const ReportFit fit = fitter.fit(text, room);
    // At the style's own size the text is recorded as an ordinary text, with the style in force
    // and no line drop.
    if (fit.pointSize == fitter.ownSize()) {
        drawText(text, box, align);
        return;
    }
    // Only this text: the attributes in force stay as they were set.
    ReportTextAttributes drawn = doc_.textStyles[style];
    drawn.pointSize = fit.pointSize;
    // Elided only when the text still does not fit at the fitted size and the caller allows it
    // (elidable above zero).
    drawText(!fit.fits && elidable > 0 ? ReportElidedText(drawn, text, elidable, room) : text, box, align);
    // drawText has just appended this text to the current page, so back() is it; it is then
    // pointed at the reduced-size attributes, added to the table when new.
    ReportOp& op = current().ops.back();
    op.textStyle = styleOf(drawn);
    op.lineDrop = static_cast<float>((fitter.lineHeight() - ReportLineHeight(drawn)) / 2);
}

void ReportRecorder::drawRect(ReportBox box, int penWidth, ReportColor lineColor, bool filled, ReportColor fillColor) {
    if (doc_.ended)
        return;
    ReportOp op;
    op.kind = ReportOp::Kind::Rect;
    op.box = box;
    op.penWidth = penWidth;
    op.lineColor = lineColor;
    op.filled = filled;
    op.fillColor = fillColor;
    current().ops.push_back(std::move(op));
}

void ReportRecorder::drawLine(int x1, int y1, int x2, int y2, int penWidth, ReportColor color) {
    if (doc_.ended)
        return;
    ReportOp op;
    op.kind = ReportOp::Kind::Line;
    // A line keeps its two end points in the box's four fields, in that order.
    op.box = {x1, y1, x2, y2};
    op.penWidth = penWidth;
    op.lineColor = color;
    current().ops.push_back(std::move(op));
}

void ReportRecorder::drawPicture(const std::string& fileName, ReportBox box) {
    if (doc_.ended)
        return;
    ReportOp op;
    op.kind = ReportOp::Kind::Picture;
    // A picture keeps its file name in the text field.
    op.text = fileName;
    op.box = box;
    current().ops.push_back(std::move(op));
}

// Adds no page: the next drawing call, or newPage, opens the following one.
void ReportRecorder::endPage() {
    pageOpen_ = false;
}

// A second call delivers nothing again and returns the first call's result; with no delivery set,
// the document counts as delivered.
bool ReportRecorder::endDocument() {
    if (doc_.ended)
        return delivered_;
    pageOpen_ = false;
    doc_.ended = true;
    delivered_ = deliver_ ? deliver_(doc_) : true;
    return delivered_;
}

}  // namespace tarvi
