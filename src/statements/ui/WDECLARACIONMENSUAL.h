// WDECLARACIONMENSUAL "Declaración Mensual": one agent's monthly sworn statements, with their
// counts and amounts and a footer of totals. From here a statement is created or rectified,
// its deed register opened, deleted while it has no deeds, its detail printed, its
// presentation started, and its presented flag turned over by a click in the "P" column.
// The panel writes nothing itself: every change is a procedure's or a called form's, and the
// list is reloaded after each.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "common/Keys.h"
#include "common/Money.h"
#include "db/Outcome.h"

#include <optional>
#include <set>
#include <string>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
class Grid;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::statements {

class WDECLARACIONMENSUAL : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WDECLARACIONMENSUAL";
    // Grid columns by position.
    enum Column { kAgente, kAno, kMes, kSec, kP, kPeriodo, kTotalPercibido, kPagosAdelan, kMontoPagado,
                  kMontoDepositar, kCantEsc, kCantEscAnu, kConsEmitidas, kConsAnuladas, kCantPagosAdelan,
                  kEscNroP, kEscNroU, kNroConsP, kNroConsU, kColumns };

    WDECLARACIONMENSUAL();

    // frAV13Forma: 1 the agent is chosen in the panel, 0 fixed to frAV14Maeage. Both come back
    // unchanged. Returns once the panel has closed (at once when it is already open).
    static void GXObjDsp(int& frAV13Forma, std::string& frAV14Maeage);

    shell::Grid* grid() const { return ctrS17gs_; }
    const std::string& agent() const { return agent_; }
    int totgenera() const { return totgenera_; }
    int xpres() const { return xpres_; }
    Money decmontodepositar() const { return decmontodepositar_; }

    // The commands of the buttons (each runs as an event of the form).
    void newStatement();
    void workWithStatement();
    void deleteStatement();
    void printDetail();
    void generate();
    void togglePresented();

    void Gx_Enter_exec() override;
    void GXMoveMnu(int code) override;
    void display() override;

protected:
    void gx_Init_all() override;
    void loadCombos() override;
    void loadPictures() override;
    void startEvent() override;
    void beforeLoad() override;
    void reloadGrids() override;
    void resetRowVariables() override;
    bool formKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A year or filter changed in its box marks the list for reloading (keeping the position).
    void takeOverYearAndFilter();
    // Leaving the agent box: the agent number shown, the list reloaded from the top.
    void leaveAgent();
    // The current line into the current statement; false with an empty list or no line.
    bool readLine();
    // DecPresentada as stored now (another workstation may have presented it meanwhile); none
    // (and said why) when it could not be read.
    std::optional<bool> presentedNow();
    void reload(bool keepPosition);
    // Notes whether the statement's totals were brought up to date by the recomputation that
    // gave `outcome`: the list shows no figures of a statement whose totals are not.
    void noteTotals(const StatementKey& key, db::RecordOutcome outcome);

    int frAV13Forma_ = 0;
    std::string frAV14Maeage_;
    std::string agent_;
    int xfiltro_ = 0;
    int xano_ = 0;
    bool unread_ = false;  // the statements could not be read at the last reload: no list, no totals
    int totgenera_ = 0;
    int xpres_ = 0;
    Money decmontodepositar_;
    bool amountKnown_ = true;  // false when a statement in it has figures not up to date
    StatementKey current_;
    // The statements whose last recomputation here failed: their stored figures may leave out
    // deeds saved since, so the list shows none until one goes through.
    std::set<StatementKey> notUpToDate_;

    QComboBox* dynGXVMaeagente_ = nullptr;
    shell::TextBox* edtGXVMaeagente2_ = nullptr;
    QCheckBox* chkGXVXfiltro_ = nullptr;
    shell::NumberBox* edtGXVXano_ = nullptr;
    shell::Grid* ctrS17gs_ = nullptr;
    shell::NumberBox* edtGXVTotgenera_ = nullptr;
    shell::NumberBox* edtGXVXpres_ = nullptr;
    shell::NumberBox* edtGXVDecmontodepositar_ = nullptr;
    QPushButton* Btn_nuevo_ = nullptr;
    QPushButton* Btn_modificar_ = nullptr;
    QPushButton* Btn_borrar_ = nullptr;
    QPushButton* Btn_emision_ = nullptr;
    QPushButton* Btn_genera_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    shell::BackgroundPicture* bmp2_ = nullptr;
};

}  // namespace tarvi::statements
