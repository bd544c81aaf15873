// The transaction form: inserts, updates, deletes or displays one row of one table
// ("INS", "UPD", "DLT", "DSP"). Derived forms declare their fields in order (key fields first,
// in key order) with the box that shows each, and give each field's rule:
//
//   class TLOCALIDAD : public shell::TransactionForm {
//   public:
//       static constexpr const char* kName = "TLOCALIDAD";
//       TLOCALIDAD() : TransactionForm(kName, "Localidad", "LOCALIDAD", ModePolicy::Fixed) {
//           addField("LocCod", edtLocCod_, true);   // field 1 (key)
//           addField("LocNom", edtLocNom_);         // field 2 ...
//           setButtons(btnConfirm_, btnCancel_);
//       }
//       static void GXObjDsp(std::string& mode, std::int64_t& code) {
//           shell::WaitingEntry<TLOCALIDAD> f; if (!f) return;
//           f->setEntryMode(mode); f->setKey({db::Value{code}});
//           if (!f.run()) return;
//           mode = f->entryMode(); code = f->fieldInteger(1);
//       }
//   protected:
//       bool checkRule(int field) override;       // message + false on failure
//       bool referenceChecks() override;          // delete refusals (warnings)
//   };
//
// The base does the rest: key check, chain of checks with the next field to check, confirm
// with the delete question, the row lock (another workstation's write is waited out, up to the
// connection's bound; past it "Registro reservado por otro"), the concurrency check against the
// old values ("<TABLE> fue modificada."), the write in one transaction (rolled back on failure,
// reported through ShowDbError, the form stays open with the user's values), moves, and the
// mode words in panel 1 of the status bar. The lock, the comparison and the write are the row
// editor's (db/RowEditor.h); the form speaks its outcome.
#pragma once

#ifndef Q_MOC_RUN  // moc of Qt 6.4 cannot parse <compare>, which these pull in
#include "db/Recordset.h"
#endif
#include "common/EditMode.h"
#include "db/Value.h"
#include "shell/FormBase.h"

#include <memory>
#include <optional>

class QAbstractButton;

namespace tarvi::db {
class RowEditor;
}

namespace tarvi::shell {

class TransactionForm : public FormBase {
    Q_OBJECT
public:
    enum class ModePolicy { Fixed, FollowsKey };

    TransactionForm(const QString& name, const QString& shortName, std::string table,
                    ModePolicy policy);
    ~TransactionForm() override;

    // The mode the form is in now (the entry passes it as "INS", "UPD", "DLT" or "DSP").
    EditMode mode() const { return mode_; }
    // The mode handed back to the caller, as the text callers pass.
    std::string entryMode() const;
    void setEntryMode(const std::string& mode);
    // The key fields' values from the entry parameters (in key order).
    void setKey(const std::vector<db::Value>& key);
    // Field values (1-based field numbers).
    const db::Value& fieldValue(int field) const;
    std::string fieldText(int field) const;
    std::int64_t fieldInteger(int field) const;
    Date fieldDate(int field) const;
    void setFieldValue(int field, const db::Value& v);
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    int keyCount() const;
    bool exitFlag() const { return exit_; }

    // The confirm (button, Enter on it, "Confir&mar"): true when it reached the write.
    bool confirm();
    // Moves: kMovePrev, kMoveNext, kMoveFirst, kMoveLast, kMoveSelect (FollowsKey forms).
    void move(int code);
    void GXMoveMnu(int code) override;
    bool GXDspMnu(const QString& id) override;
    void activated() override;

    // The word for a mode: "Inserta", "Actualiza", "Elimina", "Visualizar".
    static std::string ModeWord(EditMode mode);

protected:
    MenuKind menuKind() const override { return MenuKind::Standard; }
    bool enterConfirms() const override { return false; }

    // Field declaration, in order; key fields first.
    void addField(const std::string& column, QWidget* box, bool key = false);
    void setButtons(QAbstractButton* confirmButton, QAbstractButton* cancelButton);
    // The field's rule, after the base has read the box and shown the value again. No rule ever
    // meets a box holding a text it refuses (a date that is no date): such a box cannot be left,
    // no field is entered nor confirmed meanwhile. On failure: show the message and return false
    // (the base puts the focus back into the box).
    virtual bool checkRule(int /*field*/) { return true; }
    // Reference checks of a delete, in order; a refusal shows its warning and returns false.
    virtual bool referenceChecks() { return true; }
    // The message of the concurrency check ("LOCALIDAD fue modificada.").
    virtual std::string modifiedMessage() const;
    // The form's start event (after the tables are open).
    virtual void transactionStart() {}
    // Recordsets of the reference checks are the form's own; the main one is here.
    db::Recordset* table() { return rs_.get(); }

    void openTables() override;
    void startEvent() override;
    void onUnload() override;
    bool formKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field {
        std::string column;
        QWidget* box = nullptr;
        bool key = false;
        db::Value value;
    };
    // The confirm in `forcedMode` (Delete for the delete command) or, when None, in the mode
    // the checks leave.
    bool confirmIn(EditMode forcedMode);
    void readBox(int field);
    void showField(int field);
    void showAll();
    void clearNonKey();
    void showMode();
    bool chain(int from, int to);
    bool checkField(int field);
    bool keyCheck();
    // The key fields' values, in key order.
    std::vector<db::Value> keyValues() const;
    // Whether the boxes show the stored row of the key the fields hold now.
    bool showsRowOfKey() const;
    bool seekKey();
    void readStored();
    void loadFromStored();
    void rememberStored();  // the row shown is the one a write compares against
    bool write();
    void focusFirstEditable();
    int fieldOfBox(QObject* box) const;
    void fieldEntry(int field);

    std::string table_;
    ModePolicy policy_;
    EditMode mode_ = EditMode::Update;
    EditMode savedMode_ = EditMode::Update;
    std::vector<Field> fields_;
    std::vector<db::Value> stored_;
    bool storedFound_ = false;
    // The key of the stored row the boxes were last filled from (a move, a key check), while
    // what they show is still that row's, edits typed over it included; none when they show
    // no stored row, or one the concurrency check found changed since.
    std::optional<std::vector<db::Value>> shownKey_;
    bool changed_ = false;
    int nextCheck_ = 1;
    int focused_ = 0;
    bool exit_ = false;
    bool inChain_ = false;
    bool anyBoxFocused_ = false;
    bool inConfirm_ = false;
    std::unique_ptr<db::Recordset> rs_;  // the row shown and the moves
    std::unique_ptr<db::RowEditor> editor_;
    QAbstractButton* confirmButton_ = nullptr;
    QAbstractButton* cancelButton_ = nullptr;
};

}  // namespace tarvi::shell
