// The deed editors: one form in three modes.
//   New    WNUEVAPERCEPCION "Nueva Percepción": a deed of the agent's protocol "A" or "B",
//          numbered by proposal, optionally bis of an earlier deed of the month;
//   Extra  WNUEVAPERCEPCIONEXTRA: a deed of another jurisdiction ("E"), number and year typed;
//   Modify WMODFICAPERCEPCION "Modifica Percepción": a recorded deed, its date and taxpayer.
// A new deed's header is written at the first "&Agregar"; the editor answers only for a header
// it inserted itself: it saves, annuls and, on every other way out, deletes that one, and never
// touches a deed stored under the same key by someone else. The modify editor deletes nothing;
// left after its lines changed, it brings the header's count and total up to date.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "common/Date.h"
#include "common/Keys.h"
#include "db/Outcome.h"
#include "deeds/DeedHeader.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tarvi::db {
class Transaction;
}  // namespace tarvi::db

namespace tarvi::shell {
class BackgroundPicture;
class DateBox;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::deed_entry {

class OperationsGrid;

inline constexpr const char* kMsgKeyTaken = "Ya existe Nro de Escritura!";
inline constexpr const char* kMsgBisTaken = "Ya existe Nro de Escritura Bis!";
inline constexpr const char* kMsgDateRequired = "Debe ingresar Fecha de Escritura!";
inline constexpr const char* kMsgNoDeed = "No existe la Escritura!";
inline constexpr const char* kMsgOutsidePeriod = "Fecha de Operación no corresponde al Periodo Declarado!";

class DeedEditor : public shell::FormBase {
    Q_OBJECT
public:
    enum class Mode { New, Extra, Modify };

    Mode mode() const { return mode_; }
    DeedKey deedKey() const;
    Date deedDate() const { return pcabFecha_; }
    int payerNumber() const { return pcabPadNro_; }
    bool headerWritten() const { return headerWritten_; }
    OperationsGrid* grid() const { return grid_; }

    // The user events.
    void addOperation();
    void deleteOperation();
    void viewOperation();
    void searchTaxpayer();
    void chooseTaxpayer(int index);
    void save();
    void annul();  // "Anular", or "Sin Efecto" in the modify editor
    void finishAnnulment(db::Transaction& tx, db::RecordOutcome done, statements::Lack lack);
    void cancel();
    void leaveProtocol();
    void bisClicked(bool ticked);
    void leaveDate();
    // The number or year typed becomes the deed's; false (said, and the key before kept) when it
    // names a stored deed or could not be checked.
    bool leaveKeyBox(bool numberBox);

    void Gx_Enter_exec() override;
    void display() override;
    bool holdsUnsavedWork() const override;

protected:
    DeedEditor(Mode mode, const char* name);

    void gx_Init_all() override;
    void loadCombos() override;
    void loadPictures() override;
    void startEvent() override;
    void reloadGrids() override;
    bool formKey(QKeyEvent* event) override;
    bool beforeUnload(bool frameClosing) override;
    bool confirmUserClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    StatementKey statement_;
    DeedKey given_;  // the modify editor's deed

private:
    bool newDeed() const { return mode_ != Mode::Modify; }
    // The value of the box being edited taken over before an event (a typed key is checked as
    // on leaving its box). false when the key typed was refused: the acts that write the deed
    // (add, save, annul) stop there.
    bool takeOver();
    // Closing the editor now would delete the deed's stored lines.
    bool discardsStoredLines() const;
    // "Esta seguro de Salir sin Grabar?": No keeps the editor and everything in it.
    bool agreesToLeave();
    void reload();
    // The modify editor's deed as stored now: its date and taxpayer shown, and kept as read for
    // the save's check. False (and said why) when it is not stored or could not be read.
    bool readStoredDeed();
    // The header update and, when due, the certificate: one transaction, committed or rolled
    // back before the outcome is returned (the procedures' boxes are shown by then).
    db::RecordOutcome writeSave(int deleteFlag, bool& certificateFailed, statements::Lack& lack);
    // Says why an act was refused, once, after its transaction ended. What another workstation
    // changed is said as such; a deed, statement or agent gone (or a deed being entered that was
    // annulled elsewhere) leaves nothing to do here, and the editor closes, deleting nothing.
    void tellRefusal(statements::Lack lack, db::RecordOutcome outcome, const std::string& consequence);
    // The next number of the protocol in the statement's year; false (said why, the number
    // shown kept) when it could not be read.
    bool propose();
    // After an insert met a stored key: a proposed key moves on, a bis or typed key stays.
    void keyTaken(long proposedNumber);
    void lockKey(bool locked);
    std::string deedText() const;

    Mode mode_;
    // The deed.
    std::string pcabEsPro_;
    long pcabEsNro_ = 0;
    int pcabEsAno_ = 0;
    int pcabEsBis_ = 0;
    int pcabEsSec_ = 0;
    Date pcabFecha_ = EmptyDate;
    int xbis_ = 0;
    int pcabPadNro_ = 0;
    std::int64_t pcabPadCuit_ = 0;
    std::string pcabPadNom_;
    std::string monthName_;
    std::string monthDigits_;
    // The bis working key: protocol, number, year, bis, sequence.
    std::string wkPro_;
    long wkNro_ = 0;
    int wkAno_ = 0;
    int wkBis_ = 0;
    int wkSec_ = 0;
    // The editor inserted the deed's header (new modes).
    bool headerWritten_ = false;
    // The first "&Agregar" went through: key and date locked.
    bool keyLocked_ = false;
    // Saved or annulled: closing leaves the deed as it is.
    bool settled_ = false;
    // Lines were added or deleted here (the modify editor refreshes the header's totals).
    bool linesChanged_ = false;
    bool searched_ = false;  // the name box replaced the taxpayer list for good
    // What the modify editor read of its header: a save over another workstation's later one is refused.
    deeds::DeedHeaderValues read_;

    shell::NumberBox* edtGXVDecano_ = nullptr;
    shell::TextBox* edtGXVMescara_ = nullptr;
    shell::TextBox* edtGXVMesdesc_ = nullptr;
    shell::DateBox* edtGXVPcabfecha_ = nullptr;
    QComboBox* cmbGXVPcabespro_ = nullptr;
    shell::TextBox* edtGXVPcabespro_ = nullptr;
    shell::NumberBox* edtGXVPcabesnro_ = nullptr;
    shell::NumberBox* edtGXVPcabesano_ = nullptr;
    QCheckBox* chkGXVXbis_ = nullptr;
    shell::NumberBox* edtGXVPcabesbis_ = nullptr;
    OperationsGrid* grid_ = nullptr;
    shell::NumberBox* edtGXVXcant_ = nullptr;
    shell::NumberBox* edtGXVXtotal_ = nullptr;
    QLabel* Titu1_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* viewButton_ = nullptr;
    QPushButton* annulButton_ = nullptr;
    QPushButton* Btn_bactividad_ = nullptr;
    QComboBox* dynGXVPcabpadnro_ = nullptr;
    shell::TextBox* edtGXVPcabpadnom2_ = nullptr;
    shell::NumberBox* edtGXVPcabpadcuit_ = nullptr;
    QPushButton* Grabo_ = nullptr;
    QPushButton* Btn_refresh_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    shell::BackgroundPicture* bmp2_ = nullptr;
};

class WNUEVAPERCEPCION : public DeedEditor {
    Q_OBJECT
public:
    static constexpr const char* kName = "WNUEVAPERCEPCION";
    WNUEVAPERCEPCION() : DeedEditor(Mode::New, kName) {}
    // The statement; comes back unchanged. Returns once the editor has closed.
    static void GXObjDsp(StatementKey& statement);
};

class WNUEVAPERCEPCIONEXTRA : public DeedEditor {
    Q_OBJECT
public:
    static constexpr const char* kName = "WNUEVAPERCEPCIONEXTRA";
    WNUEVAPERCEPCIONEXTRA() : DeedEditor(Mode::Extra, kName) {}
    static void GXObjDsp(StatementKey& statement);
};

class WMODFICAPERCEPCION : public DeedEditor {
    Q_OBJECT
public:
    static constexpr const char* kName = "WMODFICAPERCEPCION";
    WMODFICAPERCEPCION() : DeedEditor(Mode::Modify, kName) {}
    // The deed and its statement; both come back unchanged.
    static void GXObjDsp(DeedKey& deed, StatementKey& statement);
};

}  // namespace tarvi::deed_entry
