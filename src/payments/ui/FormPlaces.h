// The payment forms stand their controls where the designed form has them, in twips.
#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace tarvi::payments {

inline void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(left / 15, top / 15, width / 15, height / 15);
}

// A label never cuts its text: the fonts here run wider than the designed ones.
inline void Place(QLabel* label, int left, int top, int width, int height) {
    label->setGeometry(left / 15, top / 15, std::max(width / 15, label->sizeHint().width()),
                       std::max(height / 15, label->sizeHint().height()));
}

// A label that must end before `rightEdge` (twips), where a box begins: its font is made
// smaller until the text fits there, rather than running into the box.
inline void PlaceBefore(QLabel* label, int left, int top, int rightEdge, int height) {
    constexpr int kGap = 4;  // pixels between the text and the box
    const int room = rightEdge / 15 - left / 15 - kGap;
    QFont font = label->font();
    for (int step = 0; step < 16 && label->sizeHint().width() > room; ++step) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        label->setFont(font);
    }
    label->setGeometry(left / 15, top / 15, room, std::max(height / 15, label->sizeHint().height()));
}

// A filled rectangle of the form, by its control name.
inline QFrame* Rectangle(QWidget* parent, const char* name, QColor fill, QColor border) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid %3; }")
                             .arg(QString::fromLatin1(name), fill.name(), border.name()));
    return frame;
}

}  // namespace tarvi::payments
