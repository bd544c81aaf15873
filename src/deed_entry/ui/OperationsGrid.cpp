/*
 * Reads a deed's detail lines and shows them in a grid, along with their count, their total and
 * whether the subject notice is shown. ReadDeedLines walks the line index by the deed's key prefix
 * and keeps the lines of the deed's sequence, in line-number order. load takes the statement year,
 * month and sequence from the deed's header, adds one row per line and sums the lines. It keeps
 * the count, total and fault state in fields that showTotals puts into the boxes given to
 * showTotalsIn. readSelectedLine copies the active row into line_, and rewriteSelectedLine writes
 * line_ back into that row.
 */
#include "deed_entry/ui/OperationsGrid.h"

#include "common/Format.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "deeds/OperationTotals.h"
#include "shell/Boxes.h"

#include <QApplication>

#include <algorithm>

namespace tarvi::deed_entry {

namespace {

using Kind = shell::GridColumn::Kind;
const QColor kWhite(255, 255, 255);
const QColor kNavy(0, 0, 128);
// The only columns left visible. The others stay in the model, hidden, so that readSelectedLine
// can rebuild a whole record from a row.
constexpr int kShown[] = {OperationsGrid::kOperaNro, OperationsGrid::kOperaDesc, OperationsGrid::kImpSel,
                          OperationsGrid::kFecInst,  OperationsGrid::kBImp,      OperationsGrid::kAlic,
                          OperationsGrid::kImpCalc,  OperationsGrid::kPercibe,   OperationsGrid::kAnula};
// Widths are given in twips and Col divides them by 15. For example, 1200 gives 80 and the
// description's 9 × 1200 = 10800 gives 720.
constexpr int kAmountTwips = 1200;

// A width of 0, the default, stays 0 after the division, and a width under 15 twips also comes out
// as 0.
shell::GridColumn Col(const char* field, const char* heading, Kind kind, const char* picture = "", int twips = 0) {
    return shell::GridColumn(field, QString::fromUtf8(heading), kind, picture, twips / 15);
}

// The order here must match RowValues. rewriteSelectedLine writes the value at position c into
// column c, so a column added to only one of the two would shift every later value.
std::vector<shell::GridColumn> LineColumns() {
    const char* amount = "######0.00;-#####0.00";
    return {
        Col("MaeAgente", "Agente", Kind::Text).upperCase(),
        Col("DecAno", "Año DDJJ", Kind::Integer, "###0;-##0"),
        Col("DecMes", "Mes DDJJ", Kind::Integer, "#0;-0"),
        Col("DecSec", "Secuencia DDJJ", Kind::Integer, "0"),
        Col("PCabEsAno", "Año Escritura", Kind::Integer, "###0;-##0"),
        Col("PCabEsBis", "Bis", Kind::Integer, "##0;-#0"),
        Col("PCabEsNro", "Nro Escritura", Kind::Integer, "#####0;-####0"),
        Col("PCabEsPro", "Protocolo", Kind::Text),
        Col("PDetNro", "Nro", Kind::Integer, "#####0;-####0"),
        Col("PDetOperaNro", "Cód", Kind::Integer, "###0;-##0", 500),
        Col("PDetOperaDesc", "Descripción", Kind::Text, "", 9 * kAmountTwips),
        Col("PDetImpSel", "Imp Sellado", Kind::Money, amount, kAmountTwips),
        Col("PDetFecInst", "Fecha Inst", Kind::Date, "", kAmountTwips),
        Col("PDetBImp", "Base Imp", Kind::Money, "###########0.00;-##########0.00", kAmountTwips),
        Col("PDetAlic", "Alic", Kind::Money, "0.000;-.000", 600),
        Col("PDetImpCalc", "Imp Calc", Kind::Money, amount, kAmountTwips),
        Col("PDetFecRes", "Fecha Resol", Kind::Date),
        Col("PDetFecVen", "Fecha Venc", Kind::Date),
        Col("PDetCantAno", "Cant Año", Kind::Integer, "##0;-#0"),
        Col("PDetLiqAno", "Liq Año", Kind::Integer, "###0;-##0"),
        Col("PDetLiqNro", "Liq Nro", Kind::Integer, "#####0;-####0"),
        Col("PDetMasDe", "Mas De", Kind::Integer, "0"),
        Col("PDetNoPerc", "No Percibe", Kind::Integer, "0"),
        Col("PDetObs", "Obs", Kind::Text),
        Col("PDetPercibe", "Percibe", Kind::Text, "", 600),
        Col("PDetPerDes", "Per Desde", Kind::Integer, "###0;-##0"),
        Col("PDetAnula", "Anula", Kind::Integer, "0", 500),
        Col("PDetImpDeu", "Imp Deuda", Kind::Money, amount),
        Col("PDetPerHas", "Per Hasta", Kind::Integer, "###0;-##0"),
        Col("PDetPlanAno", "Plan Año", Kind::Integer, "###0;-##0"),
        Col("PDetPlanNro", "Plan Nro", Kind::Integer, "#####0;-####0"),
        Col("PDetPorExe", "Porc Exento", Kind::Money, "##0.00;-#0.00"),
        Col("PDetProvin", "Provincial", Kind::Text).upperCase(),
        Col("PDetResNro", "Resol Nro", Kind::Integer, "#####0;-####0"),
        Col("PDetResAno", "Resol Año", Kind::Integer, "###0;-##0"),
        Col("PDetValFis", "Valor Fiscal", Kind::Money, "#######0.00;-######0.00"),
        Col("PDetSujeto", "Sujeto", Kind::Integer)
            .withCodes({{1, QStringLiteral("Alcanzado")},
                        {2, QStringLiteral("Exento Comprador")},
                        {3, QStringLiteral("Exento Vendedor")},
                        {4, QStringLiteral("Exento Ambos")}}),
        Col("PDetTipExe", "Tipo Exe", Kind::Integer, "0"),
        Col("PDetTipo", "Tipo", Kind::Integer, "0"),
    };
}

// Text fields are trimmed on the right and integers are widened to 64 bits. The statement year,
// month and sequence come from the OperationLine, not from the stored detail.
std::vector<shell::GridValue> RowValues(const OperationLine& l) {
    using I = std::int64_t;
    const db::PerdetaRecord& d = l.detail;
    return {TrimRight(d.maeAgente), I{l.decAno}, I{l.decMes}, I{l.decSec}, I{d.pCabEsAno}, I{d.pCabEsBis},
            I{d.pCabEsNro}, TrimRight(d.pCabEsPro), I{d.pDetNro}, I{d.pDetOperaNro}, TrimRight(d.pDetOperaDesc),
            d.pDetImpSel, d.pDetFecInst, d.pDetBImp, d.pDetAlic, d.pDetImpCalc, d.pDetFecRes, d.pDetFecVen,
            I{d.pDetCantAno}, I{d.pDetLiqAno}, I{d.pDetLiqNro}, I{d.pDetMasDe}, I{d.pDetNoPerc},
            TrimRight(d.pDetObs), TrimRight(d.pDetPercibe), I{d.pDetPerDes}, I{d.pDetAnula}, d.pDetImpDeu,
            I{d.pDetPerHas}, I{d.pDetPlanAno}, I{d.pDetPlanNro}, d.pDetPorExe, TrimRight(d.pDetProvin),
            I{d.pDetResNro}, I{d.pDetResAno}, d.pDetValFis, I{d.pDetSujeto}, I{d.pDetTipExe}, I{d.pDetTipo}};
}

// Agent, protocol, number, year and bis, in index order. The sequence is not part of the prefix,
// so each scan compares PCabEsSec row by row.
std::vector<db::Value> DeedPrefix(const DeedKey& deed) {
    return {db::Value{deed.agent}, db::Value{deed.protocol}, db::Value{std::int64_t{deed.number}},
            db::Value{std::int64_t{deed.year}}, db::Value{std::int64_t{deed.bis}}};
}

}  // namespace

// Seeks the first row equal to the prefix and walks on while the prefix still matches, keeping
// only rows of the deed's sequence. When no line matches, the result is an empty list and true.
bool ReadDeedLines(db::Database& db, const DeedKey& deed, std::vector<db::PerdetaRecord>& lines) {
    lines.clear();
    db::Recordset rs(db, "PERDETA", "IPERDETA1");
    const auto prefix = DeedPrefix(deed);
    if (rs.seek("=", prefix))
        for (; !rs.eof() && rs.keyMatches(prefix); rs.moveNext())
            if (rs.integer("PCabEsSec") == deed.sequence)
                lines.push_back(db::PerdetaMap().read(rs));
    // On a read fault, the lines gathered so far are dropped, so a caller never gets a partial
    // deed.
    if (db::ReadFailedOn(rs)) {
        lines.clear();
        return false;
    }
    // The stable sort keeps index order among lines that share a PDetNro.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const db::PerdetaRecord& a, const db::PerdetaRecord& b) { return a.pDetNro < b.pDetNro; });
    return true;
}

OperationsGrid::OperationsGrid(const QString& objectName, QWidget* parent) : shell::Grid(objectName, parent) {
    setColumns(LineColumns());
    // A column is hidden unless its index appears in kShown.
    for (int c = 0; c < kColumns; ++c)
        setColumnHidden(c, std::find(std::begin(kShown), std::end(kShown), c) == std::end(kShown));
}

void OperationsGrid::showTotalsIn(shell::NumberBox* xcant, shell::NumberBox* xtotal, QWidget* titu1) {
    xcantBox_ = xcant;
    xtotalBox_ = xtotal;
    titu1_ = titu1;
    showTotals();
}

// A box left null is skipped, so this can run before showTotalsIn has bound any box.
void OperationsGrid::showTotals() {
    // Lines not read yet, or that could not be read, have no count or total to show.
    const bool blank = unread_ || !loaded_;
    if (xcantBox_)
        blank ? xcantBox_->showText({}) : xcantBox_->setIntValue(xcant_);
    if (xtotalBox_)
        blank ? xtotalBox_->showText({}) : xtotalBox_->setValue(xtotal_);
    if (titu1_)
        titu1_->setVisible(sujetoRequired_ == 1);
}

bool OperationsGrid::load(db::Database& db, const DeedKey& deed) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    deeds::OperationTotals totals;
    // Clears the count, total and notice before reading. From the second load on, zeros are shown
    // during the read instead of the previous deed's figures.
    xcant_ = 0;
    xtotal_ = Money{};
    sujetoRequired_ = 0;
    showTotals();
    // The statement of the lines, from the deed's header (0 without one).
    OperationLine base;
    bool read = true;
    {
        db::Recordset rs(db, "PERCABE", "IPERCABE");
        const auto prefix = DeedPrefix(deed);
        // Only the first header row of the deed's sequence is used; the break ends the scan there.
        if (rs.seek("=", prefix))
            for (; !rs.eof() && rs.keyMatches(prefix); rs.moveNext())
                if (rs.integer("PCabEsSec") == deed.sequence) {
                    base.decAno = static_cast<int>(rs.integer("DecAno"));
                    base.decMes = static_cast<int>(rs.integer("DecMes"));
                    base.decSec = static_cast<int>(rs.integer("DecSec"));
                    break;
                }
        read = !db::ReadFailedOn(rs);
    }
    std::vector<db::PerdetaRecord> lines;
    // When the header could not be read, the short-circuit skips the lines, so the grid is
    // reloaded empty.
    read = read && ReadDeedLines(db, deed, lines);
    auto& m = model();
    m.beginReload();
    // Each record is added to the totals before it is moved into its row.
    for (db::PerdetaRecord& d : lines) {
        totals.add(d);
        OperationLine line = base;
        line.detail = std::move(d);
        m.appendRow(RowValues(line));
        colourRow(m.rowCount() - 1);
    }
    m.endReload();
    // loaded_ becomes true even after a fault. unread_ then keeps showTotals blank, so zeros are
    // never shown for a deed that could not be read.
    loaded_ = true;
    unread_ = !read;
    xcant_ = totals.Xcant;
    xtotal_ = totals.Xtotal;
    sujetoRequired_ = totals.SujetoRequired;
    // Clears the line copied from an earlier selection, whose row may no longer exist.
    line_ = OperationLine{};
    showTotals();
    // Nothing between the two cursor calls returns early, so the wait cursor is always restored.
    QApplication::restoreOverrideCursor();
    return read;
}

// Only rows whose Percibe value is "N" are restyled, white on navy, and only in the shown columns.
void OperationsGrid::colourRow(int row) {
    if (model().text(row, "PDetPercibe") != "N")
        return;
    const int style = model().styleNumber("WHT0", "BLU", kWhite, kNavy);
    for (int c : kShown)
        model().setCellStyle(row, c, style);
}

bool OperationsGrid::readSelectedLine() {
    const int row = activeRow();
    const auto& m = model();
    // Without an active row or without rows, nothing is copied and line_ keeps its earlier
    // contents.
    if (row < 0 || m.rowCount() == 0)
        return false;
    // Integers are read as 64 bits and narrowed to int.
    auto I = [&](const char* f) { return static_cast<int>(m.integer(row, f)); };
    db::PerdetaRecord& d = line_.detail;
    d.maeAgente = m.text(row, "MaeAgente");
    line_.decAno = I("DecAno");
    line_.decMes = I("DecMes");
    line_.decSec = I("DecSec");
    d.pCabEsAno = I("PCabEsAno");
    d.pCabEsBis = I("PCabEsBis");
    d.pCabEsNro = I("PCabEsNro");
    d.pCabEsPro = m.text(row, "PCabEsPro");
    d.pDetNro = I("PDetNro");
    d.pDetOperaNro = I("PDetOperaNro");
    d.pDetOperaDesc = m.text(row, "PDetOperaDesc");
    d.pDetImpSel = m.money(row, "PDetImpSel");
    d.pDetFecInst = m.date(row, "PDetFecInst");
    d.pDetBImp = m.money(row, "PDetBImp");
    d.pDetAlic = m.money(row, "PDetAlic");
    d.pDetImpCalc = m.money(row, "PDetImpCalc");
    d.pDetFecRes = m.date(row, "PDetFecRes");
    d.pDetFecVen = m.date(row, "PDetFecVen");
    d.pDetCantAno = I("PDetCantAno");
    d.pDetLiqAno = I("PDetLiqAno");
    d.pDetLiqNro = I("PDetLiqNro");
    d.pDetMasDe = I("PDetMasDe");
    d.pDetNoPerc = I("PDetNoPerc");
    d.pDetObs = m.text(row, "PDetObs");
    d.pDetPercibe = m.text(row, "PDetPercibe");
    d.pDetPerDes = I("PDetPerDes");
    d.pDetAnula = I("PDetAnula");
    d.pDetImpDeu = m.money(row, "PDetImpDeu");
    d.pDetPerHas = I("PDetPerHas");
    d.pDetPlanAno = I("PDetPlanAno");
    d.pDetPlanNro = I("PDetPlanNro");
    d.pDetPorExe = m.money(row, "PDetPorExe");
    d.pDetProvin = m.text(row, "PDetProvin");
    d.pDetResNro = I("PDetResNro");
    d.pDetResAno = I("PDetResAno");
    d.pDetValFis = m.money(row, "PDetValFis");
    d.pDetSujeto = I("PDetSujeto");
    d.pDetTipExe = I("PDetTipExe");
    d.pDetTipo = I("PDetTipo");
    return true;
}

// Writes line_ over the active row through RowValues, then recolours the row and repaints the
// view. Without an active row, nothing changes.
void OperationsGrid::rewriteSelectedLine() {
    const int row = activeRow();
    if (row < 0)
        return;
    const auto values = RowValues(line_);
    for (int c = 0; c < kColumns; ++c)
        model().setValue(row, c, values[c]);
    colourRow(row);
    viewport()->update();
}

}  // namespace tarvi::deed_entry
