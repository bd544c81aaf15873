/*
 * Builds and places the operation forms' controls from designed twip coordinates, then adjusts the
 * layout to the fonts actually present. Labels and lists widen to their text, and button rows
 * refit to their captions while staying centred. The plain QFrame panels under them grow to hold
 * what grew.
 */
#include "operations/ui/OperationLooks.h"

#include "shell/Boxes.h"
#include "shell/FormParts.h"
#include "shell/Pictures.h"

#include <QAbstractButton>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tarvi::operations {

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
    // Integer division truncates: 1500 twips and 1510 twips both become 100 pixels.
    int w15 = width / 15;
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty())
        w15 = std::max(w15, label->sizeHint().width());
    w->setGeometry(left / 15, top / 15, w15, height / 15);
}

void ButtonPicture(QAbstractButton* button, const QString& picture, const QString& caption) {
    // The text is cleared first so a picture that loads shows alone; the caption comes back only
    // when no icon was set.
    button->setText(QString());
    shell::SetButtonPicture(button, picture);
    if (button->icon().isNull())
        button->setText(caption);
}

void FitButtonRow(QFrame* panel, const std::vector<QPushButton*>& buttons) {
    if (buttons.empty())
        return;
    // Gaps are measured before any button is resized, so the refit row keeps the designed spacing.
    std::vector<int> gaps;
    for (std::size_t i = 1; i < buttons.size(); ++i)
        gaps.push_back(buttons[i]->x() - buttons[i - 1]->geometry().right() - 1);
    const QRect before(buttons.front()->geometry().topLeft(), buttons.back()->geometry().bottomRight());
    // The designed margins between the row and the panel edges are kept when the panel grows
    // below.
    const int marginLeft = before.left() - panel->x();
    const int marginRight = panel->geometry().right() - before.right();
    int rowWidth = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* b = buttons[i];
        // A picture-only button has no text and keeps its designed size.
        if (!b->text().isEmpty())
            shell::FitButton(b, b->size());
        rowWidth += b->width() + (i > 0 ? gaps[i - 1] : 0);
    }
    // The row is centred on the designed row: centre x 200 and a new row width of 150 start it at
    // 125.
    int x = before.center().x() - rowWidth / 2;
    const int rowLeft = x;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->move(x, buttons[i]->y());
        x += buttons[i]->width() + (i + 1 < buttons.size() ? gaps[i] : 0);
    }
    int rowBottom = 0;
    for (const QPushButton* b : buttons)
        rowBottom = std::max(rowBottom, b->geometry().bottom());
    QRect area = panel->geometry();
    // The panel only grows. Each edge moves outward when the row plus its margin needs it, never
    // inward. The bottom leaves 2 pixels below the lowest button.
    area.setLeft(std::min(area.left(), rowLeft - marginLeft));
    area.setRight(std::max(area.right(), x - 1 + marginRight));
    area.setBottom(std::max(area.bottom(), rowBottom + 2));
    panel->setGeometry(area);
}

QFrame* NamedPanel(QWidget* parent, const char* name, QColor fill, QColor border) {
    auto* panel = new QFrame(parent);
    const QString n = QString::fromLatin1(name);
    panel->setObjectName(n);
    // The object-name selector keeps the fill and border from cascading to the frames and labels
    // inside the panel.
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid %3; }")
                             .arg(n, fill.name(), border.name()));
    return panel;
}

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text) {
    QLabel* l = shell::MakeLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLabel* StyledLabel(QLabel* label, const char* family, double points, const QColor& colour) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return label;
}

QComboBox* NamedList(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setFont(shell::BoxFont());
    return c;
}

namespace {

// The smallest panel (a plain filled rectangle) other than `except` that holds the whole of
// `area`, if any.
QFrame* PanelUnder(const QWidget* form, const QRect& area, const QWidget* except = nullptr) {
    QFrame* under = nullptr;
    for (QFrame* f : form->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
        // The exact metaObject test excludes QFrame subclasses such as QLabel, so only plain
        // frames count as panels.
        if (f == except || f->metaObject() != &QFrame::staticMetaObject || !f->geometry().contains(area))
            continue;
        const auto size = [](const QRect& r) { return r.width() * r.height(); };
        if (!under || size(f->geometry()) < size(under->geometry()))
            under = f;
    }
    return under;
}

}  // namespace

void FitListsToItems(QWidget* form) {
    constexpr int kMargin = 2;
    for (QComboBox* list : form->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly)) {
        // Measured now: a hint taken before the items were in would be that of an empty list.
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        const int wanted = list->sizeHint().width();
        if (list->width() >= wanted)
            continue;
        QRect g = list->geometry();
        g.setWidth(wanted);
        // The panel it lies on grows as far as the panel under that one allows; what is still
        // missing is taken on the left.
        if (QFrame* panel = PanelUnder(form, list->geometry())) {
            QRect area = panel->geometry();
            if (g.right() > area.right() - kMargin) {
                const QFrame* outer = PanelUnder(form, area, panel);
                // With no enclosing panel, the form's own right edge bounds the growth.
                const int limit = outer ? outer->geometry().right() - kMargin : form->width() - 1;
                // Example: panel right 300, list right 320, limit 310. The panel right becomes
                // min(322, 310) = 310, and the std::max keeps it from ever shrinking.
                area.setRight(std::max(area.right(), std::min(g.right() + kMargin, limit)));
                panel->setGeometry(area);
            }
            if (g.right() > area.right() - kMargin)
                g.moveRight(area.right() - kMargin);
        }
        list->setGeometry(g);
    }
}

shell::NumberBox* NamedNumber(QWidget* parent, const char* name, int digits, int decimals, const char* picture) {
    auto* b = new shell::NumberBox(QString::fromLatin1(name), digits, decimals, picture, parent);
    b->setAlignment(Qt::AlignRight);
    b->setFont(shell::BoxFont());
    return b;
}

}  // namespace tarvi::operations
