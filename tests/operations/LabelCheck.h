// A check of a form's look: every label whole and clear of the boxes, in the fonts at hand.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>

namespace tarvi::test {

// Every label shows its whole text and keeps clear of the boxes, in the fonts at hand.
inline void ExpectLabelsClear(QWidget& form) {
    const auto children = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int labels = 0;
    for (const QWidget* w : children) {
        const auto* l = qobject_cast<const QLabel*>(w);
        if (!l || l->text().isEmpty() || l->isHidden() || l->wordWrap())
            continue;
        ++labels;
        const std::string text = l->text().toStdString();
        EXPECT_GE(l->width(), l->sizeHint().width()) << text << " is cut";
        EXPECT_GE(l->x(), 0) << text;
        for (const QWidget* b : children) {
            const bool box = qobject_cast<const QLineEdit*>(b) || qobject_cast<const QComboBox*>(b) ||
                             qobject_cast<const QAbstractButton*>(b) || qobject_cast<const QAbstractItemView*>(b);
            if (box && !b->isHidden()) {
                EXPECT_FALSE(l->geometry().adjusted(0, 0, 1, 0).intersects(b->geometry()))
                    << text << " touches " << b->objectName().toStdString();
            }
        }
    }
    EXPECT_GT(labels, 3);
}

}  // namespace tarvi::test
