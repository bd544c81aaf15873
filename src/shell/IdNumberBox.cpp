/*
 * An identification-number box: its text is read as up to kDigits digits, and it is refused with
 * its own messages for too many digits, unreadable text or a negative value.
 */
#include "shell/IdNumberBox.h"

#include <QMouseEvent>

namespace tarvi::shell {

IdNumberBox::IdNumberBox(const QString& objectName, std::string picture, QWidget* parent)
    : NumberBox(objectName, kDigits, 0, std::move(picture), parent) {}

ParsedNumber IdNumberBox::read(const std::string& text) const { return ParseIdNumberText(text, kDigits); }

std::string IdNumberBox::refusalOf(const ParsedNumber& p) const {
    // With kDigits at 11, the message says up to 11 digits.
    if (p.tooManyWholeDigits)
        return "Número inválido: admite hasta " + std::to_string(kDigits) + " cifras.";
    // A negative number is what the calculator can give: no identification number either.
    if (!p.readable || p.value < Money{})
        return kRefusal;
    // Anything else gets the ordinary number box's checks.
    return NumberBox::refusalOf(p);
}

void IdNumberBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && !calculator() && TakesValues(this) && isReadable()) {
        const Money number = value();
        // "20-12345678-6" becomes "20123456786", and zero becomes an empty text, before the base
        // class handles the press.
        setText(number.isZero() ? QString() : QString::number(number.units()));
    }
    NumberBox::mousePressEvent(event);
}

}  // namespace tarvi::shell
