// WOPERACIONES "Percepciones": the deed register of one statement. Lists the statement's deed
// headers in deed-key order, coloured by their state (annulled; advance-payment slip without
// or with a payment date), totals them in a footer, and opens the deed editors, the
// certificate printout, the slip panel and the re-activation of an annulled deed. Every
// closing recomputes the statement's totals.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "common/Keys.h"
#include "common/Money.h"
#include "db/DeedRecords.h"

#include <string>

class QComboBox;
class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
class Grid;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::deeds {

class WOPERACIONES : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WOPERACIONES";
    WOPERACIONES();

    // frAV10Forma (0) and the statement; all come back unchanged. Returns once the register
    // has closed (at once when it is already open): false when its close could not bring the
    // statement's totals up to date (said why), true otherwise.
    static bool GXObjDsp(int& frAV10Forma, StatementKey& statement);

    shell::Grid* grid() const { return ctrS10gs_; }
    int xperce() const { return xperce_; }
    Money pcabtotalsel() const { return pcabtotalsel_; }
    int xpagos() const { return xpagos_; }
    Money xtotalpago() const { return xtotalpago_; }
    Date dueDate() const { return dueDate_; }

    // The list loaded anew and shown from its first row (F5, the refresh command).
    void reloadFromTop();

    void newDeed();
    void otherJurisdictionDeed();
    void modifyDeed();
    void printCertificate();
    void paymentSlip();
    void activateDeed();

    void display() override;

protected:
    void gx_Init_all() override;
    void loadCombos() override;
    void loadPictures() override;
    void startEvent() override;
    void beforeLoad() override;
    void reloadGrids() override;
    void resetRowVariables() override;
    void onUnload() override;

private:
    // The current row into the current deed; false with an empty list or no row.
    bool readRow();
    DeedKey currentKey() const;
    // An action that changed nothing: the current row written again from the current deed.
    void rewriteCurrentRow();
    // The statement's due date read into dueDate_; false (and said) when it could not be read.
    bool readDueDate();
    // Counts a deed in the footer: every deed, and the total and paid slips of those in force.
    void addToFooter(const db::PercabeRecord& deed);
    // The colour style of a deed's row (its number in the grid), -1 for none.
    int rowStyle(const db::PercabeRecord& deed);
    std::vector<int> colouredColumns_;  // the shown columns a row's colour covers (not the sequence)

    int frAV10Forma_ = 0;
    StatementKey statement_;
    Date dueDate_ = EmptyDate;
    bool dueDateRead_ = false;  // false while the statement's row could not be read
    bool unread_ = false;       // the deeds could not be read at the last reload: no list, no totals
    bool totalsUpToDate_ = true;  // false when the close could not recompute the statement's totals
    db::PercabeRecord deed_;
    int xperce_ = 0;
    Money pcabtotalsel_;
    int xpagos_ = 0;
    Money xtotalpago_;

    QComboBox* dynGXVMaeagente_ = nullptr;
    shell::TextBox* edtGXVPeriodo_ = nullptr;
    shell::Grid* ctrS10gs_ = nullptr;
    shell::NumberBox* edtGXVXperce_ = nullptr;
    shell::NumberBox* edtGXVPcabtotalsel_ = nullptr;
    shell::NumberBox* edtGXVXpagos_ = nullptr;
    shell::NumberBox* edtGXVXtotalpago_ = nullptr;
    QPushButton* Btn_nuevaop_ = nullptr;
    QPushButton* Btn_modifica_ = nullptr;
    QPushButton* Btn_emision_ = nullptr;
    QPushButton* Btn_pago_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    QPushButton* Btn_activa_ = nullptr;
    QPushButton* Btn_extra_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::deeds
