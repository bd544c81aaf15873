// The stamp-tax computation of one operation of a deed, without widgets.
//
// How an entry panel drives it
// ----------------------------
// The panel owns one PerceptionCalculator for as long as it is open and binds its controls to
// values(). Every panel event is one call:
//   - opening: start();
//   - leaving a box: read the box's text into its value (ParseNumberText with the box's digits,
//     ParseDateText for the date) and call the box's leave...() method with that value;
//   - clicking a list: the click...() method with the chosen code;
//   - boxes with no rule of their own (Base de Calculo, resolution number, "Mas de") only store
//     their value with the set...() methods;
//   - after leaveCode, when its parcelsStep is set and parcelsListWanted(), open the parcel list
//     with values().parcelsTotal and lastCodeFound().baseImp, and hand what it returns to
//     parcelsTotal();
//   - Grabo: save(codeInBox); when it is not refused and asksPerceived, open the perceived-or-not
//     dialog; with answer 1 (or no dialog) take lineToStore(...) and hand it to PGRABADETALLE.
// The other-jurisdiction panel builds it with PanelVariant::OtherJurisdiction, runs its own
// notary gate and real-estate check before leaveCode, and passes its Notary to save() and
// lineToStore().
// Each call returns ScreenEffects: the panel applies them in this order: controls shown or
// hidden, locked or unlocked, captions, then shows every value of values() again, then the
// status text, the messages in order (information boxes with the application title), the
// focus, and closes itself after the event when closeAfterEvent is set.
// Each event recomputes from the values at hand and overwrites the results; nothing is
// recomputed at save.
#pragma once

#include "common/Date.h"
#include "common/Keys.h"
#include "common/Money.h"
#include "db/Context.h"
#include "nomenclator/NomenclatorRow.h"
#include "operations/OperationLines.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvi::operations {

// Which entry panel computes: the agent's own deeds, or deeds of another jurisdiction
// (its own date rules for codes 184 and 135, and no free-operation path for 9999).
enum class PanelVariant { Own, OtherJurisdiction };

// Error state of the panel: warnings of the checks; the save clears it.
enum ErrorState : int {
    kNoError = 0,
    kInstrumentAfterDeed = 1,
    kInstrumentAfterToday = 2,
    kInstrumentExpired = 3,
    kCodeRefused = 5,
    kNoFreeDescription = 6,
    kNoFreeCalculation = 7,
    kNoNotaryName = 8,
    kNoNotaryCuit = 9,
};

// What an event asks of the screen. Control names are the panel's objectNames.
struct ScreenEffects {
    std::map<std::string, bool> shown;           // control -> visible
    std::map<std::string, bool> locked;          // control -> read-only
    std::map<std::string, std::string> captions; // label -> text
    std::optional<std::string> statusText;       // the status bar's third panel
    std::vector<std::string> messages;           // information boxes, in order
    std::string focus;                           // control to focus; empty: focus stays
    bool closeAfterEvent = false;                // the panel closes after this event
};

struct CodeCheck {
    ScreenEffects effects;
    bool parcelsStep = false;  // the parcels step follows (not after a date-rule refusal)
};

struct SaveCheck {
    ScreenEffects effects;
    bool refused = false;        // "No Graba!": nothing stored, the panel stays open
    bool asksPerceived = false;  // tax to perceive above 0: the perceived-or-not dialog comes next
};

// What the perceived-or-not dialog returns with answer 1.
struct PerceivedAnswer {
    std::string percibe;  // PDetPercibe "S" or "N"
    int noPerc = 0;       // PDetNoPerc: NotPerceivedReason
    int year = 0;         // liquidation or plan year
    long number = 0;      // liquidation or plan number
    Money impDeu;         // PDetImpDeu
};

// Notary of a deed of another jurisdiction.
struct Notary {
    std::string name;        // PDetObs
    std::int64_t cuit = 0;   // PDetExCuil, 11 digits
};

// Every value of the operation as the panel shows it.
struct OperationValues {
    int operaNro = 0;            // the code box
    std::string operaDescrip;    // OperaDescrip of the last code found
    std::string operaCalculo;    // "Base de Calculo"
    int operaTipo = 0;           // OperationType of the last code found
    Money pDetValFis;            // valuation
    Money pDetBImp;              // taxable base
    int pDetCantAno = 0;         // years or quantity
    int pDetMasDe = 0;
    int xotorga = 0;             // grantors (not stored)
    int pDetSujeto = 0;
    int pDetTipExe = 0;
    long pDetResNro = 0;
    int pDetResAno = 0;
    Money pDetPorExe;            // exemption per cent, 0..100
    Money pDetAlic;              // rate in per cent
    Money pDetImpCalc;           // computed tax
    Money pDetImpSel;            // tax to perceive
    std::string pDetProvin;      // "S", "N" or empty
    Date pDetFecInst;
    Date pDetFecVen;
    // The free operation 9999.
    std::string operaDescrip2;
    int operaTipo2 = 0;
    Money pDetAlic2;             // rate in per cent
    Money operaImpFijo2;
    // The parcels of a real-estate operation.
    Money parcelsTotal;
    bool parcelsTaken = false;
};

class PerceptionCalculator {
public:
    PerceptionCalculator(Context& ctx, Date deedDate, PanelVariant variant = PanelVariant::Own);

    const OperationValues& values() const { return v_; }
    int errorState() const { return errorState_; }
    bool provincialConfirmed() const { return provincialConfirmed_; }
    // The working rate (a fraction), minimum and fixed amount of the last code found.
    Money workingRate() const { return rate_; }
    Money workingMinimum() const { return minimum_; }
    Money workingFixed() const { return fixed_; }
    const nomenclator::NomenclatorRow& lastCodeFound() const { return opera_; }

    // Opening: the layout before any code.
    ScreenEffects start();

    // edtGXVOperanro left: code check, yearly values, starting values and layout.
    CodeCheck leaveCode(int code);
    // edtGXVPdetfecinst left with a readable date (EmptyDate when emptied).
    ScreenEffects leaveInstrumentDate(Date date);
    // cmbGXVPdetsujeto clicked (layout of the exemption group) and left (computation).
    ScreenEffects clickSujeto(int sujeto);
    ScreenEffects leaveSujeto(int sujeto);
    // cmbGXVPdettipexe clicked; edtGXVPdetresano left.
    ScreenEffects clickExemptionKind(int kind);
    ScreenEffects leaveResolutionYear(int year);
    // edtGXVPdetporexe left. A per cent outside 0..100 (its box refuses it) is not taken and
    // nothing is computed from it: the values stay as they were.
    ScreenEffects leaveExemptionPercent(Money perCent);
    ScreenEffects leaveValuation(Money valuation);
    ScreenEffects leaveBase(Money base);
    ScreenEffects leaveYears(int years);
    ScreenEffects leaveGrantors(int grantors);
    // cmbGXVPdetprovin clicked: the choice is only taken (the rule runs when the list is left).
    void setProvincial(const std::string& text);
    // cmbGXVPdetprovin left with its text.
    ScreenEffects leaveProvincial(const std::string& text);
    // The free operation's boxes.
    ScreenEffects leaveFreeDescription(const std::string& text);
    ScreenEffects leaveFreeRate(Money perCent);
    ScreenEffects clickFreeType(int type);
    ScreenEffects leaveFreeFixedAmount(Money amount);

    // Boxes without a rule: only the value is kept.
    void setCalculo(const std::string& text) { v_.operaCalculo = text; }
    void setResolutionNumber(long number) { v_.pDetResNro = number; }
    void setMasDe(int ticked) { v_.pDetMasDe = ticked ? 1 : 0; }

    // Whether the parcels step opens the parcel list now: deed of 2017 or later, the code in the
    // box is the last code found and real estate, and no total above 0 was taken for it yet.
    bool parcelsListWanted() const;
    // The parcel list returned `total`: valuation = base = total (both locked), "BI:" in the
    // status bar, and the tax recomputed from it. The total, its mark and the locks belong to
    // the code in the box: leaving the code box with another code (9999 too) clears them, with
    // the valuation, base and taxes they gave.
    ScreenEffects parcelsTotal(Money total);

    // Grabo: clears the error state and runs the checks of the save. `notary` is given by the
    // other-jurisdiction panel.
    SaveCheck save(int codeInBox, const Notary* notary = nullptr);
    // The line to store once the save was not refused: `answer` is the perceived-or-not
    // dialog's (ignored when the tax to perceive is 0 or below). Takes over the free
    // operation's description, type and rate.
    NewOperationLine lineToStore(const DeedKey& deed, const PerceivedAnswer& answer,
                                 const Notary* notary = nullptr);

private:
    bool isFree() const;
    Money rateOf() const;
    Money fixedAmount() const;   // the working fixed amount (OperaImpFijo2 for 9999)
    Money fixedTax() const;      // fixed amount, times the grantors for codes 20 and 22
    // The shared steps; each rounding lives in one of them.
    void valuationStep();
    void rateStep();
    void minimumStep(ScreenEffects& fx);
    void exemptionStep();
    void perceiveStep();
    void halveForCode26(ScreenEffects& fx);
    // rate, minimum, exemption, code 26's half, perceive
    void rateSequence(ScreenEffects& fx);
    void valuationSequence(ScreenEffects& fx);
    void fixedAmountSequence(ScreenEffects& fx);
    void instrumentDateRule(ScreenEffects& fx);
    std::string dateRuleRefusal(int code) const;
    void applyYearlyValues();
    void applyStartingValues(ScreenEffects& fx);
    void applyLayout(ScreenEffects& fx);
    // The values and boxes of a line before any code.
    void startLine(ScreenEffects& fx);
    // Leaving the code box with `code`: what belonged to another code goes.
    void leaveCodeBehind(int code, ScreenEffects& fx);
    bool layoutLocksBase() const;
    void showFreeOperation(ScreenEffects& fx);
    bool fromDate(int year, int month, int day) const;

    Context& ctx_;
    Date deedDate_;
    PanelVariant variant_;
    OperationValues v_;
    nomenclator::NomenclatorRow opera_;     // the last code found
    Money rate_, minimum_, fixed_;
    int errorState_ = kNoError;
    bool provincialConfirmed_ = false;
    // The last code check: the code it accepted (0 none), and its refusal message.
    int lastAccepted_ = 0;
    std::string lastCheckMessage_;
    // The code of the last code check, and the code the parcels' total was applied to (its
    // valuation and base locked), if any.
    int checkedCode_ = 0;
    std::optional<int> parcelsCode_;
};

// Years factor of code 7 and the quantity multiplier of the years event.
int YearsFactor(int years);
int QuantityMultiplier(int quantity);

}  // namespace tarvi::operations
