// The box of an identification number (CUIT, CUIL, CDI): up to 11 digits, which the person may
// separate with dashes ("20-12345678-6" is 20123456786), read by ParseIdNumberText. A sign, a
// separator that is not a dash between digits, or any other text is no identification number:
// left, the box says "Número inválido: escriba sólo las cifras, con o sin guiones.", keeps the
// focus, its text and the number it held, as every number box does with a text it refuses.
#pragma once

#include "shell/Boxes.h"

#include <string>

namespace tarvi::shell {

class IdNumberBox : public NumberBox {
    Q_OBJECT
public:
    static constexpr int kDigits = 11;
    static constexpr const char* kRefusal = "Número inválido: escriba sólo las cifras, con o sin guiones.";
    IdNumberBox(const QString& objectName, std::string picture, QWidget* parent = nullptr);

protected:
    ParsedNumber read(const std::string& text) const override;
    std::string refusalOf(const ParsedNumber& p) const override;
    // The calculator reads the box's text as an expression: it gets the digits without the
    // dashes, which it would otherwise take for subtractions.
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace tarvi::shell
