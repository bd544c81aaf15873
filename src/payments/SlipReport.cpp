#include "payments/SlipReport.h"

#include "common/Format.h"
#include "common/ReportFileName.h"
#include "db/DeedRecords.h"
#include "db/ReadFault.h"
#include "db/SlipAmount.h"
#include "db/StatementRecords.h"
#include "deeds/DeedFooting.h"
#include "payments/ActFooting.h"
#include "payments/DeedRows.h"
#include "payments/ReportReads.h"

namespace tarvi::payments {

namespace {

constexpr const char* kTitle = "Pago Adelantado";
constexpr ReportColor kGrey{224, 224, 224};
constexpr auto kLeft = ReportAlign::Left;
constexpr auto kRight = ReportAlign::Right;

ReportTextAttributes Calibri(double size, bool bold = false) { return ReportTextAttributes::font("Calibri", size, bold); }

struct Slip {
    db::PercabeRecord deed;
    Money amount;  // the slip's amount: the deed's total, or what was paid
    AgentLines agent;
    Date dueDate;
};

// One text of the form: where it stands on the upper copy and how far down the lower copy has it.
struct SlipText {
    std::string text;
    ReportBox box;
    ReportAlign align = kLeft;
    int lowerShift = kSlipLowerCopyShift;
};

class SlipPrinter {
public:
    SlipPrinter(ReportCanvas& canvas, char separator) : c_(canvas), sep_(separator) {}

    void draw(const Slip& s) {
        for (int shift : {0, kSlipLowerCopyShift})
            figures(shift);
        const db::PercabeRecord& d = s.deed;
        group(Calibri(10), {
            {"/", {255, 317, 259, 331}},
            {number(s.agent.cuit, "##-########-0;-#-########-0"), {267, 267, 357, 281}, kRight},
            {ToUpper(s.agent.name), {78, 288, 357, 302}},
            {number(d.pCabEsBis, "##0;-#0"), {327, 317, 347, 331}, kRight},
            {number(d.pCabEsAno, "###0;-##0"), {263, 317, 290, 331}, kRight},
            {number(d.pCabEsNro, "#####0;-####0"), {210, 317, 251, 331}, kRight},
            {d.pCabEsPro, {89, 317, 100, 331}},
            {number(d.pCabBoleta, "#####0;-####0"), {89, 237, 130, 251}, kRight},
            {ToUpper(TrimRight(d.maeAgente)), {107, 267, 176, 281}},
            {number(d.decMes, "#0;-0"), {84, 350, 97, 364}, kRight},
            {"/", {101, 350, 105, 364}},
            {number(d.decAno, "###0;-##0"), {110, 350, 137, 364}, kRight},
            {number(d.decSec, "0"), {174, 350, 180, 364}, kRight},
            {FormatDateText(d.pCabFecha, "dd/mm/yyyy"), {292, 237, 357, 251}},
            {FormatDateText(s.dueDate, "dd/mm/yyyy"), {291, 350, 356, 364}},
            {amount(s.amount), {252, 379, 356, 393}, kRight},
            {"Sello Fechador", {231, 100, 311, 114}},
        });
        group(Calibri(10, true), {
            {"CUIT", {236, 267, 259, 281}},
            {"Nombre", {26, 288, 71, 302}},
            {"Protocolo", {26, 317, 78, 331}},
            {"Nº Escritura", {141, 317, 205, 331}},
            {"Bis", {305, 317, 319, 331}},
            {"BOLETA Nº", {26, 237, 84, 251}},
            {"AGENTE Nº", {26, 267, 86, 281}},
            {"Periodo", {28, 350, 70, 364}},
            {"Sec.", {149, 350, 169, 364}},
            {"Fecha", {229, 237, 259, 251}},
            {"Fecha Vencim.", {200, 350, 276, 364}},
            {"Importe Percibido", {28, 379, 126, 393}},
        });
        group(Calibri(12, true), {
            {"Agentes de Percepción de Impuesto de Sellos", {38, 173, 346, 191}, kLeft, kSlipLowerTitleShift},
            {"TOTAL A PAGAR POR ANTICIPADO", {28, 406, 256, 424}},
            // Its box ends inside the frame (363), not past it; a longer amount is drawn smaller
            // there rather than into the label before it.
            {amount(s.amount), {260, 406, 361, 424}, kRight},
        });
        group(Calibri(14, true), {{"ESCRIBANOS PÚBLICOS", {101, 193, 284, 215}, kLeft, kSlipLowerTitleShift}});
        group(Calibri(16, true), {{"PAGO ANTICIPADO", {110, 137, 274, 162}}});
        group(Calibri(20, true), {{"F-0186", {234, 4, 309, 36}, kLeft, kSlipLowerTitleShift}});
    }

private:
    void figures(int shift) {
        auto box = [&](int l, int t, int r, int b) { return ReportBox{l, t + shift, r, b + shift}; };
        c_.drawRect(box(21, 0, 363, 119));
        c_.drawLine(30, 120 + shift, 30, 172 + shift);
        c_.drawRect(box(21, 119, 363, 228), 1, {}, true, kGrey);
        c_.drawPicture(".\\Logo22.jpg", box(22, 1, 180, 118));
        c_.drawRect(box(21, 308, 363, 341));
        c_.drawRect(box(21, 228, 363, 261));
        c_.drawRect(box(21, 341, 363, 374));
        c_.drawRect(box(21, 374, 363, 399));
        c_.drawRect(box(21, 399, 363, 432), 1, {}, true, kGrey);
        c_.drawRect(box(21, 261, 363, 308));
        c_.drawLine(182, shift, 182, 119 + shift);
    }

    // Texts of one font: the upper copy, then the lower one.
    void group(const ReportTextAttributes& font, const std::vector<SlipText>& texts) {
        c_.setAttributes(font);
        for (bool lower : {false, true})
            for (const SlipText& t : texts) {
                const int shift = lower ? t.lowerShift : 0;
                c_.drawFittedText(t.text, {t.box.left, t.box.top + shift, t.box.right, t.box.bottom + shift},
                                  t.align);
            }
    }

    std::string number(std::int64_t v, const char* picture) const { return FormatPicture(v, picture, sep_); }
    std::string amount(Money v) const { return FormatPicture(v, "###########0.00;-##########0.00", sep_); }

    ReportCanvas& c_;
    char sep_;
};

}  // namespace

namespace {
// The deed as the file name tells it: A-123-2024-0, its statement's sequence after it when not 0.
std::string DeedFileText(const DeedKey& deed) {
    std::string text = deed.protocol + "-" + std::to_string(deed.number) + "-" + std::to_string(deed.year) + "-" +
                       std::to_string(deed.bis);
    return deed.sequence == 0 ? text : text + " Sec " + std::to_string(deed.sequence);
}
}  // namespace

SlipPrint RPAGOADELANTADO(Context& ctx, ReportService& reports, const DeedKey& deed) {
    SlipPrint out;
    db::Recordset headers(ctx.db, "PERCABE", "IPERCABE");
    // Stands on the deed while the check reads it and its lines again: nothing is committed
    // between the reads, and the slip prints the header the check read.
    (void)headers.seek("=", DeedKeyValues(deed));
    const deeds::DeedFooting footing = deeds::CheckDeedFooting(ctx.db, deed, kSlipDeed);
    ctx.db.releaseReadLocks();
    if (const std::string fault = db::FirstReadFault({&headers}); !fault.empty()) {
        db::ShowReadFault(ctx.db, ctx.dialogs, fault);
        return out;
    }
    if (!footing.ok()) {
        TellLack(ctx, footing.lack, "No se imprimió la Boleta.");
        return out;
    }
    Slip slip;
    slip.deed = footing.header;
    if (slip.deed.pCabBoleta == 0) {
        ctx.dialogs.message("La escritura no tiene Boleta de Pago generada. No se imprime.", BoxIcon::Information);
        return out;
    }
    // Once paid, the slip is what was paid: lines added since go to the deposit.
    out.paid = !slip.deed.pCabBolFPago.isEmpty();
    slip.amount = out.paid ? db::PaidAmount(slip.deed) : slip.deed.pCabTotalSel;

    ReportDestination destination = ReportDestination::Screen;
    if (!reports.chooseDestination(kTitle, destination))
        return out;
    db::Recordset statements(ctx.db, "DECLARA", "IDECLARA");
    db::Recordset maestro(ctx.db, "MAESTRO", "IMAESTRO");
    ReportPageSetup setup;
    setup.documentName = kTitle;
    setup.fileName = ReportFileName({"F-0186", deed.agent, "Boleta " + std::to_string(slip.deed.pCabBoleta),
                                     DeedFileText(deed)});
    std::unique_ptr<ReportCanvas> canvas = reports.startDocument(destination, setup);
    if (!canvas)
        return out;
    ReportBusyPointer hourglass(reports);

    slip.agent = ReadAgent(maestro, deed.agent);
    const db::PercabeRecord& d = slip.deed;
    if (statements.seek("=", {db::Value{deed.agent}, db::Value{std::int64_t{d.decAno}},
                              db::Value{std::int64_t{d.decMes}}, db::Value{std::int64_t{d.decSec}}}))
        slip.dueDate = db::DeclaraMap().read(statements).decFecVenc;
    // The slip is the first block: it starts the page at its top, whatever the page length.
    canvas->newPage();
    canvas->setAttributes({});
    SlipPrinter(*canvas, reports.decimalSeparator()).draw(slip);
    // Done reading: other workstations may write while the document is delivered or a box shows.
    ctx.db.releaseReadLocks();
    if (const std::string fault = db::FirstReadFault({&statements, &maestro}); !fault.empty()) {
        db::ShowReadFault(ctx.db, ctx.dialogs, fault);
        return out;
    }
    canvas->endPage();
    out.delivered = canvas->endDocument();
    out.slip = slip.deed.pCabBoleta;
    out.amount = slip.amount;
    return out;
}

}  // namespace tarvi::payments
