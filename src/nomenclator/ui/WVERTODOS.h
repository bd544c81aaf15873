// WVERTODOS, "Ver todos los valores": one nomenclator code read-only, with its rate, fixed
// amount and minimum before 2015 and for each year 2015 to 2023 (2024 is not shown here).
#pragma once

#include "nomenclator/NomenclatorRow.h"
#include "shell/FormBase.h"

#include <map>
#include <string>

class QLabel;
class QPushButton;

namespace tarvi::shell {
class TextBox;
}

namespace tarvi::nomenclator {

class WVERTODOS : public shell::FormBase {
public:
    static constexpr const char* kName = "WVERTODOS";

    WVERTODOS();

    // The code is passed by value: nothing is written back.
    static void GXObjDsp(int frAV7Operanr);

    // The box of a control name (tests read the texts shown).
    shell::TextBox* box(const std::string& name) const;

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    QString iconName() const override { return {}; }
    void gx_Init_all() override;
    void loadPictures() override;
    void openTables() override;
    void display() override;
    void GXMoveMnu(int code) override;
    void Gx_Enter_exec() override {}
    void resizeEvent(QResizeEvent* event) override;

private:
    void readCode();

    int operanr_ = 0;
    NomenclatorRow values_;
    QLabel* background_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    std::map<std::string, shell::TextBox*> boxes_;
};

}  // namespace tarvi::nomenclator
