// A check of a form's look: every label whole and clear of the boxes, in the fonts at hand.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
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

// Every button shows its whole caption (a picture button keeps its place) and no two overlap.
inline void ExpectButtonsWhole(QWidget& form) {
    const auto buttons = form.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    for (const QAbstractButton* b : buttons) {
        if (b->isHidden())
            continue;
        const std::string name = b->objectName().toStdString();
        QString caption = b->text();
        caption.remove(QLatin1Char('&'));
        if (!caption.isEmpty()) {
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(caption) + 8)
                << name << " cuts \"" << caption.toStdString() << "\"";
        }
        for (const QAbstractButton* other : buttons) {
            if (other != b && !other->isHidden()) {
                EXPECT_FALSE(b->geometry().intersects(other->geometry()))
                    << name << " covers " << other->objectName().toStdString();
            }
        }
    }
}

// Every grid lies inside one of the form's panels.
inline void ExpectGridsInside(QWidget& form) {
    const auto children = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int grids = 0;
    for (const QWidget* g : children) {
        if (!qobject_cast<const QAbstractItemView*>(g) || g->isHidden())
            continue;
        ++grids;
        bool inside = false;
        for (const QWidget* p : children)
            if (p->metaObject() == &QFrame::staticMetaObject && p->geometry().contains(g->geometry()))
                inside = true;
        EXPECT_TRUE(inside) << g->objectName().toStdString() << " runs past its panel";
    }
    EXPECT_GT(grids, 0);
}

}  // namespace tarvi::test
