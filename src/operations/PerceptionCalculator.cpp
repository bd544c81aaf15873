/*
 * Works out an operation entry panel's tax from its events. Each leave, click or parcel event
 * writes one value into the panel's values, reruns the step sequences that depend on it and
 * returns ScreenEffects (shown, locked, captions, messages, focus, status) for the window to
 * apply. leaveCode looks the code up in the nomenclator, takes the year's rate, minimum and fixed
 * amount, and records the code it accepted. save refuses any code in the box that the last check
 * did not accept without a message. lineToStore then builds the line to write. A parcel total
 * enters through parcelsTotal as the valuation and base. Changing to another code then drops that
 * total.
 */
#include "operations/PerceptionCalculator.h"

#include "calendar/WorkingDays.h"
#include "common/Format.h"
#include "nomenclator/NomenclatorLookup.h"
#include "operations/PerceptionRules.h"

#include <algorithm>
#include <initializer_list>

namespace tarvi::operations {

using namespace rules;

namespace {

// Controls of the entry panels.
constexpr const char* kCode = "edtGXVOperanro";
// These are the keys of the ScreenEffects maps, so they must match the window's control names.
constexpr const char* kDescrip2 = "edtGXVOperadescrip2";
constexpr const char* kCalculo = "edtGXVOperacalculo";
constexpr const char* kCalculoLabel = "Tit_calculo";
constexpr const char* kProvincial = "cmbGXVPdetprovin";
constexpr const char* kDateLabel = "Tit_fecha";
constexpr const char* kDate = "edtGXVPdetfecinst";
constexpr const char* kSujetoLabel = "Tit_sujeto";
constexpr const char* kSujeto = "cmbGXVPdetsujeto";
constexpr const char* kExemptKind = "cmbGXVPdettipexe";
constexpr const char* kResNro = "edtGXVPdetresnro";
constexpr const char* kResAno = "edtGXVPdetresano";
constexpr const char* kPorExe = "edtGXVPdetporexe";
constexpr const char* kValLabel = "Tit_valfiscal";
constexpr const char* kVal = "edtGXVPdetvalfis";
constexpr const char* kYearsLabel = "Tit_cantanos";
constexpr const char* kQuantityLabel = "Tit_cantidad";
constexpr const char* kYears = "edtGXVPdetcantano";
constexpr const char* kMasDe = "chkGXVPdetmasde";
constexpr const char* kMasDeLabel = "Tit_masde";
constexpr const char* kTypeLabel = "Tit_tipocalc";
constexpr const char* kType2 = "cmbGXVOperatipo2";
constexpr const char* kFixedLabel = "Tit_impfijo";
constexpr const char* kFixed2 = "edtGXVOperaimpfijo2";
constexpr const char* kBaseLabel = "Tit_baseimp";
constexpr const char* kBase = "edtGXVPdetbimp";
constexpr const char* kRateLabel = "Tit_alic";
constexpr const char* kGrantorsLabel = "Tit_cantotor";
constexpr const char* kRate = "edtGXVPdetalic";
constexpr const char* kRate2 = "edtGXVPdetalic2";
constexpr const char* kGrantors = "edtGXVXotorga";
constexpr const char* kTaxLabel = "Tit_impcalculado";
constexpr const char* kTax = "edtGXVPdetimpcalc";
constexpr const char* kPerceive = "edtGXVPdetimpsel";

// The group holds the frame and labels for showing and hiding; the boxes list holds only the
// inputs that get locked.
const std::initializer_list<const char*> kExemptGroup = {"Cuadro1", "Tit_exento", kExemptKind, "Tit_resol",
                                                         kResNro, "Tit_barra", kResAno, "Tit_porc", kPorExe};
const std::initializer_list<const char*> kExemptBoxes = {kExemptKind, kResNro, kResAno, kPorExe};

// A map entry is written, so a later Show on the same control within one event wins. applyLayout
// relies on this.
void Show(ScreenEffects& fx, std::initializer_list<const char*> controls, bool shown) {
    for (const char* c : controls)
        fx.shown[c] = shown;
}
void Lock(ScreenEffects& fx, std::initializer_list<const char*> controls, bool locked) {
    for (const char* c : controls)
        fx.locked[c] = locked;
}

constexpr const char* kNoSuchCode = "No existe Código!";
constexpr const char* kNoGraba = "No Graba!";

}  // namespace

// Example: 1 to 10 years give 1, 15 give 2, 100 give 10, and 101 or more give 0.
int YearsFactor(int years) {
    if (years <= 0) return 0;
    if (years > 100) return 0;
    return (years + 9) / 10;
}

// Example: 1 to 3 give 1, 4 gives 2, 60 gives 20, and 61 gives 61 itself.
int QuantityMultiplier(int quantity) {
    if (quantity <= 0) return 0;
    if (quantity > 60) return quantity;
    return (quantity + 2) / 3;
}

// The flag defaults to "S", but it counts as confirmed only after leaveProvincial.
PerceptionCalculator::PerceptionCalculator(Context& ctx, Date deedDate, PanelVariant variant)
    : ctx_(ctx), deedDate_(deedDate), variant_(variant) {
    v_.pDetProvin = "S";
}

// The own panel alone treats kFreeOperation as the free operation. In the other variant it is
// looked up like any code.
bool PerceptionCalculator::isFree() const {
    return variant_ == PanelVariant::Own && v_.operaNro == kFreeOperation;
}

// Inclusive: a deed dated on the given day counts as from that day.
bool PerceptionCalculator::fromDate(int year, int month, int day) const {
    return deedDate_ >= Date(year, month, day);
}

// The free operation uses the amount typed for it. Any other code uses the year's fixed amount
// from the nomenclator.
Money PerceptionCalculator::fixedAmount() const { return isFree() ? v_.operaImpFijo2 : fixed_; }

// Example: a fixed amount of 500 with 3 grantors on a grantors code gives 1500. With no grantors
// it gives 500.
Money PerceptionCalculator::fixedTax() const {
    if (IsGrantorsCode(v_.operaNro) && v_.xotorga > 0)
        return Times(fixedAmount(), v_.xotorga);
    return fixedAmount();
}

// ---- the shared steps ----

void PerceptionCalculator::valuationStep() {
    // The base starts as the fiscal valuation. For a real-estate code with a base per cent, it
    // becomes that per cent of the valuation.
    v_.pDetBImp = v_.pDetValFis;
    if (!isFree() && opera_.inmue == 1 && opera_.baseImp > Money{})
        v_.pDetBImp = PerCentOf(v_.pDetValFis, opera_.baseImp);
    // Codes 7 and 9 value the years shown, whichever of the boxes was left last: the tax is
    // the same whatever the order of entry.
    const int years = v_.pDetCantAno;
    // Example: code 7 with 15 years multiplies the base by YearsFactor, 2. Code 9 with 15 years
    // multiplies it by 15.
    if (years > 0 && v_.operaNro == 7)
        v_.pDetBImp = Times(v_.pDetBImp, YearsFactor(years));
    else if (years > 0 && v_.operaNro == 9)
        v_.pDetBImp = Times(v_.pDetBImp, years);
}

void PerceptionCalculator::rateStep() {
    // The free operation's rate is typed in per cent; the nomenclator's is a fraction.
    v_.pDetImpCalc = isFree() ? PerCentOf(v_.pDetBImp, v_.pDetAlic2) : v_.pDetBImp.times(rate_);
}

void PerceptionCalculator::minimumStep(ScreenEffects& fx) {
    if (isFree())
        return;  // the free operation has no minimum
    // The minimum is applied before the exemption and the halving, so a code 26 tax raised to the
    // minimum ends at half of it.
    if (v_.pDetImpCalc < minimum_) {
        v_.pDetImpCalc = minimum_;
        fx.captions[kTaxLabel] = "Importe Mínimo";
    } else {
        fx.captions[kTaxLabel] = "Imp. Calculado";
    }
}

void PerceptionCalculator::exemptionStep() {
    // Only a positive exemption per cent changes the tax.
    if (v_.pDetPorExe > Money{})
        v_.pDetImpCalc = LessPerCent(v_.pDetImpCalc, v_.pDetPorExe);
}

void PerceptionCalculator::perceiveStep() { v_.pDetImpSel = v_.pDetImpCalc; }

void PerceptionCalculator::halveForCode26(ScreenEffects& fx) {
    if (isFree() || v_.operaNro != 26)
        return;
    // Runs after the exemption and before perceiveStep, so the amount to perceive is the halved
    // one.
    v_.pDetImpCalc = v_.pDetImpCalc.dividedBy(2);
    fx.statusText = "Base de Calculo 50%";
}

// The order matters: rate, then minimum, then exemption, then halving, and last the amount to
// perceive is copied from the tax.
void PerceptionCalculator::rateSequence(ScreenEffects& fx) {
    rateStep();
    minimumStep(fx);
    exemptionStep();
    halveForCode26(fx);
    perceiveStep();
}

// Used whenever the fiscal valuation changes, since the base derives from it.
void PerceptionCalculator::valuationSequence(ScreenEffects& fx) {
    valuationStep();
    rateSequence(fx);
}

void PerceptionCalculator::fixedAmountSequence(ScreenEffects&) {
    // A fixed tax skips the minimum and the halving, but the exemption still applies.
    v_.pDetImpCalc = fixedTax();
    exemptionStep();
    perceiveStep();
}

// ---- opening ----

ScreenEffects PerceptionCalculator::start() {
    // The condition selector and the exemption group stay hidden until a code of type 1 shows
    // them.
    ScreenEffects fx;
    startLine(fx);
    Show(fx, {kSujetoLabel, kSujeto}, false);
    Show(fx, kExemptGroup, false);
    v_.pDetSujeto = 0;
    v_.pDetProvin = "S";
    Lock(fx, {kCalculo}, true);
    return fx;
}

// A line before any code: no figure, no text of a code, the boxes a code shows hidden and open
// to typing, the tax under its plain caption. The panel opens this way, and 9999 entered after
// another code starts here too, so that the free operation shows and stores only what is typed
// for it. What the person chose beside the code (provincial, instrument date, condition and
// exemption) is not the code's and stays.
void PerceptionCalculator::startLine(ScreenEffects& fx) {
    // Hides every box a code may show and unlocks the typed inputs. Then it clears the code's
    // figures and texts, but keeps the instrument date, provincial flag, condition and exemption.
    Show(fx, {kQuantityLabel, kYearsLabel, kYears, kMasDeLabel, kMasDe, kGrantorsLabel, kGrantors, kDateLabel, kDate,
              kValLabel, kVal, kBaseLabel, kBase, kRateLabel, kRate, kTaxLabel, kTax, kDescrip2, kRate2, kTypeLabel,
              kType2, kFixedLabel, kFixed2},
         false);
    Lock(fx, {kVal, kBase, kRate2, kFixed2}, false);
    fx.captions[kTaxLabel] = "Imp Calculado";
    fx.statusText = "";
    v_.operaDescrip.clear();
    v_.operaCalculo.clear();
    v_.operaTipo = 0;
    v_.pDetValFis = Money{};
    v_.pDetBImp = Money{};
    v_.pDetCantAno = 0;
    v_.pDetMasDe = 0;
    v_.xotorga = 0;
    v_.pDetAlic = Money{};
    v_.pDetImpCalc = Money{};
    v_.pDetImpSel = Money{};
    v_.operaDescrip2.clear();
    v_.operaTipo2 = 0;
    v_.pDetAlic2 = Money{};
    v_.operaImpFijo2 = Money{};
}

// ---- code check ----

std::string PerceptionCalculator::dateRuleRefusal(int code) const {
    // Example: in the own variant, a deed of 2015-09-01 may use code 184, while code 150 gets the
    // 2016 message. In the other variant, 184 before 2016 is refused like any code above 140.
    const bool before2016 = !fromDate(2016, 1, 1);
    if (variant_ == PanelVariant::Own) {
        if (before2016 && !fromDate(2015, 8, 1) && code == 184)
            return "Código vigente a partir de 01/08/2015!";
        if (before2016 && code > 140 && code != 184)
            return "Código vigente a partir de 01/01/2016!";
    } else if (before2016 && code > 140) {
        return "Código vigente a partir de 01/01/2016!";
    }
    if (fromDate(2015, 1, 1) && code == 122)
        return "Código de Baja desde año 2015!";
    if (fromDate(2016, 1, 1) && code == 42)
        return "Código de Baja desde año 2016!";
    if (fromDate(2016, 1, 1) && code == 96)
        return "Código de Baja desde año 2016! Debe utilizar código 152 y/o 153";
    // The withdrawal rules apply to both variants except 135, which only the own panel withdraws.
    if (fromDate(2018, 1, 1) && (code == 65 || code == 104 || code == 110 || code == 138 || code == 153))
        return "Código de Baja desde año 2018!";
    if (variant_ == PanelVariant::Own && fromDate(2022, 1, 1) && code == 135)
        return "Código de Baja desde año 2022!";
    return {};
}

void PerceptionCalculator::applyYearlyValues() {
    // Deeds before 2015 use the row's plain values. Later deeds use the row for the deed's year,
    // clamped to the row's range, so a year beyond it takes the last year's values.
    if (!fromDate(2015, 1, 1)) {
        rate_ = opera_.alic;
        minimum_ = opera_.minimo;
        fixed_ = opera_.impFijo;
    } else {
        const int year = std::clamp(deedDate_.year(), nomenclator::NomenclatorRow::kFirstYear, nomenclator::NomenclatorRow::kLastYear);
        rate_ = opera_.year(year).alic;
        minimum_ = opera_.year(year).minimo;
        fixed_ = opera_.year(year).fijo;
    }
    // Shows the fraction as a per cent. Example: 0.015 shows as 1.5.
    v_.pDetAlic = Times(rate_, 100);
}

// Uses fixed_, so applyYearlyValues must run first. For type 2 or 3, the tax worked out by the
// fixed-amount sequence is cleared again afterwards.
void PerceptionCalculator::applyStartingValues(ScreenEffects& fx) {
    const int tipo = opera_.tipo;
    if (tipo == 1 || tipo == 0) {
        v_.pDetValFis = Money{};
        v_.pDetBImp = Money{};
        v_.pDetImpCalc = Money{};
        v_.pDetImpSel = Money{};
    }
    if (fixed_ > Money{}) {
        v_.pDetBImp = Money{};
        Lock(fx, {kBase}, true);
        fixedAmountSequence(fx);
    }
    if (tipo == 2 || tipo == 3) {
        v_.pDetSujeto = 0;
        v_.pDetImpCalc = Money{};
        v_.pDetImpSel = Money{};
    }
}

// Each later block may hide what an earlier one showed. The grantors block and then the type block
// have the last word.
void PerceptionCalculator::applyLayout(ScreenEffects& fx) {
    const int code = v_.operaNro;
    Show(fx, {kDateLabel, kDate, kTaxLabel, kTax}, true);
    fx.captions[kCalculoLabel] = "Cálculo";
    fx.captions[kTaxLabel] = IsFixedAmountCode(code) ? "Importe Fijo" : "Imp Calculado";

    // The classes, in table order: a later row wins. The rate and the grantors count share a
    // place, so one of them at most is shown.
    if (IsValuationCode(code)) {
        Show(fx, {kValLabel, kVal, kRateLabel, kRate}, true);
        Show(fx, {kBaseLabel, kBase}, false);
        Lock(fx, {kBase}, true);
    } else if (code == 8) {
        Show(fx, {kBaseLabel, kBase, kRateLabel, kRate}, true);
        Lock(fx, {kBase}, false);
        fx.captions[kBaseLabel] = "Base Imponible";
        Show(fx, {kValLabel, kVal}, false);
    } else if (IsFixedAmountCode(code)) {
        Show(fx, {kValLabel, kVal, kBaseLabel, kBase, kRateLabel, kRate}, false);
    } else {
        Show(fx, {kBaseLabel, kBase, kRateLabel, kRate}, true);
        Lock(fx, {kBase}, false);
        fx.captions[kBaseLabel] = IsGreaterValueCode(code) ? "Valor Mayor" : "Base Imponible";
        Show(fx, {kValLabel, kVal}, false);
    }
    const bool grantors = IsGrantorsCode(code);
    Show(fx, {kGrantorsLabel, kGrantors}, grantors);
    if (grantors)
        Show(fx, {kValLabel, kVal, kBaseLabel, kBase, kRateLabel, kRate}, false);

    const bool years = code == 7 || code == 9;
    // The years box serves as a quantity box for codes 42 and 140 from 2015. Only the label
    // differs.
    const bool quantity = (code == 42 || code == 140) && fromDate(2015, 1, 1);
    Show(fx, {kYears}, years || quantity);
    Show(fx, {kYearsLabel}, years);
    Show(fx, {kQuantityLabel}, quantity);
    Show(fx, {kMasDe, kMasDeLabel}, code == 9);

    // The type last: an operation without tax hides what would compute one.
    if (opera_.tipo == 1) {
        Show(fx, {kSujetoLabel, kSujeto}, true);
        Lock(fx, {kSujeto}, false);
    } else if (opera_.tipo == 2 || opera_.tipo == 3) {
        Show(fx, {kSujetoLabel, kSujeto, kBaseLabel, kBase, kRateLabel, kRate}, false);
        Show(fx, kExemptGroup, false);
    }
}

// Repeats applyLayout's lock of the base, plus the lock that a positive fixed amount sets in
// applyStartingValues. It is used to restore the base's lock once parcels are dropped.
bool PerceptionCalculator::layoutLocksBase() const {
    const int code = opera_.nro;
    if (IsValuationCode(code))
        return true;
    if (code == 8 || !IsFixedAmountCode(code))
        return false;  // the base is typed
    return fixed_ > Money{};
}

// Runs before v_.operaNro takes the new code, so checkedCode_ is the code compared against.
void PerceptionCalculator::leaveCodeBehind(int code, ScreenEffects& fx) {
    if (code != checkedCode_) {
        v_.xotorga = 0;  // a count of grantors is of codes 20 and 22 only
        // 9999 has no nomenclator values of its own: it starts as a new line, never with the
        // texts and figures of the code in the box before.
        if (code == kFreeOperation && variant_ == PanelVariant::Own)
            startLine(fx);
        else if (code == kFreeOperation)
            v_.operaCalculo.clear();
    }
    checkedCode_ = code;
    // Nothing more to undo unless parcels were taken under a different code.
    if (!parcelsCode_ || *parcelsCode_ == code)
        return;
    // The parcels were the old code's: their total leaves the valuation, the base and the taxes
    // it gave, and the boxes it locked take values again. The old code's groups are the parcel
    // step's to cancel.
    parcelsCode_.reset();
    v_.parcelsTotal = Money{};
    v_.parcelsTaken = false;
    v_.pDetValFis = Money{};
    v_.pDetBImp = Money{};
    v_.pDetImpCalc = Money{};
    v_.pDetImpSel = Money{};
    Lock(fx, {kVal}, false);
    // The base goes back to the lock the layout of the still-loaded nomenclator row gives it.
    Lock(fx, {kBase}, layoutLocksBase());
    fx.statusText = "";
}

// Opens the description, calculation and base for typing, and focuses the first box the person
// still has to fill.
void PerceptionCalculator::showFreeOperation(ScreenEffects& fx) {
    Show(fx, {kDescrip2, "Titu1cal", "Titu2cal", kCalculoLabel, kCalculo, kBaseLabel, kBase, kDateLabel, kDate,
              kRate2, kRateLabel, kTaxLabel, kTax, kTypeLabel, kType2, kFixedLabel, kFixed2},
         true);
    Show(fx, {kRate, kGrantorsLabel, kGrantors}, false);  // they share the rate's place
    fx.captions[kRateLabel] = "Alícuota (%)";
    fx.captions[kBaseLabel] = "Base Imponible";
    Lock(fx, {kDescrip2, kCalculo, kBase}, false);
    if (!TrimRight(v_.operaDescrip2).empty()) {
        fx.focus = kCalculo;
    } else {
        fx.messages.push_back("Ingrese Descripción de la Operación y Base de Cálculo");
        fx.focus = kDescrip2;
    }
}

// Leaves lastAccepted_ unchanged whenever a code is refused or cannot be read, and
// lastCheckMessage_ holds a refusal for save to repeat.
CodeCheck PerceptionCalculator::leaveCode(int code) {
    CodeCheck out;
    ScreenEffects& fx = out.effects;
    leaveCodeBehind(code, fx);
    v_.operaNro = code;
    // The message is kept so that save repeats it if the person saves without changing the code.
    auto refuse = [&](const std::string& message) {
        errorState_ = kCodeRefused;
        fx.messages.push_back(message);
        lastCheckMessage_ = message;
    };

    if (isFree()) {
        showFreeOperation(fx);
        lastAccepted_ = code;
        lastCheckMessage_.clear();
        out.parcelsStep = true;
        return out;
    }
    fx.captions[kValLabel] = code == 111 ? "Base Imponible" : "Valuación Fiscal";
    Show(fx, {kDescrip2, kRate2, kTypeLabel, kType2, kFixedLabel, kFixed2}, false);
    Lock(fx, {kCalculo}, false);
    out.parcelsStep = true;

    // Refused codes are turned down before any lookup.
    if (IsRefusedCode(code)) {
        refuse("No existe Código de Operación");
        return out;
    }
    // A code of 0 or less gets no message here, and save refuses it with its own.
    if (code <= 0) {
        lastCheckMessage_.clear();
        return out;
    }
    // The lookup fills a copy, so a failed read keeps the previous row in opera_.
    nomenclator::NomenclatorRow row = opera_;
    int found = 0;
    const db::RecordOutcome lookup = nomenclator::PTRAENOMENCLA(ctx_, code, row, found);
    if (lookup == db::RecordOutcome::Locked || lookup == db::RecordOutcome::Failed) {
        // The nomenclator could not be read: the code is not known to be missing. The program
        // says the file is busy; the code stays unchecked, so the save refuses it.
        lastCheckMessage_.clear();
        out.parcelsStep = false;
        return out;
    }
    // Example: a readable nomenclator without the code gives found 0, and the code is refused as
    // missing.
    if (found != 1) {
        refuse(kNoSuchCode);
        return out;
    }
    opera_ = row;
    opera_.nro = code;
    v_.operaDescrip = opera_.descrip;
    if (code != kFreeOperation)  // the lookup copies nothing for 9999: its row is another code's
        v_.operaCalculo = opera_.calculo;
    v_.operaTipo = opera_.tipo;

    // A code out of force for the deed's date is refused, and the window closes after the event.
    if (const std::string refusal = dateRuleRefusal(code); !refusal.empty()) {
        refuse(refusal);
        fx.closeAfterEvent = true;
        out.parcelsStep = false;
        return out;
    }
    // The year's values come first, because the starting values use fixed_ and the layout then
    // sets the final shown and locked states.
    applyYearlyValues();
    applyStartingValues(fx);
    applyLayout(fx);
    fx.focus = kProvincial;
    lastAccepted_ = code;
    lastCheckMessage_.clear();
    return out;
}

// ---- instrument date and provincial flag ----

void PerceptionCalculator::instrumentDateRule(ScreenEffects& fx) {
    // Every failing check adds its message, and errorState_ ends as the last one that failed.
    errorState_ = kNoError;
    if (v_.pDetFecInst > deedDate_) {
        fx.messages.push_back("Debe ingresar Fecha menor a Fecha de Operación!");
        errorState_ = kInstrumentAfterDeed;
    }
    // Code 88 alone may carry an instrument date after today.
    if (v_.operaNro != 88 && v_.pDetFecInst > ctx_.today()) {
        fx.messages.push_back("La fecha del Inst. no puede ser mayor al día de la fecha!");
        errorState_ = kInstrumentAfterToday;
    }
    Date due = v_.pDetFecVen;
    long daysLate = 0;
    // The current due date goes in first. The call returns the new due date and the days late.
    calendar::PCALCULAVENC(ctx_, v_.pDetFecInst, deedDate_, v_.pDetProvin, due, daysLate);
    v_.pDetFecVen = due;
    if (daysLate > 0) {
        fx.messages.push_back("Instrumento Vencido. Cant Días:" + FormatFixed(std::int64_t{daysLate}, 6, 0) +
                              ". Debe concurrir a la OTV!");
        errorState_ = kInstrumentExpired;
    }
}

// The date is stored even when the provincial flag is not confirmed. Its checks then run from
// leaveProvincial.
ScreenEffects PerceptionCalculator::leaveInstrumentDate(Date date) {
    ScreenEffects fx;
    v_.pDetFecInst = date;
    if (date.isEmpty())
        v_.pDetFecVen = EmptyDate;  // no due date without an instrument date
    if (!provincialConfirmed_) {
        fx.messages.push_back("Ingrese si es Provincial! (S/N)");
        return fx;
    }
    if (!date.isEmpty())
        instrumentDateRule(fx);
    return fx;
}

// Only sets the flag, without confirming it, so the date rules still wait for leaveProvincial.
void PerceptionCalculator::setProvincial(const std::string& text) { v_.pDetProvin = TrimRight(text); }

// An empty or invalid flag is cleared and unconfirmed, so a later instrument date prompts for it
// again.
ScreenEffects PerceptionCalculator::leaveProvincial(const std::string& text) {
    ScreenEffects fx;
    const std::string flag = TrimRight(text);
    if (flag.empty()) {
        v_.pDetProvin.clear();
        provincialConfirmed_ = false;
    } else if (flag == "S" || flag == "N") {
        v_.pDetProvin = flag;
        provincialConfirmed_ = true;
        // The due date depends on the flag (15 or 45 working days).
        if (!v_.pDetFecInst.isEmpty())
            instrumentDateRule(fx);
    } else {
        v_.pDetProvin.clear();
        provincialConfirmed_ = false;
        fx.messages.push_back("Debe Ingresar S ó N");
    }
    return fx;
}

// ---- taxpayer condition and exemption ----

ScreenEffects PerceptionCalculator::clickSujeto(int sujeto) {
    // Condition 1 hides and locks the exemption. Conditions 2 to 4 show and open it. Any other
    // value changes only the stored condition.
    ScreenEffects fx;
    v_.pDetSujeto = sujeto;
    if (sujeto == 1) {
        Show(fx, kExemptGroup, false);
        Lock(fx, kExemptBoxes, true);
    } else if (sujeto >= 2 && sujeto <= 4) {
        Show(fx, kExemptGroup, true);
        Lock(fx, kExemptBoxes, false);
    }
    return fx;
}

// Conditions 1 and 4 drop any exemption and recompute the tax without it. Other conditions change
// only the stored value.
ScreenEffects PerceptionCalculator::leaveSujeto(int sujeto) {
    ScreenEffects fx;
    v_.pDetSujeto = sujeto;
    if (sujeto != 1 && sujeto != 4)
        return fx;
    v_.pDetPorExe = Money{};
    v_.pDetResAno = 0;
    v_.pDetResNro = 0;
    if (v_.pDetValFis > Money{})
        valuationSequence(fx);
    if (v_.pDetBImp > Money{})
        rateSequence(fx);
    // A fixed amount replaces whatever tax the sequences above produced.
    if (fixedAmount() > Money{}) {
        Lock(fx, {kBase}, true);
        fixedAmountSequence(fx);
    }
    return fx;
}

// Kind 2 is a plain per cent, so the resolution number and year are cleared and focus goes to the
// per cent.
ScreenEffects PerceptionCalculator::clickExemptionKind(int kind) {
    ScreenEffects fx;
    v_.pDetTipExe = kind;
    if (kind == 1) {
        fx.focus = kResNro;
    } else if (kind == 2) {
        v_.pDetResAno = 0;
        v_.pDetResNro = 0;
        fx.focus = kPorExe;
    }
    return fx;
}

ScreenEffects PerceptionCalculator::leaveResolutionYear(int year) {
    ScreenEffects fx;
    v_.pDetResAno = year;
    if (year > 0)
        fx.focus = kPorExe;
    return fx;
}

// A per cent outside 0 to 100 is ignored, and the earlier per cent and tax stay.
ScreenEffects PerceptionCalculator::leaveExemptionPercent(Money perCent) {
    ScreenEffects fx;
    if (perCent < Money{} || perCent > Money::fromUnits(100))
        return fx;
    v_.pDetPorExe = perCent;
    const int code = v_.operaNro;
    const int n = v_.pDetCantAno;
    if (perCent > Money{}) {
        const bool valued = v_.pDetValFis > Money{};
        if (valued)
            valuationSequence(fx);
        if (v_.pDetBImp > Money{})
            rateSequence(fx);
        if (IsGrantorsCode(code) && v_.xotorga > 0) {
            v_.pDetImpCalc = Times(fixedAmount(), v_.xotorga);
            exemptionStep();
            perceiveStep();
        }
        if (fixedAmount() > Money{})
            fixedAmountSequence(fx);
        // Codes 7 and 9: the valuation step of 1 already took the years.
        if (valued && code == 140) {
            // Code 140's tax is the fixed amount times the quantity, worked out again so the
            // exemption applies to it.
            v_.pDetBImp = Times(fixedAmount(), n);
            v_.pDetImpCalc = v_.pDetBImp;
            minimumStep(fx);
            exemptionStep();
            perceiveStep();
        }
    } else if (code == 140) {
        // With a zero per cent, code 140's tax goes back to the fixed amount times the quantity.
        v_.pDetImpCalc = Times(fixedAmount(), n);  // the tax to perceive stays
    }
    return fx;
}

// ---- valuation, base, years, grantors ----

ScreenEffects PerceptionCalculator::leaveValuation(Money valuation) {
    // A valuation of 0 or less is stored without recomputing and without changing any lock.
    ScreenEffects fx;
    v_.pDetValFis = valuation;
    if (valuation > Money{}) {
        Lock(fx, {kBase}, true);
        valuationSequence(fx);
        // Codes 7 and 9 move on to the years box, since the years still change the base.
        fx.focus = (v_.operaNro == 7 || v_.operaNro == 9) ? kYears : kPerceive;
    }
    return fx;
}

ScreenEffects PerceptionCalculator::leaveBase(Money base) {
    ScreenEffects fx;
    v_.pDetBImp = base;
    if (base > Money{})
        rateSequence(fx);
    return fx;
}

// A count of 0 or less is stored and nothing is recomputed.
ScreenEffects PerceptionCalculator::leaveYears(int years) {
    ScreenEffects fx;
    v_.pDetCantAno = years;
    if (years <= 0)
        return fx;
    const int code = v_.operaNro;
    if (v_.pDetValFis > Money{}) {
        if (code == 7 || code == 9) {
            valuationSequence(fx);  // the valuation step takes the years
        } else if (code == 140) {
            // Example: a fixed amount of 200 and 7 gives 1400 as the base and the tax, then the
            // minimum. Without an exemption, the tax is set back to 1400, so the minimum does not
            // stay.
            v_.pDetBImp = Times(fixedAmount(), years);
            v_.pDetImpCalc = v_.pDetBImp;
            minimumStep(fx);
            if (v_.pDetPorExe > Money{})
                exemptionStep();
            else
                v_.pDetImpCalc = Times(fixedAmount(), years);
            perceiveStep();
        }
        return fx;
    }
    // With no valuation the years act as a quantity. Example: a tax of 300 and 7 give 300 × 3 =
    // 900 to perceive. From 2016 the fixed amount times the quantity replaces both figures.
    v_.pDetImpSel = Times(v_.pDetImpCalc, QuantityMultiplier(years));
    if (fromDate(2016, 1, 1)) {
        v_.pDetImpSel = Times(fixedAmount(), years);
        v_.pDetImpCalc = v_.pDetImpSel;
    }
    return fx;
}

// A count of 0 or less is stored and leaves the previous tax.
ScreenEffects PerceptionCalculator::leaveGrantors(int grantors) {
    ScreenEffects fx;
    v_.xotorga = grantors;
    if (grantors > 0) {
        v_.pDetImpCalc = Times(fixedAmount(), grantors);
        exemptionStep();  // as every other event does, whatever was entered first
        perceiveStep();
    }
    return fx;
}

// ---- the free operation ----

ScreenEffects PerceptionCalculator::leaveFreeDescription(const std::string& text) {
    ScreenEffects fx;
    v_.operaDescrip2 = text;
    if (!TrimRight(text).empty())
        fx.focus = kProvincial;
    return fx;
}

ScreenEffects PerceptionCalculator::leaveFreeRate(Money perCent) {
    ScreenEffects fx;
    // The rate is stored even when 0, but only a positive rate recomputes the tax from the base
    // already typed.
    v_.pDetAlic2 = perCent;
    if (perCent > Money{}) {
        v_.pDetImpCalc = PerCentOf(v_.pDetBImp, perCent);
        exemptionStep();
        perceiveStep();
    }
    return fx;
}

// Type 1 opens the rate and the fixed amount. Types 2 and 3 clear every figure and fix the
// calculation text. Any other type only stores the value.
ScreenEffects PerceptionCalculator::clickFreeType(int type) {
    ScreenEffects fx;
    v_.operaTipo2 = type;
    if (type == 1) {
        v_.pDetAlic2 = Money{};
        v_.operaImpFijo2 = Money{};
        Show(fx, {kBaseLabel, kBase, kRateLabel, kRate2, kFixedLabel, kFixed2}, true);
        Lock(fx, {kRate2, kFixed2}, false);
    } else if (type == 2 || type == 3) {
        v_.pDetBImp = Money{};
        v_.pDetAlic2 = Money{};
        v_.operaImpFijo2 = Money{};
        v_.pDetImpCalc = Money{};
        v_.pDetImpSel = Money{};
        Show(fx, {kBaseLabel, kBase, kRateLabel, kRate2, kFixedLabel, kFixed2}, false);
        v_.operaCalculo = type == 2 ? "NO GRAVADO" : "EXENTA";
    }
    return fx;
}

ScreenEffects PerceptionCalculator::leaveFreeFixedAmount(Money amount) {
    ScreenEffects fx;
    v_.operaImpFijo2 = amount;
    // A fixed amount replaces the base and the rate. Both are cleared and locked, and the tax is
    // the amount less any exemption.
    if (amount > Money{}) {
        v_.pDetBImp = Money{};
        v_.pDetAlic2 = Money{};
        Lock(fx, {kBase, kRate2}, true);
        v_.pDetImpCalc = amount;
        exemptionStep();
        perceiveStep();
    } else {
        Lock(fx, {kBase, kRate2}, false);
    }
    return fx;
}

// ---- parcels ----

bool PerceptionCalculator::parcelsListWanted() const {
    // The last code found decides only while it is the code in the box: 9999, a refused code or
    // one not found has no parcels.
    return deedDate_.year() >= 2017 && v_.operaNro == opera_.nro && opera_.inmue > 0 && !v_.parcelsTaken;
}

// The total becomes both the valuation and the base. Only a positive total marks the parcels as
// taken, so after a zero total the list is still wanted.
ScreenEffects PerceptionCalculator::parcelsTotal(Money total) {
    ScreenEffects fx;
    parcelsCode_ = v_.operaNro;
    v_.parcelsTotal = total;
    if (total > Money{})
        v_.parcelsTaken = true;
    v_.pDetValFis = total;
    v_.pDetBImp = total;
    Lock(fx, {kVal, kBase}, true);
    fx.statusText = "BI:" + FormatFixed(v_.pDetBImp, 10, 2);
    const int tipo = isFree() ? v_.operaTipo2 : opera_.tipo;
    // Operations of type 2 or 3 carry no tax, so the total is only shown for them.
    if (total > Money{} && tipo != 2 && tipo != 3) {
        valuationSequence(fx);
        if (fixedAmount() > Money{})
            fixedAmountSequence(fx);
    }
    return fx;
}

// ---- save ----

SaveCheck PerceptionCalculator::save(int codeInBox, const Notary* notary) {
    // Checks the notary and the free operation's texts first, then whether the code in the box is
    // the last one accepted without a message.
    SaveCheck out;
    ScreenEffects& fx = out.effects;
    errorState_ = kNoError;  // the warnings of the checks do not stop a save
    v_.operaNro = codeInBox;
    if (notary) {
        if (TrimRight(notary->name).empty()) {
            fx.messages.push_back("Debe Ingresar Nombre del Escribano/a");
            errorState_ = kNoNotaryName;
        }
        if (notary->cuit == 0) {
            fx.messages.push_back("Debe Ingresar CUIT del Escribano/a");
            errorState_ = kNoNotaryCuit;
        }
    }
    if (isFree()) {
        if (TrimRight(v_.operaDescrip2).empty()) {
            fx.messages.push_back("Debe Ingresar Descripción de la Operación");
            errorState_ = kNoFreeDescription;
        }
        if (TrimRight(v_.operaCalculo).empty()) {
            fx.messages.push_back("Debe Ingresar Base de Cálculo de la Operación");
            errorState_ = kNoFreeCalculation;
        }
    }
    // For a notary failure, the last failing notary message is repeated before "No Graba!".
    if (errorState_ != kNoError) {
        // The free operation's state is said once: its own message was the last one shown.
        switch (errorState_) {
        case kNoFreeDescription:
        case kNoFreeCalculation: break;
        case kNoNotaryName: fx.messages.push_back("Debe Ingresar Nombre del Escribano/a"); break;
        case kNoNotaryCuit: fx.messages.push_back("Debe Ingresar CUIT del Escribano/a"); break;
        default: break;
        }
        fx.messages.push_back(kNoGraba);
        out.refused = true;
        return out;
    }
    // A line is stored only for the code the last check accepted.
    if (codeInBox <= 0) {
        fx.messages.push_back(kNoSuchCode);
        out.refused = true;
    } else if (!lastCheckMessage_.empty()) {
        fx.messages.push_back(lastCheckMessage_);
        out.refused = true;
    } else if (codeInBox != lastAccepted_) {
        out.refused = true;
    }
    if (out.refused) {
        fx.messages.push_back(kNoGraba);
        return out;
    }
    // Only a positive amount to perceive makes the window ask how it is perceived.
    out.asksPerceived = v_.pDetImpSel > Money{};
    return out;
}

NewOperationLine PerceptionCalculator::lineToStore(const DeedKey& deed, const PerceivedAnswer& answer,
                                                   const Notary* notary) {
    // The free operation's typed description, type and rate are copied into the fields every line
    // is built from, so they are what gets stored.
    if (isFree()) {
        v_.operaDescrip = TrimRight(v_.operaDescrip2);
        v_.operaTipo = v_.operaTipo2;
        v_.pDetAlic = v_.pDetAlic2;
    }
    NewOperationLine l;
    l.deed = deed;
    l.operaNro = v_.operaNro;
    l.operaDesc = v_.operaDescrip;
    l.alic = v_.pDetAlic;
    l.bImp = v_.pDetBImp;
    l.cantAno = v_.pDetCantAno;
    l.fecInst = v_.pDetFecInst;
    l.fecVen = v_.pDetFecVen;
    l.impCalc = v_.pDetImpCalc;
    l.impSel = v_.pDetImpSel;
    // The perceived answer is used only when there is something to perceive. Otherwise the line
    // says "N" and the answer is ignored.
    if (v_.pDetImpSel > Money{}) {
        l.percibe = answer.percibe;
        l.noPerc = answer.noPerc;
        l.settlementYear = answer.year;
        l.settlementNumber = answer.number;
        l.impDeu = answer.impDeu;
    } else {
        l.percibe = "N";
    }
    l.masDe = v_.pDetMasDe;
    l.porExe = v_.pDetPorExe;
    l.sujeto = v_.pDetSujeto;
    l.tipExe = v_.pDetTipExe;
    l.tipo = v_.operaTipo;
    l.valFis = v_.pDetValFis;
    l.provin = v_.pDetProvin;
    l.operaCalc = v_.operaCalculo;
    l.resNro = v_.pDetResNro;
    l.resAno = v_.pDetResAno;
    // The notary's trimmed name is stored as the line's observation, with the CUIT beside it.
    if (notary) {
        l.obs = TrimRight(notary->name);
        l.exCuil = notary->cuit;
    }
    return l;
}

}  // namespace tarvi::operations
