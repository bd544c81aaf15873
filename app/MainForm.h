// MainForm: the program's MDI frame ("TARVI * ORVELDA *"). Its unload ends the program.
#pragma once

#include "shell/Frame.h"

namespace tarvi::shell {

class MainForm : public Frame {
    Q_OBJECT
public:
    explicit MainForm(QWidget* parent = nullptr);
};

}  // namespace tarvi::shell
