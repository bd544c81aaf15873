/*
 * Draws the printed nomenclator. RNOMENCLA asks the destination, opens OPERA by IOPER1, starts a
 * canvas and hands each row with a code above 0 to NomenclatorPrinter. The printer keeps a running
 * y position. columnHeader and code each reserve their height through pageBreak, which closes the
 * open page with its footer and opens a new one with its header when the block would pass the
 * bottom limit. finish draws the last footer and ends the document. Window events are pumped about
 * every 10 ms during the walk.
 */
#include "nomenclator/NomenclatorReport.h"

#include "common/Format.h"
#include "common/ReportFileName.h"
#include "common/Utf8.h"
#include "db/Pinicio.h"
#include "db/Recordset.h"
#include "nomenclator/NomenclatorRow.h"

#include <chrono>

namespace tarvi::nomenclator {

namespace {

constexpr const char* kTitle = "Nomenclador";
constexpr int kRight = 729;  // the drawing area is 0..729 wide
constexpr ReportColor kTitleBlue{0, 0, 192};
constexpr ReportColor kSubtitleBlue{0, 0, 128};

constexpr const char* kRatePicture3 = "0.000;-.000";
constexpr const char* kRatePicture4 = "0.0000;-.0000";
constexpr const char* kAmountPicture = "###0.00;-##0.00";
constexpr const char* kWideAmountPicture = "######0.00;-#####0.00";

// Where a year's three values go in a code block (offsets from the block's top).
struct YearLine {
    int year, top, bottom;
    int rateLeft, rateRight;
    int minLeft, minRight;
    int fixLeft, fixRight;
    const char* ratePicture;
    const char* amountPicture;
};
constexpr YearLine kYearLines[] = {
    {2015, 23, 36, 340, 369, 441, 482, 560, 601, kRatePicture3, kAmountPicture},
    {2016, 42, 55, 340, 369, 441, 482, 560, 601, kRatePicture3, kAmountPicture},
    {2017, 62, 75, 340, 369, 441, 482, 560, 601, kRatePicture3, kAmountPicture},
    {2018, 81, 94, 341, 370, 442, 483, 561, 602, kRatePicture3, kAmountPicture},
    {2019, 99, 112, 341, 370, 442, 501, 561, 620, kRatePicture3, kWideAmountPicture},
    {2020, 117, 130, 341, 370, 442, 501, 561, 620, kRatePicture3, kWideAmountPicture},
    {2021, 135, 148, 342, 371, 443, 502, 562, 621, kRatePicture3, kWideAmountPicture},
    {2022, 150, 163, 342, 371, 443, 502, 562, 621, kRatePicture3, kWideAmountPicture},
    {2023, 165, 178, 343, 378, 444, 503, 563, 622, kRatePicture4, kWideAmountPicture},
};

// Rows of the year labels in the column header (top and bottom offsets).
struct LabelRow {
    int year, top, bottom;
};
// The label rows sit inside the 163-unit frame of the column header. The last one ends at 125,
// above the Norma1 row at 122 to 136.
constexpr LabelRow kLabelRows[] = {{2015, 17, 31},  {2016, 30, 44},  {2017, 42, 56},
                                   {2018, 54, 68},  {2019, 65, 79},  {2020, 77, 91},
                                   {2021, 89, 103}, {2022, 100, 114}, {2023, 111, 125}};

// Counts characters, not bytes, by decoding UTF-8 first, so an accented letter counts as one. A
// start at or past the end gives empty text. With a 150-character calculation, the block's two
// lines get characters 0 to 99 and 100 to 149; with 80 characters the second line is empty.
std::string slice(const std::string& text, std::size_t from, std::size_t count) {
    const std::u32string chars = DecodeUtf8(text);
    if (from >= chars.size())
        return {};
    return EncodeUtf8(chars.substr(from, count));
}

class NomenclatorPrinter {
public:
    // Starting y_ past the bottom, together with forceNewPage_ set, makes the first drawing call
    // open page 1.
    NomenclatorPrinter(ReportCanvas& canvas, char decimalSeparator, Date today)
        : c_(canvas), sep_(decimalSeparator), today_(today), bottom_(NomenclatorPageBottom(canvas.pageHeight())) {
        y_ = bottom_ + 1;
    }

    // Called once, before any code, so the 164-unit header lands only at the top of page 1: 61 +
    // 164 = 225.
    void columnHeader() {
        pageBreak(kNomenclatorColumnsHeight);
        drawColumnHeader(y_);
        y_ += kNomenclatorColumnsHeight;
    }

    // The footer is drawn only when a page is closed, by pageBreak or finish. Text set right after
    // columnHeader therefore still reaches the first page's footer.
    void setFooterText(std::string text) { footer_ = std::move(text); }

    // With a 1100-high page the bottom is 1005. Page 1 takes blocks at y 225, 482 and 739, which
    // end at 996. The next would end at 1253, so it moves to page 2. There blocks start at 61, 318
    // and 575, and a fourth at 832 would end at 1089, so each later page also takes three blocks.
    void code(const NomenclatorRow& row) {
        pageBreak(kNomenclatorBlockHeight);
        drawCodeBlock(row, y_);
        y_ += kNomenclatorBlockHeight;
    }

    // Closes the last page below the bottom limit even when it is only partly filled.
    void finish() {
        if (pageOpen_)
            drawFooter(bottom_ + 1);
        c_.endPage();
        c_.endDocument();
    }

private:
    // A break happens when forced or when y_ + height would pass bottom_. The open page's footer
    // goes just below the bottom limit. page_ is counted before the header, so the first page
    // prints 1.
    void pageBreak(int height) {
        if (!forceNewPage_ && y_ + height <= bottom_)
            return;
        forceNewPage_ = false;
        if (pageOpen_)
            drawFooter(y_ < bottom_ ? bottom_ + 1 : y_);
        c_.newPage();
        pageOpen_ = true;
        ++page_;
        drawPageHeader();
        y_ = kNomenclatorHeaderHeight;
    }

    void text(const std::string& t, ReportBox box, ReportAlign align = ReportAlign::Left) {
        c_.drawText(t, box, align);
    }
    // Uses the decimal separator the report service gave, unlike the form boxes.
    std::string money(Money v, const char* picture) const { return FormatPicture(v, picture, sep_); }

    // A fixed 60-unit framed band: logo, date, page number, title and subtitle.
    // kNomenclatorHeaderHeight (61) puts the content just below this frame.
    void drawPageHeader() {
        c_.setAttributes({});
        c_.drawPicture(".\\Logo11.jpg", {6, 5, 51, 56});
        c_.drawRect({0, 0, kRight, 60});
        c_.setAttributes(ReportTextAttributes::font("Calibri", 9));
        text(FormatDateText(today_, "dd/mm/yyyy"), {650, 6, 707, 19});
        text(FormatPicture(std::int64_t{page_}, "#####0;-####0", sep_), {678, 33, 713, 46}, ReportAlign::Right);
        c_.setAttributes(ReportTextAttributes::font("Calibri", 12));
        text("Fecha", {606, 6, 643, 24});
        text("Hoja", {606, 33, 635, 51});
        c_.setAttributes(ReportTextAttributes::font("Calibri", 14, true, kTitleBlue));
        text("Nomenclador de Operaciones", {247, 4, 481, 26});
        c_.setAttributes(ReportTextAttributes::font("taho", 14, true, kSubtitleBlue));
        text("ESCRIBANOS PÚBLICOS", {251, 32, 480, 53});
    }

    void drawFooter(int f) {
        c_.drawRect({0, f, kRight, f + kNomenclatorFooterHeight});
        c_.setAttributes(ReportTextAttributes::font("Calibri", 8));
        text(footer_, {8, f + 3, 367, f + 15});
    }

    // The frame is 163 high within a 164 step, leaving one unit before the first code block.
    void drawColumnHeader(int y) {
        c_.setAttributes(ReportTextAttributes::font("Calibri", 10, true));
        c_.drawRect({0, y, kRight, y + 163});
        text("Nº Oper", {4, y + 5, 49, y + 19});
        text("Concepto", {128, y + 5, 179, y + 19});
        text("Alic.", {344, y + 5, 365, y + 19});
        text("Importe Mínimo", {417, y + 5, 506, y + 19});
        text("Importe Fijo", {547, y + 5, 613, y + 19});
        text("Inmueble", {654, y + 5, 705, y + 19});
        for (const LabelRow& r : kLabelRows) {
            const std::string year = std::to_string(r.year);
            text("Alic." + year, {344, y + r.top, 393, y + r.bottom});
            text("Importe Mínimo" + year, {417, y + r.top, 534, y + r.bottom});
            text("Importe Fijo" + year, {547, y + r.top, 641, y + r.bottom});
        }
        text("Norma1", {4, y + 122, 48, y + 136});
        text("Norma2", {320, y + 122, 364, y + 136});
        text("Descripción", {4, y + 134, 65, y + 148});
        text("Cálculo", {4, y + 147, 41, y + 161});
    }

    // The frame is 256 high within a 257 step. The top line holds the base rate (four decimals),
    // minimum, fixed amount and the real-estate flag. The 200-character calculation,
    // kCalculoWidth, is split into two lines of 100 characters.
    void drawCodeBlock(const NomenclatorRow& r, int y) {
        constexpr auto right = ReportAlign::Right;
        c_.setAttributes(ReportTextAttributes::font("Calibri", 9));
        c_.drawRect({0, y, kRight, y + 256});
        text(FormatPicture(std::int64_t{r.nro}, "###0;-##0", sep_), {4, y + 5, 27, y + 18}, right);
        text(ToUpper(r.concepto), {34, y + 5, 273, y + 18});
        text(money(r.alic, kRatePicture4), {340, y + 5, 375, y + 18}, right);
        text(money(r.minimo, kAmountPicture), {441, y + 5, 482, y + 18}, right);
        text(money(r.impFijo, kAmountPicture), {560, y + 5, 601, y + 18}, right);
        text(FormatPicture(std::int64_t{r.inmue}, "0", sep_), {677, y + 5, 682, y + 18}, right);
        for (const YearLine& l : kYearLines) {
            const NomenclatorYear& v = r.year(l.year);
            text(money(v.alic, l.ratePicture), {l.rateLeft, y + l.top, l.rateRight, y + l.bottom}, right);
            text(money(v.minimo, l.amountPicture), {l.minLeft, y + l.top, l.minRight, y + l.bottom}, right);
            text(money(v.fijo, l.amountPicture), {l.fixLeft, y + l.top, l.fixRight, y + l.bottom}, right);
        }
        text(ToUpper(r.norma1), {4, y + 183, 303, y + 196});
        text(ToUpper(r.norma2), {320, y + 183, 709, y + 196});
        text(ToUpper(r.descrip), {4, y + 202, 603, y + 215});
        text(slice(r.calculo, 0, 100), {4, y + 220, 603, y + 233});
        text(slice(r.calculo, 100, 100), {4, y + 238, 603, y + 251});
    }

    ReportCanvas& c_;
    char sep_;
    Date today_;
    int bottom_;
    int y_ = 0;
    int page_ = 0;
    bool forceNewPage_ = true;
    bool pageOpen_ = false;
    std::string footer_;
};

}  // namespace

// A short page keeps a 45-unit margin; taller pages are capped. Height 1000 gives 955; height 1200
// gives 1005. The 18-unit footer then fits below the limit.
int NomenclatorPageBottom(int pageHeight) {
    return pageHeight < 1050 ? pageHeight - 45 : 1005;
}

// Opens OPERA before starting the document. When it does not open, the page header and column
// header are still printed and finished. No canvas from startDocument means nothing is drawn.
void RNOMENCLA(Context& ctx, ReportService& reports) {
    ReportDestination destination = ReportDestination::Screen;
    if (!reports.chooseDestination(kTitle, destination))
        return;

    db::Recordset opera(ctx.db, "OPERA", "IOPER1");
    ReportPageSetup setup;
    setup.documentName = kTitle;
    setup.fileName = ReportFileName({"Nomenclador de Operaciones", FormatDateText(ctx.today(), "yyyy-mm-dd")});
    std::unique_ptr<ReportCanvas> canvas = reports.startDocument(destination, setup);
    if (!canvas)
        return;
    // The hourglass only once the document is set up: the file name for "Archivo" is asked
    // with the normal pointer.
    ReportBusyPointer hourglass(reports);

    NomenclatorPrinter printer(*canvas, reports.decimalSeparator(), ctx.today());
    printer.columnHeader();
    printer.setFooterText(ReadSystemVersion(ctx.db).description);

    using Clock = std::chrono::steady_clock;
    auto lastPump = Clock::now();
    if (opera.isOpen()) {
        for (bool more = opera.moveFirst(); more; more = opera.moveNext()) {
            const NomenclatorRow row = ReadNomenclatorRow(opera);
            // Rows with code 0 or negative are read but not printed.
            if (row.nro > 0)
                printer.code(row);
            // Pumping at most every 10 ms keeps the window painting on a long table without paying
            // for a pump on every row.
            if (Clock::now() - lastPump > std::chrono::milliseconds(10)) {
                ctx.pumpEvents();
                lastPump = Clock::now();
            }
        }
    }
    // Runs even for an empty table, so the document always has one page with its headers and
    // footer.
    printer.finish();
}

}  // namespace tarvi::nomenclator
