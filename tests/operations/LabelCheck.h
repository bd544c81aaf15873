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

// Every list is wide enough to show its longest item, and clear of the other boxes.
inline void ExpectListsWhole(QWidget& form) {
    const auto children = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* w : children) {
        const auto* list = qobject_cast<const QComboBox*>(w);
        if (!list)
            continue;
        const std::string name = list->objectName().toStdString();
        EXPECT_GE(list->width(), list->sizeHint().width()) << name << " cuts its longest item";
        for (const QWidget* b : children) {
            const bool box = qobject_cast<const QLineEdit*>(b) || qobject_cast<const QComboBox*>(b);
            if (box && b != w && !b->isHidden() && !w->isHidden()) {
                EXPECT_FALSE(w->geometry().intersects(b->geometry())) << name << " covers " << b->objectName().toStdString();
            }
        }
    }
}

// A panel lying on another (the exemption group on the operation's panel) is drawn above it,
// and a list placed on a panel stays inside it.
inline void ExpectPanelsInOrder(QWidget& form) {
    const auto children = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const QObjectList& stack = form.children();  // bottom first
    auto panel = [](const QWidget* w) { return w->metaObject() == &QFrame::staticMetaObject; };
    for (const QWidget* inner : children) {
        if (!panel(inner) || inner->isHidden())
            continue;
        for (const QWidget* outer : children) {
            if (outer == inner || !panel(outer) || !outer->geometry().contains(inner->geometry()))
                continue;
            EXPECT_GT(stack.indexOf(inner), stack.indexOf(outer))
                << inner->objectName().toStdString() << " is hidden under " << outer->objectName().toStdString();
        }
    }
    for (const QWidget* list : children) {
        if (!qobject_cast<const QComboBox*>(list) || list->isHidden())
            continue;
        for (const QWidget* p : children)
            if (panel(p) && p->geometry().contains(list->geometry().topLeft())) {
                EXPECT_TRUE(p->geometry().contains(list->geometry()))
                    << list->objectName().toStdString() << " runs past " << p->objectName().toStdString();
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
