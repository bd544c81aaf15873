// WCONSULTANOMENCLADOR, "Consulta Nomenclador": browse the nomenclator by code, concept and
// description, see one code's data, and (opened by an operation form) pick a code. From here
// the nomenclator is also imported, printed and one code's yearly values viewed.
#pragma once

#include "nomenclator/NomenclatorRow.h"
#include "shell/FormBase.h"

#include <map>
#include <string>

class QLabel;
class QPushButton;

namespace tarvi::shell {
class Grid;
class NumberBox;
class TextBox;
class UpperBox;
}  // namespace tarvi::shell

namespace tarvi::nomenclator {

class WCONSULTANOMENCLADOR : public shell::FormBase {
public:
    static constexpr const char* kName = "WCONSULTANOMENCLADOR";
    static constexpr int kBrowse = 1;

    WCONSULTANOMENCLADOR();

    // frAV18Opcion: 1 browse (no pick), any other value pick. frAV19Operan: not read on entry;
    // the picked code comes back in it, or what was passed when the form closes without a pick.
    static void GXObjDsp(int& frAV18Opcion, int& frAV19Operan);

    // What the form holds (tests read these).
    int foundCount() const { return found_; }
    const NomenclatorRow& focusedRow() const { return focused_; }

protected:
    void gx_Init_all() override;
    void loadPictures() override;
    void startEvent() override;
    void reloadGrids() override;
    void resetRowVariables() override;
    void display() override;
    void Gx_Enter_exec() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void readFocusedRow();
    void showDetail();
    void writeFocusedRowBack();
    void pick();
    void view();
    void importNomenclator();
    void printNomenclator();
    void rebuild();
    bool readTextFilters();
    void takeOverTextFilters();
    void bringToFront();

    // Parameters.
    int opcion_ = 0;
    int operan_ = 0;
    // Filters as last taken over (the code as typed, 0 or blank: no code filter; the texts with
    // their leading blanks and without trailing ones).
    std::string codeFilter_;
    std::string conceptFilter_;
    std::string descripFilter_;
    int found_ = 0;
    NomenclatorRow focused_;

    QLabel* background_ = nullptr;
    shell::NumberBox* edtCode_ = nullptr;
    shell::UpperBox* edtConcept_ = nullptr;
    shell::UpperBox* edtDescrip_ = nullptr;
    shell::NumberBox* edtFound_ = nullptr;
    shell::Grid* grid_ = nullptr;
    QPushButton* btnPick_ = nullptr;
    QPushButton* btnSearch_ = nullptr;
    QPushButton* btnImport_ = nullptr;
    QPushButton* btnPrint_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPushButton* btnView_ = nullptr;
    // Detail panel boxes by control name.
    std::map<std::string, shell::TextBox*> detail_;
};

}  // namespace tarvi::nomenclator
