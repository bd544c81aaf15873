/*
 * Reads one statement, its agent's master and locality rows and the statement's saved deeds into a
 * FormData, then draws the F-0184 form block by block through a FormPrinter, a PagedPrinter that
 * adds the heading and footer to each page. RDDJJ hands the work to RunTableReport: FormTables
 * opens the five recordsets, BringFormFiguresUpToDate runs as the prepare step, and only after
 * that does PrintForm read. PrintForm reads everything and the system version before drawing
 * anything, and stops on the first fault. It then lays out the presentation, period, banner,
 * payment and closing blocks in that order. A fault it returns means the document is not handed
 * over.
 */
#include "presentation/SwornStatementForm.h"

#include "common/Format.h"
#include "db/Pinicio.h"
#include "db/ReadFault.h"
#include "db/NeverSavedDeed.h"
#include "db/Recordset.h"
#include "db/SlipAmount.h"
#include "db/StatementRecords.h"
#include "presentation/FormFigures.h"
#include "presentation/PagedPrinter.h"
#include "db/StatementDeeds.h"
#include "presentation/StatementDeeds.h"
#include "presentation/TableReport.h"

#include <array>
#include <chrono>

namespace tarvi::presentation {

namespace {

// Used both as the destination question's title and as the document's name.
constexpr const char* kTitle = "Presentación DDJJ";
constexpr ReportColor kGrey{224, 224, 224};
// Masks handed to FormPrinter::money for the closing totals; kWideAmount is used for each
// advance-payment line.
constexpr const char* kAmount = "######0.00;-#####0.00";
constexpr const char* kWideAmount = "###########0.00;-##########0.00";
constexpr const char* kNumber6 = "#####0;-####0";
constexpr const char* kNumber4 = "###0;-##0";
// The order fixes the index into FormData::protocols: 0 is A, 1 is B and 2 is E, matching the rows
// "Prot. A", "Prot. B" and "Prot. E" in PeriodBlock.
constexpr std::array<const char*, 3> kProtocols = {"A", "B", "E"};

// first and last are the numbers of the first and last matching deed met in deed-key order, not a
// minimum and maximum; all stay 0 when the protocol has no deed.
struct ProtocolCount {
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t deeds = 0;
    std::int64_t annulled = 0;
};

// Everything the form prints of the statement; all empty or 0 when it was not found.
struct FormData {
    bool found = false;
    db::DeclaraRecord statement;
    std::string name;
    std::int64_t cuit = 0;
    int registerNumber = 0;
    std::string titularMark;
    std::string kind;
    std::string sequenceText;
    std::string placeAndDate;
    std::array<ProtocolCount, 3> protocols{};
    std::vector<db::PercabeRecord> deeds;  // the statement's, in deed-key order (DeedFields only)
};

// What the form uses of a deed (its protocol counts and advance-payment lines): only those
// fields are read.
const db::FieldSubset& DeedFields() {
    // Built once, on first use. The same subset is given to the PERCABE recordset and to
    // ReadStatementDeeds, so a field the form starts to print must be added here or it stays at
    // its default.
    static const db::FieldSubset fields = db::PercabeMap().subset(
        {"MaeAgente", "PCabEsPro", "PCabEsNro", "PCabEsAno", "PCabEsBis", "PCabEsSec", "PCabAnula", "PCabBoleta",
         "PCabTotalSel", "PCabBolFPago", "PCabBolNLiq", "PCabBolALiq", "PCabBolImporte", "PCabFecGraba", "PCabFecha",
         "PCabPadNro", "PCabPadCuit", "PCabPadNom"});
    return fields;
}

struct FormTables {
    explicit FormTables(db::Database& database)
        : declara(database, "DECLARA", "IDECLARA"),
          maestro(database, "MAESTRO", "IMAESTRO"),
          localidad(database, "LOCALIDAD", "ILOCALIDAD"),
          percabe(database, "PERCABE", "IPERCABE1", DeedFields().names),
          sistema(database, "SISTEMA", "ISISTEMA") {}
    // Empty when every table read went through. It is checked once after reading and again after
    // drawing.
    std::string fault() const { return db::FirstReadFault({&declara, &maestro, &localidad, &percabe, &sistema}); }

    db::Recordset declara;
    db::Recordset maestro;
    db::Recordset localidad;
    db::Recordset percabe;
    db::Recordset sistema;
};

// Trailing blanks are ignored on both agents, so a padded stored agent still matches the key.
bool SameStatement(const db::DeclaraRecord& row, const StatementKey& key) {
    return TrimRight(row.maeAgente) == TrimRight(key.agent) && row.decAno == key.year && row.decMes == key.month &&
           row.decSec == key.sequence;
}

FormData ReadFormData(FormTables& t, const StatementKey& key, Date today) {
    FormData d;
    const std::vector<db::Value> statementKey = {db::Value{key.agent}, db::Value{std::int64_t{key.year}},
                                                 db::Value{std::int64_t{key.month}},
                                                 db::Value{std::int64_t{key.sequence}}};
    // ">=" lands on the first row at or after the key; a missing statement lands on a later one or
    // none, and SameStatement then rejects it, leaving d with found false and every figure 0.
    if (!t.declara.seek(">=", statementKey))
        return d;
    const db::DeclaraRecord row = db::DeclaraMap().read(t.declara);
    if (!SameStatement(row, key))
        return d;
    d.found = true;
    d.statement = row;

    std::int64_t locality = 0;
    // With no master row, the name stays empty, the CUIT and register are 0, and locality 0 is
    // looked up like any other code.
    if (t.maestro.seek("=", {db::Value{row.maeAgente}})) {
        d.name = t.maestro.text("MaeNombre");
        d.cuit = t.maestro.integer("MaeCuit");
        d.registerNumber = static_cast<int>(t.maestro.integer("MaeNroReg"));
        d.titularMark = t.maestro.text("MaeTit_ads");
        locality = t.maestro.integer("LocCod");
    }
    std::string place;
    if (t.localidad.seek("=", {db::Value{locality}}))
        place = t.localidad.text("LocDes");
    // An empty locality still yields ", " followed by today's date, for example ", 05/03/24".
    d.placeAndDate = Trim(place) + ", " + FormatDateText(today, "dd/mm/yy");
    // Sequence 0 gives "Original" with no number; sequence 2 gives "Rectificativa" and "2".
    d.kind = row.decSec == 0 ? "Original" : "Rectificativa";
    d.sequenceText = row.decSec == 0 ? std::string() : FormatFixed(std::int64_t{row.decSec}, 1, 0);

    // A deed never saved is none of the statement's: its totals leave it out, and so does the form.
    d.deeds = db::WithoutNeverSaved(db::ReadStatementDeeds(t.percabe, key, &DeedFields()));
    // Each protocol scans every deed. For example, deeds A 10, A 12 (annulled) and B 3 give A
    // first 10, last 12, deeds 2, annulled 1; B 3, 3, 1, 0; and E all 0.
    for (std::size_t p = 0; p < kProtocols.size(); ++p) {
        ProtocolCount& count = d.protocols[p];
        for (const db::PercabeRecord& deed : d.deeds) {
            if (TrimRight(deed.pCabEsPro) != kProtocols[p])
                continue;
            if (count.deeds == 0)
                count.first = deed.pCabEsNro;
            count.last = deed.pCabEsNro;
            ++count.deeds;
            if (IsAnnulled(deed))
                ++count.annulled;
        }
    }
    return d;
}

// PagedPrinter calls heading and footer for each page, with the space reserved by
// kFormHeadingHeight and kFormFooterHeight.
class FormPrinter : public PagedPrinter {
public:
    FormPrinter(ReportCanvas& canvas, char decimalSeparator, int pageLength)
        : PagedPrinter(canvas, decimalSeparator, pageLength, kFormHeadingHeight, kFormFooterHeight) {}

    // The version every page's footer carries.
    void setVersion(const std::string& versionText) { version_ = versionText; }

private:
    // Coordinates are in report units within the form's 724-unit width. The logo is a relative
    // path, resolved from the process's current folder.
    void heading(ReportPen& p) override {
        p.rect(279, 0, 543, 177);
        p.picture(".\\logof2.jpg", 1, 1, 277, 173);
        p.rect(0, 0, 279, 177);
        p.rect(543, 0, 724, 177);
        p.font(Calibri(10));
        p.text("Sello Fechador", 593, 158, 673, 172);
        p.font(Calibri(14, true));
        p.text("Impuestos de Sellos", 333, 104, 490, 126);
        p.text("Agentes de Percepción", 321, 79, 502, 101);
        p.font(Calibri(20, true));
        p.text("F-0184", 596, 8, 671, 40);
        p.font(ReportTextAttributes::font("Tahoma", 14, true));
        p.text("DECLARACION JURADA", 299, 33, 524, 55);
        p.font(ReportTextAttributes::font("taho", 14, true));
        p.text("ESCRIBANOS PÚBLICOS", 297, 133, 526, 154);
    }

    void footer(ReportPen& p) override {
        p.line(0, 0, 724, 0);
        p.font(Calibri(8));
        p.text(version_, 14, 3, 373, 15);
    }

    std::string version_;
};

// The agent shown is the key's, upper-cased, so it prints even when the statement was not found;
// the other fields are then empty or 0.
void PresentationBlock(FormPrinter& f, ReportPen& p, const FormData& d, const StatementKey& key) {
    p.filled(0, 0, 724, 27, kGrey);
    p.rect(0, 27, 724, 118);
    p.font(Calibri(12));
    p.text(d.kind, 364, 4, 467, 22);
    p.text(d.sequenceText, 471, 4, 484, 22);
    p.text(ToUpper(key.agent), 102, 36, 181, 54);
    p.right(f.num(d.cuit, "##-########-0;-#-########-0"), 596, 36, 699, 54);
    p.text(ToUpper(d.name), 155, 64, 474, 82);
    p.right(f.num(d.registerNumber, "##0;-#0"), 102, 92, 125, 110);
    p.text(ToUpper(d.titularMark), 672, 92, 699, 110);
    p.font(Calibri(12, true));
    p.text("Presentación :", 265, 4, 361, 22);
    p.text("Nº Agente", 14, 36, 84, 54);
    p.text("CUIT", 518, 36, 547, 54);
    p.text("Apellido y Nombre", 14, 64, 142, 82);
    p.text("Nº Registro", 14, 92, 91, 110);
    p.text("Titular/Adscripto", 518, 92, 634, 110);
}

// The period and sequence come from the key; the certificate figures come from the stored
// statement, and the deed figures from the protocol counts.
void PeriodBlock(FormPrinter& f, ReportPen& p, const FormData& d, const StatementKey& key) {
    const db::DeclaraRecord& s = d.statement;
    p.rect(0, 0, 724, 34);
    p.filled(0, 34, 724, 61, kGrey);
    p.rect(61, 92, 664, 129);
    p.rect(61, 67, 664, 92);
    p.filled(0, 135, 724, 162, kGrey);
    p.rect(61, 169, 664, 194);
    p.rect(61, 194, 664, 231);
    p.rect(0, 61, 724, 337);
    p.rect(61, 231, 664, 268);
    p.rect(62, 268, 665, 305);
    p.font(Calibri(12));
    p.right(f.num(key.month, "#0;-0"), 102, 8, 117, 26);
    p.text("/", 122, 8, 127, 26);
    p.right(f.num(key.year, kNumber4), 132, 8, 163, 26);
    p.text("-", 169, 8, 173, 26);
    p.right(f.num(key.sequence, "0"), 176, 8, 183, 26);
    p.text(FormatDateText(s.decFecVenc, "dd/mm/yyyy"), 624, 8, 699, 26);
    p.right(f.num(s.decNroConsP, kNumber6), 145, 101, 192, 119);
    p.right(f.num(s.decNroConsU, kNumber6), 274, 101, 321, 119);
    p.right(f.num(s.decConsEmitidas, kNumber4), 406, 101, 437, 119);
    const ProtocolCount& a = d.protocols[0];
    p.right(f.num(a.first, kNumber6), 145, 203, 192, 221);
    p.right(f.num(a.last, kNumber6), 274, 203, 321, 221);
    p.right(f.num(a.deeds, kNumber6), 406, 203, 453, 221);
    p.right(f.num(a.annulled, kNumber4), 528, 203, 559, 221);
    p.right(f.num(s.decConsAnuladas, kNumber4), 528, 101, 559, 119);
    const ProtocolCount& b = d.protocols[1];
    p.right(f.num(b.first, kNumber6), 145, 240, 192, 258);
    p.right(f.num(b.last, kNumber6), 274, 240, 321, 258);
    p.right(f.num(b.deeds, kNumber6), 406, 240, 453, 258);
    p.right(f.num(b.annulled, kNumber4), 528, 240, 559, 258);
    const ProtocolCount& e = d.protocols[2];
    p.right(f.num(e.first, kNumber6), 146, 277, 193, 295);
    p.right(f.num(e.last, kNumber6), 275, 277, 322, 295);
    p.right(f.num(e.deeds, kNumber6), 407, 277, 454, 295);
    p.right(f.num(e.annulled, kNumber4), 529, 277, 560, 295);
    p.font(Calibri(12, true));
    p.text("Periodo", 14, 8, 67, 26);
    p.text("Venc. Periodo", 518, 8, 611, 26);
    p.text("Primer Nº", 135, 70, 202, 88);
    p.text("Ultimo Nº", 264, 70, 330, 88);
    p.text("Emitidas", 393, 70, 449, 88);
    p.text("Primer Nº", 135, 172, 202, 190);
    p.text("Ultimo Nº", 264, 172, 330, 190);
    p.text("Emitidas", 393, 172, 449, 190);
    p.text("Anuladas/Desistidas", 476, 172, 611, 190);
    p.text("Anuladas", 512, 70, 574, 88);
    p.text("Prot. A", 78, 203, 125, 221);
    p.text("Prot. B", 78, 240, 124, 258);
    p.text("Prot. E", 79, 277, 124, 295);
    p.font(ReportTextAttributes::font("Tahoma", 12, true));
    p.text("Constancias de Percepción", 255, 38, 470, 56);
    p.font(ReportTextAttributes::font("taho", 12, true));
    p.text("Escrituras", 324, 139, 401, 157);
}

void BannerBlock(ReportPen& p) {
    p.filled(0, 0, 724, 27, kGrey);
    p.font(Calibri(12, true));
    p.text("* * *    S I N    M O V I M I E N T O    * * *", 226, 4, 498, 22);
}

void PaymentHeading(ReportPen& p) {
    p.filled(0, 0, 724, 27, kGrey);
    p.rect(0, 27, 724, 54);
    p.font(Calibri(12, true));
    p.text("Nro Escritura", 12, 31, 101, 49);
    p.text("Nro Boleta", 153, 31, 226, 49);
    p.text("Fecha Pago", 404, 31, 480, 49);
    p.text("Importe", 280, 31, 334, 49);
    p.text("Nro Liquidación", 530, 31, 638, 49);
    p.font(ReportTextAttributes::font("taho", 12, true));
    p.text("Detalle de Pagos Anticipados", 252, 4, 473, 22);
}

// One row per deed that carries a slip; the liquidation is printed as number "/" year.
void PaymentLine(FormPrinter& f, ReportPen& p, const db::PercabeRecord& deed) {
    p.rect(0, 0, 724, 27);
    p.font(Calibri(12));
    p.text(DeedText(deed), 12, 4, 131, 22);
    p.right(f.num(deed.pCabBoleta, kNumber6), 166, 4, 213, 22);
    // A paid slip shows what its payment paid, as the advance total counts it; an unpaid one what
    // it asks for.
    const Money amount = deed.pCabBolFPago.isEmpty() ? deed.pCabTotalSel : db::PaidAmount(deed);
    p.right(f.money(amount, kWideAmount), 268, 4, 387, 22);
    p.text(FormatDateText(deed.pCabBolFPago, "dd/mm/yyyy"), 405, 4, 480, 22);
    p.right(f.num(deed.pCabBolNLiq, kNumber6), 537, 4, 584, 22);
    p.right(f.num(deed.pCabBolALiq, kNumber4), 597, 4, 628, 22);
    p.font(Calibri(12, true));
    p.text("/", 588, 4, 594, 22);
}

// The three totals are the stored statement's, which the prepare step brought up to date before
// the tables were read.
void ClosingBlock(FormPrinter& f, ReportPen& p, const FormData& d) {
    const db::DeclaraRecord& s = d.statement;
    p.filled(0, 0, 724, 27, kGrey);
    p.rect(0, 27, 724, 64);
    p.rect(0, 64, 724, 101);
    p.filled(0, 101, 724, 138, kGrey);
    p.line(590, 27, 590, 138);
    p.line(467, 273, 696, 273);
    p.rect(0, 138, 724, 295);
    p.font(Calibri(10));
    p.text("Firma del Agente", 536, 274, 626, 288);
    p.font(Calibri(12));
    p.right(f.money(s.decMontoDepositar, kAmount), 620, 110, 699, 128);
    p.right(f.money(s.decPagosAdelan, kAmount), 620, 73, 699, 91);
    p.right(f.money(s.decTotalPercibido, kAmount), 620, 36, 699, 54);
    p.text("El que suscribe", 268, 153, 365, 171);
    p.text(ToUpper(d.name), 372, 153, 691, 171);
    p.text("en carácter de Agente, declara que los datos consignados en este formulario son correctos y "
           "completos y",
           14, 171, 695, 189);
    p.text(",", 692, 153, 695, 171);
    p.text("que se ha  confeccionado esta Declaración  Jurada sin omitir ni  falsear dato alguno que  deba "
           "contener y",
           14, 189, 696, 207);
    p.text("ser fiel expresión de la verdad.-", 14, 207, 216, 225);
    p.text("Lugar y Fecha", 14, 272, 102, 290);
    p.text(d.placeAndDate, 109, 272, 508, 290);
    p.font(Calibri(12, true));
    p.text("Total Percibido", 14, 36, 116, 54);
    p.text("Pagos Anticipados", 14, 73, 137, 91);
    p.text("MONTO A DEPOSITAR", 14, 110, 162, 128);
    p.font(ReportTextAttributes::font("Tahoma", 12, true));
    p.text("Percepciones", 309, 4, 415, 22);
}

// Draws the whole form; returns the read fault that ended it (then nothing is handed over).
std::string PrintForm(Context& ctx, ReportService& reports, FormTables& t, ReportCanvas& canvas,
                      const StatementKey& key) {
    // Taken once, so the place-and-date line matches the day the data was read.
    const Date today = ctx.today();
    const FormData d = ReadFormData(t, key, today);
    if (std::string fault = t.fault(); !fault.empty())
        return fault;

    // Read before the first page, whose footer is drawn before the closing block.
    const SystemVersion version = ReadSystemVersion(ctx.db);
    // A version that cannot be read ends the job like a table fault, before any page exists.
    if (!version.readError.empty())
        return version.readError;

    // Block heights come from the kForm constants, and each block is drawn at the printer's
    // current position.
    FormPrinter f(canvas, reports.decimalSeparator(), ReportPageLength(canvas.pageHeight(), 19));
    f.setVersion(version.description);
    // A rectification prints these blocks even when not found (with empty figures). An original
    // that was not found skips them and the banner, and prints only the closing block with zeros.
    if (key.sequence != 0 || d.found) {
        f.block(kFormPresentationHeight, [&](ReportPen& p) { PresentationBlock(f, p, d, key); });
        f.block(kFormPeriodHeight, [&](ReportPen& p) { PeriodBlock(f, p, d, key); });
    }
    // A rectification never carries the banner.
    if (key.sequence == 0 && d.found && d.statement.decMontoDepositar <= Money{})
        f.block(kFormBannerHeight, [](ReportPen& p) { BannerBlock(p); });
    // A missing statement has a zero advance total, so this section is skipped for it.
    if (d.statement.decPagosAdelan > Money{}) {
        f.block(kFormPaymentHeadingHeight, [](ReportPen& p) { PaymentHeading(p); });
        using Clock = std::chrono::steady_clock;
        // Events are pumped at most about every 10 ms, so a long list keeps the window responsive
        // without a pump for every line.
        auto lastPump = Clock::now();
        for (const db::PercabeRecord& deed : d.deeds) {
            // Deeds without a slip number have nothing to show here.
            if (deed.pCabBoleta <= 0)
                continue;
            f.block(kFormPaymentLineHeight, [&](ReportPen& p) { PaymentLine(f, p, deed); });
            if (Clock::now() - lastPump > std::chrono::milliseconds(10)) {
                ctx.pumpEvents();
                lastPump = Clock::now();
            }
        }
    }
    // Always drawn, whatever blocks came before it.
    f.block(kFormClosingHeight, [&](ReportPen& p) { ClosingBlock(f, p, d); });
    f.closeLastPage();
    // A non-empty fault here makes RunTableReport end neither the page nor the document, and show
    // the fault instead.
    return t.fault();
}

}  // namespace

// The PDF name joins "F-0184", the agent and the period text. The totals update runs only after
// the destination is chosen and the document started, and a false result from it prints nothing.
void RDDJJ(Context& ctx, ReportService& reports, const StatementKey& key) {
    RunTableReport<FormTables>(
        ctx, reports, kTitle, ReportFileName({"F-0184", key.agent, PeriodText(key.year, key.month, key.sequence)}),
        [&](FormTables& tables, ReportCanvas& canvas) { return PrintForm(ctx, reports, tables, canvas, key); },
        [&] { return BringFormFiguresUpToDate(ctx, key); });
}

}  // namespace tarvi::presentation
