// The payment forms stand their controls where the designed form has them, in twips.
#pragma once

#include <QWidget>

namespace tarvi::payments {

inline void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(left / 15, top / 15, width / 15, height / 15);
}

}  // namespace tarvi::payments
