/*
 * Turns a statement's records into the pipe-separated lines of the submission file. Each line
 * function feeds one record's fields, in the file's order, through a LineWriter, which formats
 * numbers by a fixed-width rule, checks text for characters the file refuses, and notes every
 * refused field by its name. done() hands back either the whole text or an empty text with those
 * notes, so a caller never gets a half-valid line. FieldInWords turns the noted field names into
 * Spanish words.
 */
#include "presentation/SubmissionLines.h"
#include "common/WideInt.h"

#include "common/Format.h"
#include "common/FileText.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace tarvi::presentation {

namespace {

// Width of every amount and rate: an amount of 12345678.90 is 1234567890 cents, exactly ten
// digits, and one ten times larger is refused.
constexpr int kMoneyWidth = 10;

// N(w) of a count of ten-thousandths, rounded half up as the fixed rule rounds; nothing when its
// digits and sign do not fit the width (the rule would keep the leftmost ones).
std::optional<std::string> FixedText(Wide raw, int width) {
    // Rounding works on the magnitude, so halves go away from zero: raw 25000 (2.5) gives 3, raw
    // −25000 gives −3, raw 24999 gives 2.
    const Wide magnitude = raw < 0 ? -raw : raw;
    const Wide rounded = (magnitude + Money::kScale / 2) / Money::kScale;
    int chars = 1;
    for (Wide r = rounded; r >= 10; r /= 10)
        ++chars;
    // A minus sign adds one character, but not for a negative that rounds to 0, such as −0.4,
    // which is counted without a sign.
    if (raw < 0 && rounded != 0)
        ++chars;
    // For width 4, 9999 and −999 fit; 12345 and −1000 are refused rather than cut.
    if (chars > width)
        return std::nullopt;
    // At most eleven characters: the value fits in a money value.
    return FormatFixed(Money::fromRaw(static_cast<std::int64_t>(raw)), width, 0);
}

// Fields in their order, "|" between them; every refused field is noted and the text is dropped.
class LineWriter {
public:
    LineWriter() { out_.text.reserve(160); }

    // N(w): the shared fixed-width rule, refused rather than cut when the number is wider.
    LineWriter& n(std::int64_t value, int width, const char* field) {
        // Whole counts are scaled into ten-thousandths as a Wide so they go through the same
        // rounding and width check as money values; having no fraction, they come out unchanged.
        return fixed(static_cast<Wide>(value) * Money::kScale, width, field);
    }
    // A money value as a plain number keeps only its whole part, rounded half up: 7.5 gives 8.
    LineWriter& n(Money value, int width, const char* field) { return whole(value, 1, width, field); }
    // Amount: cents of the money value; Rate: thousandths of a per cent.
    LineWriter& amount(Money value, const char* field) { return whole(value, 100, kMoneyWidth, field); }
    // Amounts go in cents and rates in thousandths of a per cent: 12.34 becomes 1234, and a rate
    // of 1.5 becomes 1500.
    LineWriter& rate(Money value, const char* field) { return whole(value, 1000, kMoneyWidth, field); }
    // N(w) of value × factor (an amount whose arithmetic overflowed fits nowhere).
    LineWriter& whole(Money value, int factor, int width, const char* field) {
        // A value whose arithmetic overflowed is refused as too wide for the field, without
        // looking at its raw count.
        if (value.overflowed())
            return refuse(field, FieldFault::TooWide, 0, width);
        // The factor multiplies the raw count as a Wide, then FixedText rounds away the remaining
        // ten-thousandths.
        return fixed(static_cast<Wide>(value.raw()) * factor, width, field);
    }
    // N(w) by the fixed rule alone, a wider number cut to its leftmost digits: for a field whose
    // box takes more digits than the office's format holds, by design, not by mistake.
    LineWriter& cut(std::int64_t value, int width) { return put(FormatFixed(value, width, 0)); }
    LineWriter& fixed(Wide raw, int width, const char* field) {
        if (std::optional<std::string> t = FixedText(raw, width))
            return put(*t);
        // A refused number is noted together with the field's width.
        return refuse(field, FieldFault::TooWide, 0, width);
    }
    // Two characters: the second and third of N(3) of the month + 100 ("03").
    LineWriter& month(int value, const char* field) {
        // Adding 100 gives a three-digit number whose last two digits are the month with its zero:
        // 3 becomes "103" then "03", 11 becomes "111" then "11". A month that makes more than
        // three characters, such as 900, is refused with width 2.
        if (std::optional<std::string> t = FixedText((Wide{value} + 100) * Money::kScale, 3))
            return put(t->substr(1, 2));
        return refuse(field, FieldFault::TooWide, 0, 2);
    }
    // Dates are never refused; they always take the dd/mm/yy form.
    LineWriter& date(Date value) { return put(FormatDateText(value, "dd/mm/yy")); }
    LineWriter& text(const std::string& value, const char* field) {
        // The first character the file refuses is noted with the field, and the text is not
        // written.
        if (const std::optional<char32_t> bad = FirstCharacterTheFileRefuses(value))
            return refuse(field, FieldFault::BadCharacter, *bad);
        return put(value);
    }
    // Trimming happens before the check, so edge spaces are neither written nor judged.
    LineWriter& trimmed(const std::string& value, const char* field) { return text(Trim(value), field); }
    // No check at all: for fields built here, such as the fixed zeros of StatementLine.
    LineWriter& raw(const std::string& value) { return put(value); }

    LineText done() {
        // Any refusal empties the whole line while the notes stay, so a caller checks the notes,
        // not the text.
        if (!out_.ok())
            out_.text.clear();
        return std::move(out_);
    }

private:
    LineWriter& put(const std::string& field) {
        // A separator goes before every field but the first, so a line of n fields has n − 1 bars,
        // and an empty field still costs its bar.
        if (!first_)
            out_.text.push_back('|');
        first_ = false;
        out_.text += field;
        return *this;
    }
    LineWriter& refuse(const char* field, FieldFault fault, char32_t character = 0, int width = 0) {
        out_.refused.push_back({field, fault, character, width});
        // A refused field still takes its place with empty text, so the fields after it keep being
        // checked and noted in order.
        return put({});
    }

    LineText out_;
    bool first_ = true;
};

}  // namespace

// Looks a field name up in a fixed table of Spanish words, scanning in table order; a name missing
// from the table comes back as it is.
std::string FieldInWords(std::string_view field) {
    static const std::pair<std::string_view, std::string_view> kWords[] = {
        {"MaeAgente", "el número"},
        {"Importe a depositar", "el importe a depositar"},
        {"SistemaVs", "la versión del sistema"},
        {"DecAno", "el año"},
        {"DecMes", "el mes"},
        {"DecSec", "el número de rectificativa"},
        {"MaeNombre", "el nombre"},
        {"MaeCuit", "el CUIT"},
        {"MaeNroReg", "el número de registro"},
        {"MaeDia", "el grupo de vencimiento"},
        {"MaeRec", "el dígito de la inscripción en Ingresos Brutos"},
        {"MaeReg", "el número de la inscripción en Ingresos Brutos"},
        {"LocCod", "el código de localidad"},
        {"MaePuerta", "el número de puerta"},
        {"MaeTCuit", "el CUIT del titular o adscripto"},
        {"MaeTit_ads", "el carácter de titular o adscripto"},
        {"MaeLet", "las letras de la inscripción en Ingresos Brutos"},
        {"MaeCalle", "la calle"},
        {"MaeDpto", "el departamento"},
        {"MaeOfic", "la oficina"},
        {"MaePiso", "el piso"},
        {"MaeTipo", "el carácter del titular o adscripto"},
        {"MaeTAgente", "el número de agente del titular o adscripto"},
        {"MaeTNom", "el nombre del titular o adscripto"},
        {"MaeTel", "el teléfono"},
        {"MaeMail", "el correo electrónico"},
        {"DecPagosAdelan", "los pagos adelantados"},
        {"DecCantEsc", "la cantidad de escrituras"},
        {"DecCantEscAnu", "la cantidad de escrituras anuladas"},
        {"DecEscNroP", "el número de la primera escritura"},
        {"DecEscNroU", "el número de la última escritura"},
        {"DecConsEmitidas", "la cantidad de constancias emitidas"},
        {"DecNroConsP", "el número de la primera constancia"},
        {"DecNroConsU", "el número de la última constancia"},
        {"DecCantPagosAdelan", "la cantidad de pagos adelantados"},
        {"DecTotalPercibido", "el total percibido"},
        {"DecMontoDepositar", "el importe a depositar más el monto a depositar"},
        {"PCabEsPro", "el protocolo"},
        {"PCabEsNro", "el número"},
        {"PCabEsAno", "el año"},
        {"PCabEsBis", "el número de bis"},
        {"PCabCantOper", "la cantidad de operaciones"},
        {"PCabImpreso", "la marca de constancia impresa"},
        {"PCabBoleta", "el número de boleta de pago anticipado"},
        {"PCabBolNLiq", "el número de liquidación de la boleta"},
        {"PCabBolALiq", "el año de liquidación de la boleta"},
        {"PCabNroCons", "el número de constancia"},
        {"PCabAnoCons", "el año de constancia"},
        {"PCabPadNro", "el número de contribuyente"},
        {"PCabTotalSel", "el impuesto percibido"},
        {"PCabAnula", "la marca de anulada"},
        {"PadronNomCont", "el nombre"},
        {"PadronNro", "el número"},
        {"PadronTipo", "el tipo de identificación"},
        {"PadronCuitCont", "el número de identificación"},
        {"PadronPuertaCont", "el número de puerta"},
        {"PadronCalleCont", "la calle"},
        {"PadronPisoCont", "el piso"},
        {"PadronDptoCont", "el departamento"},
        {"PadronOficCont", "la oficina"},
        {"LocPos", "el código postal de la localidad"},
        {"LocDes", "el nombre de la localidad"},
        {"PDetAlic", "la alícuota"},
        {"PDetOperaNro", "el código de operación"},
        {"PDetTipo", "el tipo de operación"},
        {"PDetSujeto", "el sujeto"},
        {"PDetCantAno", "la cantidad de años"},
        {"PDetMasDe", "la marca de más de"},
        {"PDetTipExe", "el tipo de exención"},
        {"PDetResNro", "el número de resolución"},
        {"PDetResAno", "el año de resolución"},
        {"PDetLiqNro", "el número de liquidación"},
        {"PDetLiqAno", "el año de liquidación"},
        {"PDetPlanNro", "el número de plan de pagos"},
        {"PDetPlanAno", "el año del plan de pagos"},
        {"PDetAnula", "la marca de anulada"},
        {"PDetNoPerc", "el motivo de no percepción"},
        {"PDetExCuil", "el CUIT del escribano de otra jurisdicción"},
        {"PDetProvin", "la marca de provincial"},
        {"PDetValFis", "la valuación fiscal"},
        {"PDetBImp", "la base imponible"},
        {"PDetImpCalc", "el impuesto calculado"},
        {"PDetPorExe", "el porcentaje de exención"},
        {"PDetImpDeu", "el importe pagado o adeudado"},
        {"PDetImpSel", "el impuesto percibido"},
        {"PDetPercibe", "la marca de percibido"},
        {"PDetObs", "el nombre del escribano de otra jurisdicción"},
        {"PDetOperaDesc", "la descripción"},
        {"PDetOperaCalc", "el texto del cálculo"},
        {"PPadTotal", "el total"},
        {"PPadNro", "el número"},
        {"PPadOperaNro", "el código de operación"},
        {"PPadPadLet", "la letra"},
        {"PPadLin", "el número de línea"},
        {"PPadCert", "el número de certificado catastral"},
        {"PPadPadReg", "el dígito de la partida"},
        {"PPadPadPad", "el número de partida"},
        {"PPadTInmue", "el tipo de inmueble"},
        {"PPadVIR", "la valuación de referencia"},
        {"PPadValFis", "la valuación fiscal"},
        {"PPadPrecCon", "el precio convenido"},
        {"PPadParteInd", "la parte indivisa"},
        {"PPadImporte", "la base imponible"},
    };
    for (const auto& [name, words] : kWords)
        if (name == field)
            return std::string(words);
    return std::string(field);
}

// Header fields: agent as text, year in four digits, month in two, sequence in one, then the
// amount to deposit and the system version both in cents, so a version of 1.05 goes out as 105.
LineText HeaderLine(const StatementKey& key, Money amountToDeposit, Money version) {
    LineWriter w;
    w.text(key.agent, "MaeAgente")
        .n(key.year, 4, "DecAno")
        .month(key.month, "DecMes")
        .n(key.sequence, 1, "DecSec")
        .amount(amountToDeposit, "Importe a depositar")
        .amount(version, "SistemaVs");
    return w.done();
}

// Nine fields of the agent: name, CUIT in eleven digits, titular or adscript mark, register,
// due-date group in two digits, start date, and the three parts of the gross-income registration.
LineText AgentLine(const AgentRow& a) {
    LineWriter w;
    w.text(a.maeNombre, "MaeNombre")
        .n(a.maeCuit, 11, "MaeCuit")
        .text(a.maeTitAds, "MaeTit_ads")
        .n(a.maeNroReg, 3, "MaeNroReg")
        .n(a.maeDia, 2, "MaeDia")
        .date(a.maeFecIni)
        .text(a.maeLet, "MaeLet")
        .n(a.maeRec, 1, "MaeRec")
        .n(a.maeReg, 6, "MaeReg");
    return w.done();
}

// Ten fields of the address and of the titular or adscript: locality code in two digits, door
// number in five, CUIT in eleven, the rest as text.
LineText AgentAddressLine(const AgentRow& a) {
    LineWriter w;
    w.n(a.locCod, 2, "LocCod")
        .text(a.maeCalle, "MaeCalle")
        .n(a.maePuerta, 5, "MaePuerta")
        .text(a.maeDpto, "MaeDpto")
        .text(a.maeOfic, "MaeOfic")
        .text(a.maePiso, "MaePiso")
        .text(a.maeTipo, "MaeTipo")
        .text(a.maeTAgente, "MaeTAgente")
        .n(a.maeTCuit, 11, "MaeTCuit")
        .text(a.maeTNom, "MaeTNom");
    return w.done();
}

// Two text fields, phone and e-mail, each refused only for a character the file does not take.
LineText AgentContactLine(const AgentRow& a) {
    LineWriter w;
    w.text(a.maeTel, "MaeTel").text(a.maeMail, "MaeMail");
    return w.done();
}

// Thirteen fields either way, so a statement without its row still gives a line of the same shape.
LineText StatementLine(const db::DeclaraRecord* d, Money amountToDeposit) {
    LineWriter w;
    if (!d) {
        // Nine zero counts in their widths and four empty fields.
        for (const int width : {6, 4, 6, 6, 4, 4, 6, 6, 4})
            w.raw(FormatFixed(std::int64_t{0}, width, 0));
        // These four empty fields stand where the advance payments, due date, total perceived and
        // deposit go when the row exists.
        w.raw({}).raw({}).raw({}).raw({});
        return w.done();
    }
    // The sixth field is a fixed zero of four digits with no record behind it, and a last
    // constancy number below 1 goes out as 0. The deposit field adds the amount passed to the
    // row's own and goes in whole units by factor 1, not cents: 1234.50 gives 1235.
    w.n(d->decCantEsc, 6, "DecCantEsc")
        .n(d->decCantEscAnu, 4, "DecCantEscAnu")
        .n(d->decEscNroP, 6, "DecEscNroP")
        .n(d->decEscNroU, 6, "DecEscNroU")
        .n(d->decConsEmitidas, 4, "DecConsEmitidas")
        .raw(FormatFixed(std::int64_t{0}, 4, 0))
        .n(d->decNroConsP, 6, "DecNroConsP")
        .n(d->decNroConsU > 0 ? d->decNroConsU : 0, 6, "DecNroConsU")
        .n(d->decCantPagosAdelan, 4, "DecCantPagosAdelan")
        .amount(d->decPagosAdelan, "DecPagosAdelan")
        .date(d->decFecVenc)
        .amount(d->decTotalPercibido, "DecTotalPercibido")
        .whole(amountToDeposit + d->decMontoDepositar, 1, kMoneyWidth, "DecMontoDepositar");
    return w.done();
}

// Seventeen fields: the deed's key, dates, total perceived in cents, operation count, annulment
// mark, printed mark, advance-payment slip and its settlement, constancy, and taxpayer number.
LineText DeedLine(const db::PercabeRecord& c) {
    LineWriter w;
    w.text(c.pCabEsPro, "PCabEsPro")
        .n(c.pCabEsNro, 6, "PCabEsNro")
        .n(c.pCabEsAno, 4, "PCabEsAno")
        .n(c.pCabEsBis, 3, "PCabEsBis")
        .date(c.pCabFecha)
        .amount(c.pCabTotalSel, "PCabTotalSel")
        .n(c.pCabCantOper, 4, "PCabCantOper")
        .text(c.pCabAnula, "PCabAnula")
        .date(c.pCabFecGraba)
        .n(c.pCabImpreso, 1, "PCabImpreso")
        .n(c.pCabBoleta, 6, "PCabBoleta")
        .date(c.pCabBolFPago)
        .n(c.pCabBolNLiq, 6, "PCabBolNLiq")
        .n(c.pCabBolALiq, 4, "PCabBolALiq")
        .n(c.pCabNroCons, 6, "PCabNroCons")
        .n(c.pCabAnoCons, 4, "PCabAnoCons")
        .n(c.pCabPadNro, 4, "PCabPadNro");
    return w.done();
}

LineText TaxpayerLine(const TaxpayerRow& p, const LocalityRow* locality) {
    // A static default-constructed row lets a taxpayer without a locality still give eleven
    // fields, the last two from that row, and keeps the reference valid beyond the call.
    static const LocalityRow none;
    const LocalityRow& l = locality ? *locality : none;
    LineWriter w;
    w.n(p.padronNro, 4, "PadronNro")
        .text(p.padronNomCont, "PadronNomCont")
        .n(p.padronTipo, 1, "PadronTipo")
        .n(p.padronCuitCont, 11, "PadronCuitCont")
        .text(p.padronCalleCont, "PadronCalleCont")
        .n(p.padronPuertaCont, 5, "PadronPuertaCont")
        .text(p.padronPisoCont, "PadronPisoCont")
        .text(p.padronDptoCont, "PadronDptoCont")
        .text(p.padronOficCont, "PadronOficCont")
        .text(l.locPos, "LocPos")
        .text(l.locDes, "LocDes");
    return w.done();
}

// Thirty-one fields, led by the deed's four key fields so each operation ties to its deed; the
// rate goes in thousandths of a per cent, the exemption per cent and every amount in cents, and
// only the other-jurisdiction name is trimmed.
LineText OperationLine(const db::PerdetaRecord& d) {
    LineWriter w;
    w.text(d.pCabEsPro, "PCabEsPro")
        .n(d.pCabEsNro, 6, "PCabEsNro")
        .n(d.pCabEsAno, 4, "PCabEsAno")
        .n(d.pCabEsBis, 3, "PCabEsBis")
        .n(d.pDetOperaNro, 4, "PDetOperaNro")
        .n(d.pDetTipo, 1, "PDetTipo")
        .rate(d.pDetAlic, "PDetAlic")
        .n(d.pDetSujeto, 1, "PDetSujeto")
        .text(d.pDetProvin, "PDetProvin")
        .date(d.pDetFecInst)
        .date(d.pDetFecVen)
        .amount(d.pDetValFis, "PDetValFis")
        .n(d.pDetCantAno, 3, "PDetCantAno")
        .n(d.pDetMasDe, 1, "PDetMasDe")
        .amount(d.pDetBImp, "PDetBImp")
        .amount(d.pDetImpCalc, "PDetImpCalc")
        .n(d.pDetTipExe, 1, "PDetTipExe")
        .n(d.pDetResNro, 6, "PDetResNro")
        .n(d.pDetResAno, 4, "PDetResAno")
        .amount(d.pDetPorExe, "PDetPorExe")
        .n(d.pDetLiqNro, 6, "PDetLiqNro")
        .n(d.pDetLiqAno, 4, "PDetLiqAno")
        .n(d.pDetPlanNro, 6, "PDetPlanNro")
        .n(d.pDetPlanAno, 4, "PDetPlanAno")
        .amount(d.pDetImpDeu, "PDetImpDeu")
        .amount(d.pDetImpSel, "PDetImpSel")
        .n(d.pDetAnula, 1, "PDetAnula")
        .text(d.pDetPercibe, "PDetPercibe")
        .n(d.pDetNoPerc, 1, "PDetNoPerc")
        .trimmed(d.pDetObs, "PDetObs")
        .n(d.pDetExCuil, 11, "PDetExCuil");
    return w.done();
}

// The same five key fields as OperationLine, then the description and the calculation text, both
// trimmed.
LineText OperationDescriptionLine(const db::PerdetaRecord& d) {
    LineWriter w;
    w.text(d.pCabEsPro, "PCabEsPro")
        .n(d.pCabEsNro, 6, "PCabEsNro")
        .n(d.pCabEsAno, 4, "PCabEsAno")
        .n(d.pCabEsBis, 3, "PCabEsBis")
        .n(d.pDetOperaNro, 4, "PDetOperaNro")
        .trimmed(d.pDetOperaDesc, "PDetOperaDesc")
        .trimmed(d.pDetOperaCalc, "PDetOperaCalc");
    return w.done();
}

LineText ParcelGroupLine(const db::PerpadronRecord& g) {
    LineWriter w;
    // Three fields: group number, operation code and total in cents.
    w.n(g.pPadNro, 4, "PPadNro").n(g.pPadOperaNro, 4, "PPadOperaNro").amount(g.pPadTotal, "PPadTotal");
    return w.done();
}

// Thirteen fields of one parcel; the unit alone is cut rather than refused when it is wider than
// its field.
LineText ParcelLine(const db::Perpadron1Record& p) {
    LineWriter w;
    w.n(p.pPadLin, 4, "PPadLin")
        .n(p.pPadCert, 8, "PPadCert")
        .date(p.pPadFecReg)
        .text(p.pPadPadLet, "PPadPadLet")
        .n(p.pPadPadReg, 1, "PPadPadReg")
        .n(p.pPadPadPad, 6, "PPadPadPad")
        // The parcel editor takes a unit of four digits; the office's field holds three.
        .cut(p.pPadPadPH, 3)
        .text(p.pPadTInmue, "PPadTInmue")
        .amount(p.pPadVir, "PPadVIR")
        .amount(p.pPadValFis, "PPadValFis")
        .amount(p.pPadPrecCon, "PPadPrecCon")
        .amount(p.pPadParteInd, "PPadParteInd")
        .amount(p.pPadImporte, "PPadImporte");
    return w.done();
}

}  // namespace tarvi::presentation
