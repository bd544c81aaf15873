#include "payments/CertificateReport.h"

#include "common/Format.h"
#include "common/ReportFileName.h"
#include "common/Utf8.h"
#include "db/BusyRefusal.h"
#include "db/DeedRecords.h"
#include "db/ReadFault.h"
#include "deeds/DeedFooting.h"
#include "payments/ActFooting.h"
#include "payments/Certificates.h"
#include "payments/DeedRows.h"
#include "payments/PrintableDeed.h"
#include "payments/ReportReads.h"

namespace tarvi::payments {

namespace {

constexpr const char* kTitle = "Constancia";
constexpr int kLineHeight = 15;
constexpr ReportColor kGrey{224, 224, 224};
constexpr auto kLeft = ReportAlign::Left;
constexpr auto kRight = ReportAlign::Right;
constexpr auto kCentre = ReportAlign::Center;

ReportTextAttributes Calibri(double size, bool bold = false) { return ReportTextAttributes::font("Calibri", size, bold); }
ReportTextAttributes CalibriItalic(double size) {
    ReportTextAttributes a = Calibri(size);
    a.italic = true;
    return a;
}

// What one printed deed shows besides its lines.
struct Sheet {
    db::PercabeRecord deed;
    AgentLines agent;
    TaxpayerLines taxpayer;
    std::string annulment;    // "ANULADA" or empty
    std::string printStatus;  // "Original" or "ReImpresión"; empty before any deed
};

std::string CertificateNumberText(long number, int year) {
    const std::string seven = FormatFixed(std::int64_t{number} + 1000000, 7, 0);
    return seven.substr(seven.size() - 6) + "/" + FormatFixed(std::int64_t{year}, 4, 0);
}

// The address as printed: a taxpayer given none (no street, floor, flat nor office, door number
// 0) has an empty line; the door number's 0 alone is no address.
std::string PrintedAddress(const std::string& composed) { return Trim(composed) == "0" ? std::string() : composed; }

std::string Chars(const std::string& text, std::size_t from, std::size_t count) {
    const std::u32string chars = DecodeUtf8(text);
    return from >= chars.size() ? std::string() : EncodeUtf8(chars.substr(from, count));
}

class CertificatePrinter {
public:
    CertificatePrinter(ReportCanvas& canvas, char separator, std::string numberText)
        : c_(canvas), sep_(separator), numberText_(std::move(numberText)),
          length_(ReportPageLength(canvas.pageHeight(), kLineHeight)) {
        y_ = length_ + 3;
    }

    void setSheet(Sheet sheet) { sheet_ = std::move(sheet); }

    void line(const db::PerdetaRecord& l) {
        makeRoom(kCertificateLineHeight);
        drawLine(l);
        y_ += kCertificateLineHeight;
    }

    void closing() {
        heading_ = false;
        makeRoom(kCertificateClosingHeight);
        drawClosing();
        y_ += kCertificateClosingHeight;
    }

    bool finish() {
        c_.endPage();
        return c_.endDocument();
    }

private:
    void makeRoom(int n) {
        if (!first_ && y_ + n <= length_)
            return;
        first_ = false;
        c_.newPage();
        y_ = 0;
        c_.setAttributes({});
        if (heading_) {
            drawHeading();
            y_ = kCertificateHeadingHeight;
        }
    }

    // Both copies of an item; the agent copy 370 to the right unless its left and right are given.
    void text(const std::string& t, ReportBox b, ReportAlign align, int agentLeft = -1, int agentRight = -1) {
        c_.drawFittedText(t, {b.left, y_ + b.top, b.right, y_ + b.bottom}, align);
        c_.drawFittedText(t, agentBox(b, agentLeft, agentRight), align);
    }
    void rect(ReportBox b, bool filled = false) {
        for (ReportBox box : {ReportBox{b.left, y_ + b.top, b.right, y_ + b.bottom}, agentBox(b)})
            c_.drawRect(box, 1, {}, filled, filled ? kGrey : ReportColor{});
    }
    void rule(ReportBox b) {
        c_.drawLine(b.left, y_ + b.top, b.right, y_ + b.bottom);
        const ReportBox a = agentBox(b);
        c_.drawLine(a.left, a.top, a.right, a.bottom);
    }
    void picture(ReportBox b) {
        c_.drawPicture(".\\Logo11.jpg", {b.left, y_ + b.top, b.right, y_ + b.bottom});
        c_.drawPicture(".\\Logo11.jpg", agentBox(b));
    }
    ReportBox agentBox(ReportBox b, int left = -1, int right = -1) const {
        return {left < 0 ? b.left + kCertificateAgentCopyShift : left, y_ + b.top,
                right < 0 ? b.right + kCertificateAgentCopyShift : right, y_ + b.bottom};
    }
    std::string number(std::int64_t v, const char* picture) const { return FormatPicture(v, picture, sep_); }
    std::string money(Money v, const char* picture) const { return FormatPicture(v, picture, sep_); }
    static std::string date(Date d) { return FormatDateText(d, "dd/mm/yyyy"); }

    void drawHeading() {
        const db::PercabeRecord& d = sheet_.deed;
        rect({0, 54, 364, 105}, true);
        rect({0, 0, 364, 54});
        picture({2, 2, 47, 53});
        rect({0, 105, 364, 130});
        rect({0, 130, 364, 176});
        rect({0, 176, 364, 253});
        rule({298, 1, 298, 53});
        rect({0, 253, 364, 278});
        rect({0, 278, 364, 303});

        c_.setAttributes(Calibri(10));
        text("Nro Agente", {5, 137, 63, 151}, kLeft);
        text(numberText_, {98, 110, 174, 124}, kLeft);
        text(date(d.pCabFecha), {295, 110, 360, 124}, kLeft);
        text(ToUpper(TrimRight(d.maeAgente)), {70, 137, 139, 151}, kLeft);
        text(number(sheet_.agent.cuit, "##-########-0;-#-########-0"), {259, 137, 349, 151}, kRight);
        text("CUIT", {227, 137, 251, 151}, kLeft);
        text("Nombre", {5, 157, 47, 171}, kLeft);
        text(ToUpper(sheet_.agent.name), {70, 157, 349, 171}, kLeft);
        text("Nombre Contrib", {5, 181, 91, 195}, kLeft);
        text(sheet_.taxpayer.name, {95, 181, 360, 195}, kLeft);
        text("CUIT/Nº Doc", {5, 198, 70, 212}, kLeft);
        text(number(sheet_.taxpayer.cuit, "##########0;-#########0"), {97, 199, 173, 213}, kRight);
        text("Domicilio", {5, 218, 58, 232}, kLeft);
        text(PrintedAddress(sheet_.taxpayer.address), {64, 218, 357, 232}, kLeft);
        text(ToUpper(sheet_.taxpayer.locality), {64, 235, 273, 249}, kLeft);
        text(d.pCabEsPro, {64, 283, 75, 297}, kLeft);
        text(number(d.pCabEsNro, "#####0;-####0"), {171, 283, 212, 297}, kRight);
        text("/", {216, 283, 220, 297}, kLeft);
        text(number(d.pCabEsAno, "###0;-##0"), {224, 283, 251, 297}, kRight);
        text(number(d.pCabEsBis, "##0;-#0"), {306, 283, 326, 297}, kRight);
        text(number(d.decMes, "#0;-0"), {66, 258, 79, 272}, kRight);
        text("/", {83, 258, 87, 272}, kLeft);
        text(number(d.decAno, "###0;-##0"), {92, 258, 119, 272}, kRight);
        text(number(d.decSec, "0"), {156, 258, 162, 272}, kRight);

        c_.setAttributes(Calibri(10, true));
        text("CONSTANCIA Nº", {5, 110, 93, 124}, kLeft);
        text("FECHA", {255, 110, 289, 124}, kLeft);
        text("Protocolo", {4, 283, 56, 297}, kLeft);
        text("Nº Escritura", {102, 283, 166, 297}, kLeft);
        text("Bis", {284, 283, 298, 297}, kLeft);
        text("Periodo", {4, 258, 46, 272}, kLeft);
        text("Sec.", {131, 258, 151, 272}, kLeft);

        c_.setAttributes(Calibri(12, true));
        // The office's and the province's names are wider than the boxes they were given: the first
        // moved left, clear of the rule at 298; the second's box widened to it.
        text("DIRECCION PROVINCIAL DE TESALDA", {50, 6, 295, 24}, kLeft);
        text("Agentes de Percepción de Impuesto de Sellos", {29, 58, 337, 76}, kLeft);
        c_.setAttributes(Calibri(14, true));
        text("ESCRIBANOS PÚBLICOS", {92, 77, 275, 99}, kLeft);
        c_.setAttributes(Calibri(16, true));
        text("PROVINCIA DE QUENLAR", {72, 23, 294, 48}, kLeft);
        text("F-0185", {302, 11, 361, 36}, kLeft);
    }

    void drawLine(const db::PerdetaRecord& l) {
        rect({0, 0, 364, 70});
        c_.setAttributes(CalibriItalic(8));
        text(Chars(l.pDetOperaDesc, 0, 50), {66, 3, 365, 15}, kLeft);
        text(Chars(l.pDetOperaDesc, 50, 50), {66, 19, 365, 31}, kLeft);
        c_.setAttributes(Calibri(10));
        text("Operación", {4, 2, 61, 16}, kLeft);
        text(number(l.pDetOperaNro, "###0;-##0"), {19, 18, 46, 32}, kCentre);
        text("Fecha Inst.", {4, 34, 62, 48}, kLeft);
        text("Fecha Venc.", {164, 34, 226, 48}, kLeft);
        text(date(l.pDetFecInst), {81, 34, 146, 48}, kLeft, 447, 512);
        text(date(l.pDetFecVen), {236, 34, 301, 48}, kLeft, 602, 667);
        text(money(l.pDetImpSel, "######0.00;-#####0.00"), {290, 51, 359, 65}, kRight, 659, 728);
        text(money(l.pDetBImp, "###########0.00;-##########0.00"), {77, 51, 181, 65}, kRight);
        c_.setAttributes(Calibri(10, true));
        text("Monto Oper.", {4, 51, 73, 65}, kLeft);
        text("Percibido", {222, 51, 272, 65}, kLeft, 591, 641);
    }

    void drawClosing() {
        const db::PercabeRecord& d = sheet_.deed;
        picture({317, 47, 362, 94});
        rect({0, 0, 364, 25}, true);
        rect({0, 25, 364, 96});
        rule({10, 73, 209, 73});
        c_.setAttributes(Calibri(8));
        text("Firma y Sello del Agente de Percepción", {20, 77, 199, 89}, kLeft);
        c_.setAttributes(Calibri(10));
        text("Cantidad Oper.", {4, 5, 84, 19}, kLeft);
        text(number(d.pCabCantOper, "###0;-##0"), {90, 5, 117, 19}, kRight);
        c_.setAttributes(Calibri(10, true));
        c_.drawFittedText("Para el Contribuyente", {238, y_ + 28, 357, y_ + 42}, kLeft);
        c_.drawFittedText("Para el Agente", {648, y_ + 28, 727, y_ + 42}, kLeft);
        c_.setAttributes(Calibri(12, true));
        text("TOTAL PERCIBIDO", {122, 3, 240, 21}, kLeft);
        text(money(d.pCabTotalSel, "###########0.00;-##########0.00"), {243, 3, 362, 21}, kRight, 611, 730);
        text(sheet_.annulment, {57, 28, 161, 46}, kCentre);
        c_.setAttributes(ReportTextAttributes::font("Tahoma", 10, false, {64, 64, 64}));
        // Wide enough for "ReImpresión", not only "Original"; the logo starts at 317.
        text(sheet_.printStatus, {238, 74, 313, 89}, kLeft);
    }

    ReportCanvas& c_;
    char sep_;
    std::string numberText_;
    int length_;
    int y_ = 0;
    bool first_ = true;
    bool heading_ = true;
    Sheet sheet_;
};

// Stores the printed mark of every deed whose sheet says "Original", before the sheets are
// delivered: an original is delivered once, and the next print says "ReImpresión". False when a
// mark could not be stored (said why): then nothing is delivered and no mark of them is left.
bool StoreOriginalMarks(Context& ctx, const std::vector<DeedKey>& originals) {
    for (std::size_t i = 0; i < originals.size(); ++i) {
        const db::RecordOutcome marked = PACTUALCONSTANCIA(ctx, originals[i]);
        if (marked == db::RecordOutcome::Done)
            continue;
        for (std::size_t j = 0; j < i; ++j)
            (void)MarkCertificatePrinted(ctx, originals[j], 0);
        constexpr const char* kNotPrinted = "No se imprimió la Constancia: no se pudo registrar que fue impresa.";
        if (ctx.db.readFailed())
            db::TellReadFailure(ctx.db, ctx.dialogs, kNotPrinted);
        else if (marked == db::RecordOutcome::Locked)
            db::SayDataFileBusy(ctx.dialogs);
        else if (marked == db::RecordOutcome::NotFound)
            ctx.dialogs.message(statements::LackText(ctx.db, statements::Lack::DeedGone, "No se imprimió la Constancia."),
                                BoxIcon::Information);
        else
            ctx.dialogs.message(std::string(kNotPrinted) + " Intente nuevamente.", BoxIcon::Warning);
        return false;
    }
    return true;
}

}  // namespace

bool RCONSTANCIA(Context& ctx, ReportService& reports, const std::string& agent, long number, int year,
                 int& sequence) {
    ReportDestination destination = ReportDestination::Screen;
    if (!reports.chooseDestination(kTitle, destination))
        return false;

    db::Recordset localidad(ctx.db, "LOCALIDAD", "ILOCALIDAD");
    db::Recordset padron(ctx.db, "PADRON", "IPADRON");
    db::Recordset maestro(ctx.db, "MAESTRO", "IMAESTRO");
    db::Recordset headers(ctx.db, "PERCABE", "IPERCABE");
    // An operation block prints seven fields of its line, and only perceived lines are printed:
    // only those are read.
    static const db::FieldSubset lineFields =
        db::PerdetaMap().subset({"PDetOperaNro", "PDetOperaDesc", "PDetFecInst", "PDetFecVen", "PDetBImp",
                                 "PDetImpSel", "PDetPercibe"});
    db::Recordset lines(ctx.db, "PERDETA", "IPERDETA1", lineFields.names);
    db::Recordset certificates(ctx.db, "CONSTANCIA", "ICONSTANCIA");
    ReportPageSetup setup;
    setup.documentName = kTitle;
    setup.fileName = ReportFileName({"F-0185", agent, "Constancia", CertificateNumberText(number, year),
                                     sequence != 0 ? "Sec " + std::to_string(sequence) : ""});
    std::unique_ptr<ReportCanvas> canvas = reports.startDocument(destination, setup);
    if (!canvas)
        return false;
    ReportBusyPointer hourglass(reports);

    CertificatePrinter printer(*canvas, reports.decimalSeparator(), CertificateNumberText(number, year));
    // The header on `headers` is printed when it holds the certificate in the sequence asked,
    // and only as its save leaves it, with lines that perceive: a deed emptied, or being
    // changed, at another workstation would print a count and total of nothing, as "Original".
    bool found = false;
    statements::Lack lack = statements::Lack::None;
    std::vector<DeedKey> originals;  // the deeds whose sheet says "Original"
    auto printIfHeld = [&] {
        if (headers.integer("PCabAnoCons") != year || headers.integer("PCabNroCons") != number ||
            headers.integer("PCabEsSec") != sequence)
            return;
        found = true;
        const db::PercabeRecord seen = db::PercabeMap().read(headers);
        const DeedKey key{seen.maeAgente, seen.pCabEsPro, seen.pCabEsNro, seen.pCabEsAno, seen.pCabEsBis,
                          seen.pCabEsSec};
        // Read while `headers` stands on the deed: nothing is committed between the reads.
        const deeds::DeedFooting footing = deeds::CheckDeedFooting(ctx.db, key, kCertificateDeed);
        if (!footing.ok()) {
            lack = footing.lack;
            return;
        }
        const std::vector<db::PerdetaRecord> deedLines = ReadLinesOfDeed(lines, key, lineFields);
        if (db::ReadFailedOn(lines))
            return;
        Sheet sheet;
        sheet.deed = footing.header;
        sheet.agent = ReadAgent(maestro, agent);
        sheet.taxpayer = ReadTaxpayer(padron, localidad, sheet.deed.pCabPadNro);
        sheet.annulment = TrimRight(sheet.deed.pCabAnula) == "S" ? "ANULADA" : "";
        sheet.printStatus = sheet.deed.pCabImpreso == 1 ? "ReImpresión" : "Original";
        if (sheet.deed.pCabImpreso != 1)
            originals.push_back(key);
        sequence = sheet.deed.pCabEsSec;
        printer.setSheet(std::move(sheet));
        for (const db::PerdetaRecord& line : deedLines)
            if (TrimRight(line.pDetPercibe) == "S")
                printer.line(line);
    };
    // A walk goes on while nothing stopped the print.
    const auto going = [&] { return lack == statements::Lack::None && !db::ReadFailedOn(lines); };
    // The deeds holding the certificate are reached through its CONSTANCIA row: the deed it
    // names, in every sequence (a rectification's copy keeps its source's number), so the
    // agent's other deeds are never read. A header numbered without such a row is still
    // found: when that finds none, the agent's deeds are walked.
    if (certificates.seek("=", {db::Value{agent}, db::Value{std::int64_t{year}}, db::Value{std::int64_t{number}}})) {
        const db::ConstanciaRecord c = db::ConstanciaMap().read(certificates);
        const std::vector<db::Value> named =
            DeedKeyValues({c.maeAgente, c.pCabEsPro, c.pCabEsNro, c.pCabEsAno, c.pCabEsBis, c.pCabEsSec}, 5);
        for (bool more = headers.seek("=", named); more && going() && headers.keyMatches(named);
             more = headers.moveNext())
            printIfHeld();
    }
    const std::vector<db::Value> agentKey{db::Value{agent}};
    if (!found)
        for (bool more = headers.seek("=", agentKey); more && going() && headers.keyMatches(agentKey);
             more = headers.moveNext())
            printIfHeld();
    printer.closing();

    // Done reading: other workstations may write while the document is delivered or a box shows.
    ctx.db.releaseReadLocks();
    if (const std::string fault = db::FirstReadFault({&localidad, &padron, &maestro, &headers, &lines, &certificates});
        !fault.empty()) {
        db::ShowReadFault(ctx.db, ctx.dialogs, fault);
        return false;
    }
    // No deed holds the certificate any more: deleted at another workstation.
    if (!found && lack == statements::Lack::None)
        lack = statements::Lack::DeedGone;
    if (lack != statements::Lack::None) {
        TellLack(ctx, lack, "No se imprimió la Constancia.");
        return false;
    }
    if (!StoreOriginalMarks(ctx, originals))
        return false;
    if (printer.finish())
        return true;
    // Not delivered (the delivery said why): the original is still to be printed.
    for (const DeedKey& deed : originals)
        (void)MarkCertificatePrinted(ctx, deed, 0);
    return false;
}

}  // namespace tarvi::payments
