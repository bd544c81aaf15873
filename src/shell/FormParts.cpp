/*
 * Builds the shared pieces that forms stand on and decides which focus-outs count as a person
 * leaving a control. The background label sits under its form and follows the form's resizes
 * through an event filter installed on it. The panel, label, font and button helpers are plain
 * factories. Three marks feed the leave checks: a dynamic property for controls that only show,
 * another set on a form to hush its controls' leaves, and a count of live ProgramFocusMove
 * objects. IsUserLeave reads these marks up the control's parents, and RunsLeaveRule adds the
 * enabled and read-only checks on top.
 */
#include "shell/FormParts.h"

#include "shell/Pictures.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>


namespace tarvi::shell {

BackgroundPicture::BackgroundPicture(QWidget* form, QString picture, const QString& objectName)
    : QLabel(form), picture_(std::move(picture)) {
    setObjectName(objectName);
    // Mouse presses pass through to the controls lying over the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    lower();
    form->installEventFilter(this);
}

void BackgroundPicture::load() {
    shell::SetPicture(this, picture_, true);
    // Each time the picture is sized to the form it is lowered again, so it stays under every
    // sibling.
    setGeometry(parentWidget()->rect());
    lower();
}

bool BackgroundPicture::eventFilter(QObject* watched, QEvent* event) {
    // Only the form's own resizes move the picture, and the event still goes on to the base class.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        lower();
    }
    return QLabel::eventFilter(watched, event);
}

QFrame* MakePanel(QWidget* parent, QColor fill, QColor border) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("panel"));
    // Scoped to the frame itself, so the boxes on it keep their own look.
    panel->setStyleSheet(QStringLiteral("QFrame#panel { background-color: %1; border: 1px solid %2; }")
                             .arg(fill.name(), border.name()));
    return panel;
}

QLabel* MakeLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QFont BoxFont() { return QFont(QStringLiteral("Courier New"), 9); }

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

void FitButton(QPushButton* button, QSize least) {
    // expandedTo keeps the larger of each dimension: least 75x23 with a size hint of 90x20 gives
    // 90x23.
    button->setFixedSize(least.expandedTo(button->sizeHint()));
}

namespace {
constexpr const char* kShowsOnly = "tarviShowsOnly";
}

void MarkShowsOnly(QWidget* control) { control->setProperty(kShowsOnly, true); }

bool TakesEntry(const QWidget* control) {
    // Null, disabled or marked controls take nothing, before any type is looked at.
    if (!control || !control->isEnabled() || control->property(kShowsOnly).toBool())
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(control))
        return !line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
        return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(control))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return !plain->isReadOnly();
    // A group box takes entry only when it has its own tick.
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->isCheckable();
    return qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QComboBox*>(control) ||
           qobject_cast<const QAbstractItemView*>(control) || qobject_cast<const QAbstractSlider*>(control);
}

namespace {
// This is a count rather than a flag, so nested moves stay underway until the outermost ends: two
// nested objects give 2, then 1, and only 0 is clear.
int programFocusMoves = 0;
}

ProgramFocusMove::ProgramFocusMove() { ++programFocusMoves; }
ProgramFocusMove::~ProgramFocusMove() { --programFocusMoves; }
bool ProgramFocusMove::underway() { return programFocusMoves > 0; }

namespace {
constexpr const char* kLeavesHushed = "tarviLeavesHushed";

bool LeavesHushed(const QObject* control) {
    // Walks up the parent chain, so the property HushLeaves puts on the form covers every control
    // inside it.
    for (const QObject* o = control; o; o = o->parent())
        if (o->property(kLeavesHushed).toBool())
            return true;
    return false;
}
}  // namespace

void HushLeaves(QWidget* form, bool hushed) { form->setProperty(kLeavesHushed, hushed); }

bool IsUserLeave(const QObject* control, const QEvent* event) {
    // Any event other than a focus-out, and any focus-out during a program move, is no leave.
    if (event->type() != QEvent::FocusOut || ProgramFocusMove::underway())
        return false;
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason && !LeavesHushed(control);
}

bool RunsLeaveRule(const QObject* control, const QEvent* event) {
    const auto* w = qobject_cast<const QWidget*>(control);
    if (!w || !IsUserLeave(control, event) || !w->isEnabled())
        return false;
    const auto* box = qobject_cast<const QLineEdit*>(w);
    // A widget that is not a QLineEdit runs its rule whenever it is enabled; only a read-only
    // QLineEdit is passed over.
    return !box || !box->isReadOnly();
}

}  // namespace tarvi::shell
