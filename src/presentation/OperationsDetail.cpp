/*
 * Draws the "Detalle de Operaciones" report of one statement: a summary from its DECLARA row and
 * the agent's MAESTRO name, the column headings, the operation lines of each deed in force, then
 * the annulled deeds under their own heading, and the count of operation lines. DetailTables opens
 * the recordsets, DetailPrinter adds each page's heading and footer, and DetailRun walks a deed's
 * PERDETA lines, asking FixedAmounts for the OPERA amount a grantor line needs. RDETALLE hands
 * PrintDetail to RunTableReport, and the read fault PrintDetail returns is checked only after the
 * whole report is drawn.
 */
#include "presentation/OperationsDetail.h"

#include "common/Format.h"
#include "db/Pinicio.h"
#include "db/ReadFault.h"
#include "db/NeverSavedDeed.h"
#include "db/Recordset.h"
#include "db/StatementRecords.h"
#include "presentation/PagedPrinter.h"
#include "db/StatementDeeds.h"
#include "presentation/StatementDeeds.h"
#include "presentation/TableReport.h"

#include <chrono>
#include <map>
#include <optional>
#include <utility>

namespace tarvi::presentation {

namespace {

// Both the report's title and the first part of its file name.
constexpr const char* kTitle = "Detalle de Operaciones";
// Right edge of every frame and rule: each block spans from 0 to here.
constexpr int kRight = 729;
constexpr const char* kAmount = "######0.00;-#####0.00";

// What the report uses of a deed and of an operation line: only those fields are read.
const db::FieldSubset& DeedFields() {
    // Built once on first use and shared: the same names open the PERCABE recordset and filter
    // ReadStatementDeeds, so a deed field the report starts to use must be added here or it is
    // never read.
    static const db::FieldSubset fields = db::PercabeMap().subset(
        {"MaeAgente", "PCabEsPro", "PCabEsNro", "PCabEsAno", "PCabEsBis", "PCabEsSec", "PCabFecha", "PCabAnula",
         "PCabAno", "PCabFecGraba", "PCabPadNro", "PCabPadCuit", "PCabPadNom"});
    return fields;
}
const db::FieldSubset& LineFields() {
    // The same subset opens PERDETA and drives readInto in DetailRun, so a line field left out
    // here stays unread.
    static const db::FieldSubset fields = db::PerdetaMap().subset(
        {"PDetOperaNro", "PDetOperaDesc", "PDetImpSel", "PDetBImp", "PDetAlic", "PDetPercibe", "PDetPorExe"});
    return fields;
}

struct DetailTables {
    // Each recordset is opened on a table and an index; OPERA, MAESTRO, DECLARA and SISTEMA open
    // with all their fields.
    explicit DetailTables(db::Database& database)
        : opera(database, "OPERA", "IOPERA"),
          percabe(database, "PERCABE", "IPERCABE1", DeedFields().names),
          perdeta(database, "PERDETA", "IPERDETA1", LineFields().names),
          maestro(database, "MAESTRO", "IMAESTRO"),
          declara(database, "DECLARA", "IDECLARA"),
          sistema(database, "SISTEMA", "ISISTEMA") {}
    // One fault text taken over all six recordsets, asked for only once drawing is done.
    std::string fault() const { return db::FirstReadFault({&opera, &percabe, &perdeta, &maestro, &declara, &sistema}); }

    db::Recordset opera;
    db::Recordset percabe;
    db::Recordset perdeta;
    db::Recordset maestro;
    db::Recordset declara;
    db::Recordset sistema;
};

// The fixed amounts of the grantor operations, looked up once per code and deed year.
class FixedAmounts {
public:
    // Holds the recordset by reference: it must outlive this object, as DetailTables does for the
    // whole run.
    explicit FixedAmounts(db::Recordset& opera) : opera_(opera) {}

    // Nothing when the code has no OPERA row.
    std::optional<Money> of(int code, int deedYear) {
        // Keyed by code and deed year, since the amount's field depends on the year: code 21 for
        // deeds of two years is looked up twice.
        const auto key = std::make_pair(code, deedYear);
        // A cached nothing is also a hit, so a code missing from OPERA is sought only once.
        if (auto it = cache_.find(key); it != cache_.end())
            return it->second;
        std::optional<Money> amount;
        // A ">=" seek lands on the next code when this one is absent: with 21 missing and 22
        // present it stops on 22, the check fails and the amount stays empty; a seek past the end
        // gives nothing too.
        if (opera_.seek(">=", {db::Value{std::int64_t{code}}}) && opera_.integer("OperaNro") == code)
            amount = opera_.money(FixedAmountField(deedYear));
        cache_.emplace(key, amount);
        return amount;
    }

private:
    db::Recordset& opera_;
    std::map<std::pair<int, int>, std::optional<Money>> cache_;
};

bool IsGrantorCode(int code) {
    // Codes 20, 21 and 22 only, both ends included; only lines with these codes get a grantor
    // count.
    return code >= 20 && code <= 22;
}

// Supplies the heading and footer hooks of PagedPrinter, with the date and version text fixed when
// it is built.
class DetailPrinter : public PagedPrinter {
public:
    DetailPrinter(ReportCanvas& canvas, char decimalSeparator, int pageLength, Date today, std::string version)
        : PagedPrinter(canvas, decimalSeparator, pageLength, kDetailHeadingHeight, kDetailFooterHeight),
          today_(today), version_(std::move(version)) {}

private:
    void heading(ReportPen& p) override {
        p.picture(".\\Logo11.jpg", 6, 5, 51, 56);
        p.rect(0, 0, kRight, 60);
        p.font(Calibri(12));
        p.text("Fecha", 606, 6, 643, 24);
        p.text("Hoja", 606, 33, 635, 51);
        // The date taken once in PrintDetail, so every page shows the same day even if printing
        // crosses midnight.
        p.text(FormatDateText(today_, "dd/mm/yyyy"), 650, 6, 725, 24);
        p.right(num(page(), "#####0;-####0"), 678, 33, 725, 51);
        p.font(Calibri(14, true, {0, 0, 192}));
        p.text("Detalle de Operaciones", 272, 4, 457, 26);
        p.font(ReportTextAttributes::font("taho", 14, true, {0, 0, 128}));
        p.text("ESCRIBANOS PÚBLICOS", 251, 32, 480, 53);
    }

    void footer(ReportPen& p) override {
        p.rect(0, 0, kRight, 18);
        p.font(Calibri(8));
        p.text(version_, 8, 3, 367, 15);
    }

    Date today_;
    std::string version_;
};

// With no matching DECLARA row the caller passes zero deeds, a zero amount and an empty name, and
// those are printed as they are.
void SummaryBlock(DetailPrinter& f, ReportPen& p, const StatementKey& key, const std::string& name, int deeds,
                  Money toDeposit) {
    p.rect(0, 0, kRight, 56);
    p.font(Calibri(12));
    p.text(ToUpper(key.agent), 96, 5, 175, 23);
    p.text(ToUpper(name), 406, 5, 725, 23);
    // The period is printed as month, slash, year, dash, sequence.
    p.right(f.num(key.month, "#0;-0"), 96, 28, 111, 46);
    p.text("/", 116, 28, 121, 46);
    p.right(f.num(key.year, "###0;-##0"), 126, 28, 157, 46);
    p.text("-", 163, 28, 167, 46);
    p.right(f.num(key.sequence, "0"), 170, 28, 177, 46);
    p.right(f.num(deeds, "#####0;-####0"), 406, 28, 453, 46);
    p.right(f.money(toDeposit, kAmount), 646, 28, 725, 46);
    p.font(Calibri(12, true));
    p.text("Nº Agente", 8, 5, 78, 23);
    p.text("Apellido y Nombre", 266, 5, 394, 23);
    p.text("Periodo", 8, 28, 61, 46);
    p.text("Cant. Escrituras", 266, 28, 370, 46);
    p.text("Monto a Depositar", 508, 28, 636, 46);
}

// The seven column headings, their texts between `top` and `top` + 14.
void ColumnTexts(ReportPen& p, int top) {
    p.font(Calibri(10, true));
    p.text("Nº Escritura", 8, top, 72, top + 14);
    p.text("Fecha", 116, top, 146, top + 14);
    p.text("Tipo de Operación", 165, top, 263, top + 14);
    p.text("Base Imp.", 568, top, 619, top + 14);
    p.text("Alic.", 635, top, 656, top + 14);
    p.text("Importe", 673, top, 717, top + 14);
    p.text("Percibe", 520, top, 560, top + 14);
}

void ColumnHeadings(ReportPen& p) {
    p.rect(0, 0, kRight, 27);
    ColumnTexts(p, 5);
}

// Two stacked frames: the title sits in the top one, and the column texts start at 32, five below
// the lower frame's top, the same offset ColumnHeadings uses.
void AnnulledHeading(ReportPen& p) {
    p.rect(0, 27, kRight, 54);
    p.rect(0, 0, kRight, 27);
    ColumnTexts(p, 32);
    p.font(Calibri(12, true));
    p.text("Escrituras Desistidas", 297, 4, 432, 22);
}

// The deed's texts, composed once for all its lines.
struct DeedTexts {
    std::string deed;
    std::string date;
};

DeedTexts TextsOf(const db::PercabeRecord& deed) {
    // Composed once per deed in printLines, not for each of its lines.
    return {DeedText(deed), FormatDateText(deed.pCabFecha, "dd/mm/yyyy")};
}

// The text of an operation: its description, which alone may be shortened to fit, and the
// grantor count after it.
struct OperationLineText {
    std::string text;
    // Byte length of the description alone, so p.description may shorten only those bytes and the
    // grantor count after them is always printed whole.
    std::size_t descriptionBytes = 0;
};

void OperationLine(DetailPrinter& f, ReportPen& p, const DeedTexts& deed, const db::PerdetaRecord& line,
                   const OperationLineText& operation) {
    // Function statics: the two fonts are built once and reused by every line.
    static const ReportTextAttributes small = Calibri(7);
    static const ReportTextAttributes normal = Calibri(8);
    p.rect(0, 0, kRight, 26);
    p.font(small);
    p.description(operation.text, operation.descriptionBytes, 165, 7, 464, 17);
    p.font(normal);
    p.text(deed.date, 104, 7, 159, 19);
    p.right(f.money(line.pDetImpSel, kAmount), 666, 7, 725, 19);
    p.right(f.money(line.pDetBImp, "###########0.00;-##########0.00"), 531, 7, 620, 19);
    // The rate's box reaches left to just past the base's end (from 631): a rate of seven whole
    // digits still fits at the smallest size, right-aligned where any other ends.
    p.right(f.money(line.pDetAlic, "0.000;-.000"), 621, 7, 660, 19);
    p.text(deed.deed, 8, 7, 97, 19);
    p.text(line.pDetPercibe, 496, 7, 505, 19);
}

// Used only for an annulled deed that has no operation lines, so it is still listed.
void DeedLine(ReportPen& p, const DeedTexts& deed) {
    p.rect(0, 0, kRight, 26);
    p.font(Calibri(8));
    p.text(deed.deed, 8, 7, 97, 19);
    p.text(deed.date, 104, 7, 159, 19);
}

// The count covers every operation line printed, in force and annulled alike.
void TotalsBlock(DetailPrinter& f, ReportPen& p, std::int64_t operations) {
    p.line(0, 0, kRight, 0);
    p.font(Calibri(12));
    p.right(f.num(operations, "###0;-##0"), 162, 1, 193, 19);
    p.font(Calibri(12, true));
    p.text("Cantidad Operaciones", 8, 1, 156, 19);
}

class DetailRun {
public:
    // fixed_ lives as long as the run, so its cache serves every deed of the report.
    DetailRun(Context& ctx, DetailTables& t, DetailPrinter& f) : ctx_(ctx), t_(t), f_(f), fixed_(t.opera) {}

    // Every operation line of the deed; false when it has none.
    bool printLines(const db::PercabeRecord& deed) {
        // The deed's six key fields, in the order the PERDETA index is sought with.
        const std::vector<db::Value> key = {db::Value{deed.maeAgente},           db::Value{deed.pCabEsPro},
                                            db::Value{std::int64_t{deed.pCabEsNro}}, db::Value{std::int64_t{deed.pCabEsAno}},
                                            db::Value{std::int64_t{deed.pCabEsBis}}, db::Value{std::int64_t{deed.pCabEsSec}}};
        const DeedTexts texts = TextsOf(deed);
        bool any = false;
        // The "=" seek finds the first line; keyMatches ends the loop because moveNext goes on
        // past the deed's last line into the next deed's.
        for (bool more = t_.perdeta.seek("=", key); more && t_.perdeta.keyMatches(key); more = t_.perdeta.moveNext()) {
            // Every field the report uses is read into it anew; its texts keep their room.
            db::PerdetaRecord& line = line_;
            db::PerdetaMap().readInto(t_.perdeta, line, LineFields());
            // Stays empty for a non-grantor code or a code with no OPERA row, and GrantorText is
            // given that empty value.
            std::optional<std::int64_t> grantors;
            if (IsGrantorCode(line.pDetOperaNro))
                if (const std::optional<Money> fixed = fixed_.of(line.pDetOperaNro, deed.pCabAno))
                    grantors = GrantorCount(line.pDetImpSel, *fixed, line.pDetPorExe);
            OperationLineText operation{OperationDescription(line.pDetOperaDesc), {}};
            operation.descriptionBytes = operation.text.size();
            operation.text += GrantorText(grantors);
            // Counted before the block is drawn, so TotalsBlock sees every line handed to the
            // printer.
            ++operations_;
            f_.block(kDetailLineHeight, [&](ReportPen& p) { OperationLine(f_, p, texts, line, operation); });
            any = true;
            pump();
        }
        return any;
    }

    std::int64_t operations() const { return operations_; }

private:
    // Lets the application handle its events during a long report: only on every sixteenth line,
    // and only when more than 10 ms have passed since the last pump, or since the run was built.
    void pump() {
        using Clock = std::chrono::steady_clock;
        // A line takes microseconds: the clock is looked at every few lines, not at each.
        if (++sincePump_ % 16 == 0 && Clock::now() - lastPump_ > std::chrono::milliseconds(10)) {
            ctx_.pumpEvents();
            lastPump_ = Clock::now();
        }
    }

    Context& ctx_;
    DetailTables& t_;
    DetailPrinter& f_;
    FixedAmounts fixed_;
    db::PerdetaRecord line_;
    std::int64_t operations_ = 0;
    unsigned sincePump_ = 0;
    std::chrono::steady_clock::time_point lastPump_ = std::chrono::steady_clock::now();
};

// Draws the whole report; returns the read fault that ended it (then nothing is handed over).
std::string PrintDetail(Context& ctx, ReportService& reports, DetailTables& t, ReportCanvas& canvas,
                        const StatementKey& key) {
    // Read once so the heading and the report agree on the day.
    const Date today = ctx.today();
    DetailPrinter f(canvas, reports.decimalSeparator(), ReportPageLength(canvas.pageHeight(), 19), today,
                    ReadSystemVersion(ctx.db).description);

    int deedCount = 0;
    Money toDeposit;
    std::string name;
    const std::vector<db::Value> statementKey = {db::Value{key.agent}, db::Value{std::int64_t{key.year}},
                                                 db::Value{std::int64_t{key.month}},
                                                 db::Value{std::int64_t{key.sequence}}};
    // A ">=" seek may land on the next statement, so all four key parts are compared, the agent
    // with trailing blanks trimmed; without a match the summary keeps zero, zero and an empty
    // name.
    if (t.declara.seek(">=", statementKey)) {
        const db::DeclaraRecord s = db::DeclaraMap().read(t.declara);
        if (TrimRight(s.maeAgente) == TrimRight(key.agent) && s.decAno == key.year && s.decMes == key.month &&
            s.decSec == key.sequence) {
            deedCount = s.decCantEsc;
            toDeposit = s.decMontoDepositar;
            if (t.maestro.seek("=", {db::Value{s.maeAgente}}))
                name = t.maestro.text("MaeNombre");
        }
    }

    // Summary and column headings are single blocks at the report's start; this code does not
    // repeat them on later pages.
    f.block(kDetailSummaryHeight, [&](ReportPen& p) { SummaryBlock(f, p, key, name, deedCount, toDeposit); });
    f.block(kDetailColumnsHeight, [](ReportPen& p) { ColumnHeadings(p); });

    // A deed never saved is none of the statement's: neither printed nor counted.
    const std::vector<db::PercabeRecord> deeds =
        db::WithoutNeverSaved(db::ReadStatementDeeds(t.percabe, key, &DeedFields()));
    // One run for both loops, so its operation count adds the lines of deeds in force to those of
    // annulled ones.
    DetailRun run(ctx, t, f);
    for (const db::PercabeRecord& deed : deeds)
        if (IsInForce(deed))
            run.printLines(deed);
    // The annulled heading is drawn just before the first annulled deed, and not at all when there
    // is none.
    bool annulledHeading = false;
    for (const db::PercabeRecord& deed : deeds) {
        if (!IsAnnulled(deed))
            continue;
        if (!annulledHeading) {
            f.block(kDetailAnnulledHeight, [](ReportPen& p) { AnnulledHeading(p); });
            annulledHeading = true;
        }
        if (!run.printLines(deed))
            f.block(kDetailLineHeight, [&](ReportPen& p) { DeedLine(p, TextsOf(deed)); });
    }
    f.block(kDetailTotalsHeight, [&](ReportPen& p) { TotalsBlock(f, p, run.operations()); });
    // The last page is closed before the fault is returned, whether or not there is one.
    f.closeLastPage();
    return t.fault();
}

}  // namespace

void RDETALLE(Context& ctx, ReportService& reports, const StatementKey& key) {
    // The file name joins the title, the agent and the period text of the statement.
    RunTableReport<DetailTables>(
        ctx, reports, kTitle, ReportFileName({kTitle, key.agent, PeriodText(key.year, key.month, key.sequence)}),
        [&](DetailTables& tables, ReportCanvas& canvas) { return PrintDetail(ctx, reports, tables, canvas, key); });
}

}  // namespace tarvi::presentation
