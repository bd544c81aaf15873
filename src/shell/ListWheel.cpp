#include "shell/ListWheel.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>

namespace tarvi::shell {

namespace {

// Application-wide, so it sees a turn before the list does, whatever form or dialog holds it.
class ListWheelRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A turn never puts the person in a list: lists take the focus by click and Tab only.
        if (event->type() == QEvent::Polish) {
            if (auto* list = qobject_cast<QComboBox*>(watched); list && list->focusPolicy() == Qt::WheelFocus)
                list->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel)
            return false;
        auto* list = qobject_cast<QComboBox*>(watched);
        if (!list || list->hasFocus())
            return false;
        // Refused unseen by the list and left unaccepted: the window system's turn goes on to the
        // list's parent.
        event->ignore();
        return true;
    }
};

}  // namespace

void KeepTheWheelToTheListInUse() {
    static QPointer<ListWheelRule> rule;
    if (rule || !qApp)
        return;
    rule = new ListWheelRule(qApp);
    qApp->installEventFilter(rule);
}

}  // namespace tarvi::shell
