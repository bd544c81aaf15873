#include "presentation/SubmissionLines.h"
#include "common/WideInt.h"

#include "common/Format.h"
#include "common/FileText.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace tarvi::presentation {

namespace {

constexpr int kMoneyWidth = 10;


// Fields in their order, "|" between them; every refused field is noted and the text is dropped.
class LineWriter {
public:
    LineWriter() { out_.text.reserve(160); }

    // N(w): the shared fixed-width rule, overflow included.
    LineWriter& n(std::int64_t value, int width) { return put(FormatFixed(value, width, 0)); }
    LineWriter& n(Money value, int width) { return put(FormatFixed(value, width, 0)); }
    // Amount: cents of the money value; Rate: thousandths of a per cent.
    LineWriter& amount(Money value, const char* field) { return whole(value, 100, field); }
    LineWriter& rate(Money value, const char* field) { return whole(value, 1000, field); }
    // N(10) of value × factor, refused rather than cut when it does not fit (an amount whose
    // arithmetic overflowed fits nowhere).
    LineWriter& whole(Money value, int factor, const char* field) {
        if (value.overflowed())
            return refuse(field, FieldFault::TooWide);
        const Wide scaled = static_cast<Wide>(value.raw()) * factor;
        const Wide magnitude = scaled < 0 ? -scaled : scaled;
        const Wide rounded = (magnitude + Money::kScale / 2) / Money::kScale;
        int chars = 1;
        for (Wide r = rounded; r >= 10; r /= 10)
            ++chars;
        if (scaled < 0 && rounded != 0)
            ++chars;
        if (chars > kMoneyWidth)
            return refuse(field, FieldFault::TooWide);
        return put(FormatFixed(Money::fromRaw(static_cast<std::int64_t>(scaled)), kMoneyWidth, 0));
    }
    LineWriter& date(Date value) { return put(FormatDateText(value, "dd/mm/yy")); }
    LineWriter& text(const std::string& value, const char* field) {
        if (const std::optional<char32_t> bad = FirstCharacterTheFileRefuses(value))
            return refuse(field, FieldFault::BadCharacter, *bad);
        return put(value);
    }
    LineWriter& trimmed(const std::string& value, const char* field) { return text(Trim(value), field); }
    LineWriter& raw(const std::string& value) { return put(value); }

    LineText done() {
        if (!out_.ok())
            out_.text.clear();
        return std::move(out_);
    }

private:
    LineWriter& put(const std::string& field) {
        if (!first_)
            out_.text.push_back('|');
        first_ = false;
        out_.text += field;
        return *this;
    }
    LineWriter& refuse(const char* field, FieldFault fault, char32_t character = 0) {
        out_.refused.push_back({field, fault, character});
        return put({});
    }

    LineText out_;
    bool first_ = true;
};

}  // namespace

std::string FieldInWords(std::string_view field) {
    static const std::pair<std::string_view, std::string_view> kWords[] = {
        {"MaeAgente", "el número"},
        {"Importe a depositar", "el importe a depositar"},
        {"SistemaVs", "la versión del sistema"},
        {"MaeNombre", "el nombre"},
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
        {"DecTotalPercibido", "el total percibido"},
        {"DecMontoDepositar", "el importe a depositar más el monto a depositar"},
        {"PCabEsPro", "el protocolo"},
        {"PCabTotalSel", "el impuesto percibido"},
        {"PCabAnula", "la marca de anulada"},
        {"PadronNomCont", "el nombre"},
        {"PadronCalleCont", "la calle"},
        {"PadronPisoCont", "el piso"},
        {"PadronDptoCont", "el departamento"},
        {"PadronOficCont", "la oficina"},
        {"LocPos", "el código postal de la localidad"},
        {"LocDes", "el nombre de la localidad"},
        {"PDetAlic", "la alícuota"},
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
        {"PPadPadLet", "la letra"},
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

LineText HeaderLine(const StatementKey& key, Money amountToDeposit, Money version) {
    LineWriter w;
    w.text(key.agent, "MaeAgente")
        .n(key.year, 4)
        .raw(FormatFixed(std::int64_t{key.month} + 100, 3, 0).substr(1, 2))
        .n(key.sequence, 1)
        .amount(amountToDeposit, "Importe a depositar")
        .amount(version, "SistemaVs");
    return w.done();
}

LineText AgentLine(const AgentRow& a) {
    LineWriter w;
    w.text(a.maeNombre, "MaeNombre")
        .n(a.maeCuit, 11)
        .text(a.maeTitAds, "MaeTit_ads")
        .n(a.maeNroReg, 3)
        .n(a.maeDia, 2)
        .date(a.maeFecIni)
        .text(a.maeLet, "MaeLet")
        .n(a.maeRec, 1)
        .n(a.maeReg, 6);
    return w.done();
}

LineText AgentAddressLine(const AgentRow& a) {
    LineWriter w;
    w.n(a.locCod, 2)
        .text(a.maeCalle, "MaeCalle")
        .n(a.maePuerta, 5)
        .text(a.maeDpto, "MaeDpto")
        .text(a.maeOfic, "MaeOfic")
        .text(a.maePiso, "MaePiso")
        .text(a.maeTipo, "MaeTipo")
        .text(a.maeTAgente, "MaeTAgente")
        .n(a.maeTCuit, 11)
        .text(a.maeTNom, "MaeTNom");
    return w.done();
}

LineText AgentContactLine(const AgentRow& a) {
    LineWriter w;
    w.text(a.maeTel, "MaeTel").text(a.maeMail, "MaeMail");
    return w.done();
}

LineText StatementLine(const db::DeclaraRecord* d, Money amountToDeposit) {
    LineWriter w;
    if (!d) {
        // Nine zero counts in their widths and four empty fields.
        w.n(0, 6).n(0, 4).n(0, 6).n(0, 6).n(0, 4).n(0, 4).n(0, 6).n(0, 6).n(0, 4);
        w.raw({}).raw({}).raw({}).raw({});
        return w.done();
    }
    w.n(d->decCantEsc, 6)
        .n(d->decCantEscAnu, 4)
        .n(d->decEscNroP, 6)
        .n(d->decEscNroU, 6)
        .n(d->decConsEmitidas, 4)
        .n(0, 4)
        .n(d->decNroConsP, 6)
        .n(d->decNroConsU > 0 ? d->decNroConsU : 0, 6)
        .n(d->decCantPagosAdelan, 4)
        .amount(d->decPagosAdelan, "DecPagosAdelan")
        .date(d->decFecVenc)
        .amount(d->decTotalPercibido, "DecTotalPercibido")
        .whole(amountToDeposit + d->decMontoDepositar, 1, "DecMontoDepositar");
    return w.done();
}

LineText DeedLine(const db::PercabeRecord& c) {
    LineWriter w;
    w.text(c.pCabEsPro, "PCabEsPro")
        .n(c.pCabEsNro, 6)
        .n(c.pCabEsAno, 4)
        .n(c.pCabEsBis, 3)
        .date(c.pCabFecha)
        .amount(c.pCabTotalSel, "PCabTotalSel")
        .n(c.pCabCantOper, 4)
        .text(c.pCabAnula, "PCabAnula")
        .date(c.pCabFecGraba)
        .n(c.pCabImpreso, 1)
        .n(c.pCabBoleta, 6)
        .date(c.pCabBolFPago)
        .n(c.pCabBolNLiq, 6)
        .n(c.pCabBolALiq, 4)
        .n(c.pCabNroCons, 6)
        .n(c.pCabAnoCons, 4)
        .n(c.pCabPadNro, 4);
    return w.done();
}

LineText TaxpayerLine(const TaxpayerRow& p, const LocalityRow* locality) {
    static const LocalityRow none;
    const LocalityRow& l = locality ? *locality : none;
    LineWriter w;
    w.n(p.padronNro, 4)
        .text(p.padronNomCont, "PadronNomCont")
        .n(p.padronTipo, 1)
        .n(p.padronCuitCont, 11)
        .text(p.padronCalleCont, "PadronCalleCont")
        .n(p.padronPuertaCont, 5)
        .text(p.padronPisoCont, "PadronPisoCont")
        .text(p.padronDptoCont, "PadronDptoCont")
        .text(p.padronOficCont, "PadronOficCont")
        .text(l.locPos, "LocPos")
        .text(l.locDes, "LocDes");
    return w.done();
}

LineText OperationLine(const db::PerdetaRecord& d) {
    LineWriter w;
    w.text(d.pCabEsPro, "PCabEsPro")
        .n(d.pCabEsNro, 6)
        .n(d.pCabEsAno, 4)
        .n(d.pCabEsBis, 3)
        .n(d.pDetOperaNro, 4)
        .n(d.pDetTipo, 1)
        .rate(d.pDetAlic, "PDetAlic")
        .n(d.pDetSujeto, 1)
        .text(d.pDetProvin, "PDetProvin")
        .date(d.pDetFecInst)
        .date(d.pDetFecVen)
        .amount(d.pDetValFis, "PDetValFis")
        .n(d.pDetCantAno, 3)
        .n(d.pDetMasDe, 1)
        .amount(d.pDetBImp, "PDetBImp")
        .amount(d.pDetImpCalc, "PDetImpCalc")
        .n(d.pDetTipExe, 1)
        .n(d.pDetResNro, 6)
        .n(d.pDetResAno, 4)
        .amount(d.pDetPorExe, "PDetPorExe")
        .n(d.pDetLiqNro, 6)
        .n(d.pDetLiqAno, 4)
        .n(d.pDetPlanNro, 6)
        .n(d.pDetPlanAno, 4)
        .amount(d.pDetImpDeu, "PDetImpDeu")
        .amount(d.pDetImpSel, "PDetImpSel")
        .n(d.pDetAnula, 1)
        .text(d.pDetPercibe, "PDetPercibe")
        .n(d.pDetNoPerc, 1)
        .trimmed(d.pDetObs, "PDetObs")
        .n(d.pDetExCuil, 11);
    return w.done();
}

LineText OperationDescriptionLine(const db::PerdetaRecord& d) {
    LineWriter w;
    w.text(d.pCabEsPro, "PCabEsPro")
        .n(d.pCabEsNro, 6)
        .n(d.pCabEsAno, 4)
        .n(d.pCabEsBis, 3)
        .n(d.pDetOperaNro, 4)
        .trimmed(d.pDetOperaDesc, "PDetOperaDesc")
        .trimmed(d.pDetOperaCalc, "PDetOperaCalc");
    return w.done();
}

LineText ParcelGroupLine(const db::PerpadronRecord& g) {
    LineWriter w;
    w.n(g.pPadNro, 4).n(g.pPadOperaNro, 4).amount(g.pPadTotal, "PPadTotal");
    return w.done();
}

LineText ParcelLine(const db::Perpadron1Record& p) {
    LineWriter w;
    w.n(p.pPadLin, 4)
        .n(p.pPadCert, 8)
        .date(p.pPadFecReg)
        .text(p.pPadPadLet, "PPadPadLet")
        .n(p.pPadPadReg, 1)
        .n(p.pPadPadPad, 6)
        .n(p.pPadPadPH, 3)
        .text(p.pPadTInmue, "PPadTInmue")
        .amount(p.pPadVir, "PPadVIR")
        .amount(p.pPadValFis, "PPadValFis")
        .amount(p.pPadPrecCon, "PPadPrecCon")
        .amount(p.pPadParteInd, "PPadParteInd")
        .amount(p.pPadImporte, "PPadImporte");
    return w.done();
}

}  // namespace tarvi::presentation
