/*
 * Defines the nomenclator grid's columns and converts between a NomenclatorRow and grid cells by
 * field name. NomenclatorGridColumns fixes the column order. NomenclatorGridValues fills one cell
 * per given column by matching its field. NomenclatorRowFromGrid reads each member by field name,
 * so it does not depend on the column order. yearValue ties a yearly field name to its member of
 * the row in both directions.
 */
#include "nomenclator/ui/NomenclatorGrid.h"

namespace tarvi::nomenclator {

namespace {

using shell::GridColumn;
using shell::GridValue;

// Widths are given in twips and turned into pixels with integer division: 1020 gives 68, 525 gives
// 35.
constexpr int kTwipsPerPixel = 15;

GridColumn column(const std::string& field, const QString& heading, GridColumn::Kind kind, const std::string& picture,
                  int widthTwips) {
    GridColumn c;
    c.field = field;
    c.heading = heading;
    c.kind = kind;
    c.picture = picture;
    c.width = widthTwips / kTwipsPerPixel;
    return c;
}

// The caption of a yearly column is its field name without "Opera".
QString yearHeading(const std::string& field) {
    return QString::fromStdString(field.substr(5));
}

// A yearly field name ("OperaMin2019") split into its value of the row.
const Money* yearValue(const NomenclatorRow& r, const std::string& field) {
    for (int y = NomenclatorRow::kFirstYear; y <= NomenclatorRow::kLastYear; ++y) {
        if (field == AlicColumn(y))
            return &r.year(y).alic;
        if (field == MinColumn(y))
            return &r.year(y).minimo;
        if (field == FijoColumn(y))
            return &r.year(y).fijo;
    }
    return nullptr;
}

// Reuses the const lookup. The pointer refers into r, which the caller passed non-const, so it is
// handed back writable.
Money* yearValue(NomenclatorRow& r, const std::string& field) {
    return const_cast<Money*>(yearValue(static_cast<const NomenclatorRow&>(r), field));
}

}  // namespace

// 2022 gives three decimals and 2023 four, the same split the printed report uses.
const char* NomenclatorRatePicture(int year) {
    return year >= 2023 ? "0.0000;-.0000" : "0.000;-.000";
}

// From 2019 the amounts take the wider picture.
const char* NomenclatorAmountPicture(int year) {
    return year >= 2019 ? "######0.00;-#####0.00" : "###0.00;-##0.00";
}

std::vector<GridColumn> NomenclatorGridColumns() {
    using K = GridColumn::Kind;
    // The eleven non-yearly columns, in the grid's order.
    std::vector<GridColumn> cols = {
        column("OperaNro", QStringLiteral("Código"), K::Integer, "###0;-##0", 1020),
        column("OperaConcepto", QStringLiteral("Concepto"), K::Text, "", 4320),
        column("OperaDescrip", QStringLiteral("Descripción"), K::Text, "", 10620),
        column("OperaNorma1", QStringLiteral("Norma1"), K::Text, "", 5370),
        column("OperaNorma2", QStringLiteral("Norma2"), K::Text, "", 6945),
        column("OperaCalculo", QStringLiteral("Cálculo"), K::Text, "", 21120),
        column("OperaBaseImp", QStringLiteral("Base Imp"), K::Money, "###0.00;-##0.00", 930),
        column("OperaTipo", QStringLiteral("Tipo"), K::Integer, "0", 525),
        column("OperaAlic", QStringLiteral("Alic"), K::Money, "0.0000;-.0000", 645),
        column("OperaMinimo", QStringLiteral("Mínimo"), K::Money, "###0.00;-##0.00", 855),
        column("OperaImpFijo", QStringLiteral("Imp Fijo"), K::Money, "###0.00;-##0.00", 855),
    };
    for (int y = NomenclatorRow::kFirstYear; y <= NomenclatorRow::kLastYear; ++y) {
        // The amount columns are 58 pixels up to 2019 and 78 pixels after it, while the wider
        // picture starts in 2019.
        const int amountWidth = y <= 2019 ? 870 : 1170;
        const GridColumn rate = column(AlicColumn(y), yearHeading(AlicColumn(y)), K::Money, NomenclatorRatePicture(y), 885);
        const GridColumn minimum =
            column(MinColumn(y), yearHeading(MinColumn(y)), K::Money, NomenclatorAmountPicture(y), amountWidth);
        const GridColumn fixed =
            column(FijoColumn(y), yearHeading(FijoColumn(y)), K::Money, NomenclatorAmountPicture(y), amountWidth);
        cols.push_back(rate);
        // Up to 2017 the order is rate, minimum, fixed; from 2018 it is rate, fixed, minimum.
        if (y <= 2017) {
            cols.push_back(minimum);
            cols.push_back(fixed);
        } else {
            cols.push_back(fixed);
            cols.push_back(minimum);
        }
    }
    // With years 2015 to 2024 this makes 11 + 30 + 1 = 42 columns.
    cols.push_back(column("OperaInmue", QStringLiteral("Inmueble"), K::Integer, "0", 915));
    return cols;
}

// Gives exactly one value per column, in the given order. A field none of the branches knows gives
// an empty monostate cell.
std::vector<GridValue> NomenclatorGridValues(const NomenclatorRow& r, const std::vector<GridColumn>& columns) {
    std::vector<GridValue> values;
    values.reserve(columns.size());
    for (const GridColumn& c : columns) {
        const std::string& f = c.field;
        if (f == "OperaNro")
            values.emplace_back(std::int64_t{r.nro});
        else if (f == "OperaConcepto")
            values.emplace_back(r.concepto);
        else if (f == "OperaDescrip")
            values.emplace_back(r.descrip);
        else if (f == "OperaNorma1")
            values.emplace_back(r.norma1);
        else if (f == "OperaNorma2")
            values.emplace_back(r.norma2);
        else if (f == "OperaCalculo")
            values.emplace_back(r.calculo);
        else if (f == "OperaBaseImp")
            values.emplace_back(r.baseImp);
        else if (f == "OperaTipo")
            values.emplace_back(std::int64_t{r.tipo});
        else if (f == "OperaAlic")
            values.emplace_back(r.alic);
        else if (f == "OperaMinimo")
            values.emplace_back(r.minimo);
        else if (f == "OperaImpFijo")
            values.emplace_back(r.impFijo);
        else if (f == "OperaInmue")
            values.emplace_back(std::int64_t{r.inmue});
        else if (const Money* m = yearValue(r, f))
            values.emplace_back(*m);
        else
            values.emplace_back(std::monostate{});
    }
    return values;
}

// A row outside the model gives a default row. A cell that does not hold text reads as empty text.
NomenclatorRow NomenclatorRowFromGrid(const shell::GridModel& model, int row) {
    NomenclatorRow r;
    if (row < 0 || row >= model.rowCount())
        return r;
    auto text = [&](const char* field) {
        const GridValue& v = model.value(row, model.columnOf(field));
        const auto* s = std::get_if<std::string>(&v);
        return s ? *s : std::string();
    };
    // The grid's 64-bit integer is narrowed to the row's int.
    r.nro = static_cast<int>(model.integer(row, "OperaNro"));
    r.concepto = text("OperaConcepto");
    r.descrip = text("OperaDescrip");
    r.norma1 = text("OperaNorma1");
    r.norma2 = text("OperaNorma2");
    r.calculo = text("OperaCalculo");
    r.baseImp = model.money(row, "OperaBaseImp");
    r.tipo = static_cast<int>(model.integer(row, "OperaTipo"));
    r.alic = model.money(row, "OperaAlic");
    r.minimo = model.money(row, "OperaMinimo");
    r.impFijo = model.money(row, "OperaImpFijo");
    // yearValue cannot return null here, since each name is built from the same year range it
    // searches.
    for (int y = NomenclatorRow::kFirstYear; y <= NomenclatorRow::kLastYear; ++y) {
        for (const std::string& field : {AlicColumn(y), MinColumn(y), FijoColumn(y)})
            *yearValue(r, field) = model.money(row, field);
    }
    r.inmue = static_cast<int>(model.integer(row, "OperaInmue"));
    return r;
}

}  // namespace tarvi::nomenclator
