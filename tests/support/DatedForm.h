// A waiting form with the standard menu (the menu bar shows while it is active) and one date box
// whose leave rule is counted: the window tests open a chain of them.
#pragma once

#include "shell/Boxes.h"
#include "shell/FormBase.h"
#include "shell/FormParts.h"

#include <QVBoxLayout>

namespace tarvi::test {

template <const char* Name>
class DatedForm : public shell::FormBase {
public:
    static constexpr const char* kName = Name;
    DatedForm() : FormBase(kName, QStringLiteral("Fecha")) {
        auto* layout = new QVBoxLayout(this);
        date = new shell::DateBox(QStringLiteral("edtFecha"));
        layout->addWidget(date);
    }
    static void GXObjDsp() {
        shell::WaitingEntry<DatedForm> f;
        if (f)
            f.run();
    }
    shell::DateBox* date;
    int leaves = 0;

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == date && shell::RunsLeaveRule(watched, event))
            ++leaves;
        return FormBase::eventFilter(watched, event);
    }
};

}  // namespace tarvi::test
