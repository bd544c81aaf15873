#include "shell/Frame.h"

#include "shell/AppEnv.h"
#include "shell/FormBase.h"
#include "shell/FormParts.h"
#include "shell/ListWheel.h"
#include "shell/PressGuard.h"
#include "shell/StdMenu.h"
#include "shell/WindowButtons.h"
#include "shell/Later.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QVariant>
#include <QWindow>
#include <QToolBar>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace tarvi::shell {

Frame::Frame(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi_);
    // A window made active (a form opened, brought forward, stepped to) keeps its size even when
    // the active one is maximized: the forms are laid out at their designed size, their boxes are
    // not to stretch across the screen. The maximized one stays so beneath.
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    mdi_->viewport()->installEventFilter(this);
    status_ = new StatusPanels(this);
    setStatusBar(status_);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("gxtbr"));
    addToolBar(Qt::TopToolBarArea, toolbar_);
    toolbar_->hide();
    menuBar()->setObjectName(QStringLiteral("mnuGX"));
    auto route = [this](const QString& id) { routeCommand(id); };
    menus_ = std::make_unique<MenuBarManager>(*menuBar(), route);
    tools_ = std::make_unique<ToolbarManager>(*toolbar_, route);

    // A press reaches the frame's window before any widget under it takes the focus.
    qApp->installEventFilter(this);
    GuardPresses();
    KeepTheWheelToTheListInUse();

    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        QPointer<FormBase>& previous = lastActive_;
        FormBase* form = sub ? qobject_cast<FormBase*>(sub->widget()) : nullptr;
        if (!form || form == previous)
            return;
        // A form waiting for the form it called is never brought over it (the window list, the
        // keys that step through the windows).
        if (FormBase* child = awaited(form)) {
            Later(this, [this, child = QPointer<FormBase>(child)] {
                if (child)
                    bringForward(child);
            });
            return;
        }
        if (previous && !previous->isUnloaded())
            previous->deactivated();
        previous = form;
        if (!form->isLoading() && !form->isUnloaded())
            form->activated();
    });
}

Frame::~Frame() = default;

namespace {
// Set on a child window when it is minimized: whether it was maximized then.
constexpr const char* kMaximizedWhenMinimized = "tarviMaximizedWhenMinimized";
}  // namespace

FormBase* Frame::awaited(const FormBase* form) const {
    FormBase* waitedFor = nullptr;
    for (const FormBase* at = form; at;) {
        const FormBase* next = nullptr;
        for (FormBase* f : FormBase::allLoaded())
            if (f->caller_ == at && f->subWindow() && !f->loading_) {
                waitedFor = f;
                next = f;
                break;
            }
        at = next;
    }
    return waitedFor;
}

void Frame::bringForward(FormBase* form) {
    QMdiSubWindow* sub = form->subWindow();
    if (!sub)
        return;
    // A minimized form would leave the one waiting for it grey and dead, with nothing to click.
    // It comes back as it was before: a maximized one maximized.
    if (sub->isMinimized()) {
        if (sub->property(kMaximizedWhenMinimized).toBool())
            sub->showMaximized();
        else
            sub->showNormal();
    }
    if (mdi_->activeSubWindow() != sub)
        mdi_->setActiveSubWindow(sub);
    sub->raise();
}

FormBase* Frame::formAt(QPoint at) const {
    QWidget* w = childAt(at);
    return w ? FormUnder(w) : nullptr;
}

bool Frame::pressOnWaitingForm(QMouseEvent* press) {
    FormBase* form = formAt(press->position().toPoint());
    FormBase* child = form ? awaited(form) : nullptr;
    if (!child)
        return false;
    // As a window that waits for its dialog does: the dialog comes forward, and nothing under the
    // press takes the focus or acts.
    bringForward(child);
    QApplication::beep();
    return true;
}

bool Frame::pressMeantForClosedForm(QMouseEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (!droppingPress_)
            return false;
        droppingPress_ = event->buttons() != Qt::NoButton;
        return true;
    case QEvent::MouseButtonDblClick:
        return droppingPress_;
    default:
        break;
    }
    // Both presses carry the window system's time: a save that took a while in between does not
    // part them.
    const QPoint at = event->position().toPoint();
    const QStyleHints* hints = QGuiApplication::styleHints();
    const bool second = lastPress_.onForm &&
                        event->timestamp() - lastPress_.time < static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
                        (at - lastPress_.at).manhattanLength() <= hints->mouseDoubleClickDistance();
    droppingPress_ = second && (!lastPress_.form || lastPress_.form->isUnloaded());
    if (droppingPress_)
        return true;
    FormBase* form = formAt(at);
    lastPress_ = {event->timestamp(), at, form, form != nullptr};
    return false;
}

FormBase* Frame::activeForm() const {
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    if (!sub)
        sub = mdi_->activeSubWindow();
    auto* form = sub ? qobject_cast<FormBase*>(sub->widget()) : nullptr;
    return form && !form->isUnloaded() ? form : nullptr;
}

std::vector<FormBase*> Frame::forms() const {
    std::vector<FormBase*> out;
    for (auto* f : FormBase::allLoaded())
        if (f->subWindow() && f->subWindow()->mdiArea() == mdi_)
            out.push_back(f);
    return out;
}

void Frame::routeCommand(const QString& id) {
    Dialogs* dialogs = AppEnv::exists() ? &AppEnv::current().dialogs() : nullptr;
    try {
        bool done = true;
        if (id.left(2).toUpper() == QLatin1String("GX")) {
            done = GXStdAction(*this, id);
        } else if (FormBase* form = activeForm()) {
            done = form->GXDspMnu(id);
        }
        if (!done && dialogs)
            dialogs->message("Opcion no disponible", BoxIcon::None);
        if (AppEnv::exists())
            AppEnv::current().db().releaseReadLocks();
    } catch (const std::exception& e) {
        if (dialogs)
            dialogs->message(e.what(), BoxIcon::Critical);
    }
}

QMdiSubWindow* Frame::addForm(FormBase* form) {
    Qt::WindowFlags flags = Qt::SubWindow;
    if (!form->hasSystemButtons())
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    QMdiSubWindow* sub = mdi_->addSubWindow(form, flags);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setObjectName(form->formName() + QStringLiteral("_window"));
    sub->setWindowTitle(form->windowTitle());
    sub->setWindowIcon(form->windowIcon());
    return sub;
}

namespace {
constexpr const char* kPlacedAt = "tarviPlacedAt";
// A window kept at the area's top when the bars took room: where it stopped, and where it would be.
constexpr const char* kStoppedShortAt = "tarviStoppedShortAt";
constexpr const char* kWantedAt = "tarviWantedAt";

QPoint Middle(const QMdiArea& area, const QMdiSubWindow& sub) {
    const QSize room = area.viewport()->size();
    return {std::max(0, (room.width() - sub.width()) / 2), std::max(0, (room.height() - sub.height()) / 2)};
}
}  // namespace

void Frame::placeInMiddle(QMdiSubWindow* sub) {
    sub->move(Middle(*mdi_, *sub));
    sub->setProperty(kPlacedAt, sub->pos());
}

namespace {
constexpr const char* kOpeningSize = "tarviOpeningSize";
}  // namespace

void Frame::rememberOpeningSize(QMdiSubWindow* sub) { sub->setProperty(kOpeningSize, sub->size()); }

void Frame::arrange(const std::function<void()>& lay) {
    // A window put back from maximized comes up over the others, becomes the active one and takes
    // the focus (the MDI area's way). Were that a maximized form waiting behind the forms it
    // called, the box the person is in would be left (its leave rule run, a text it refuses said)
    // and the waiting form would come up over the forms it waits for.
    const QList<QMdiSubWindow*> stacked = mdi_->subWindowList(QMdiArea::StackingOrder);
    const std::vector<QPointer<QMdiSubWindow>> order(stacked.begin(), stacked.end());
    const QPointer<QMdiSubWindow> active = mdi_->activeSubWindow();
    FormBase* form = activeForm();
    QWidget* focus = QApplication::focusWidget();
    if (!form || !focus || !form->isAncestorOf(focus))
        focus = form ? form->focusWidget() : nullptr;  // the menu bar has the keyboard meanwhile
    if (focus && !form->isAncestorOf(focus))
        focus = nullptr;
    const QPointer<QWidget> kept(focus);
    const FormBase::CursorPlace place = FormBase::PlaceOf(focus);

    ProgramFocusMove quiet;
    // A disabled window cannot become the active one: only the active one may.
    std::vector<QPointer<QMdiSubWindow>> held;
    for (QMdiSubWindow* sub : stacked)
        if (sub != active && sub->isEnabled()) {
            held.emplace_back(sub);
            sub->setEnabled(false);
        }
    lay();
    for (const QPointer<QMdiSubWindow>& sub : held)
        if (sub)
            sub->setEnabled(true);
    if (active && mdi_->activeSubWindow() != active)
        mdi_->setActiveSubWindow(active);
    for (const QPointer<QMdiSubWindow>& sub : order)
        if (sub)
            sub->raise();
    if (kept && kept->isVisible() && kept->isEnabled() && QApplication::focusWidget() != kept) {
        kept->setFocus(Qt::OtherFocusReason);
        FormBase::PutBack(kept, place);
    }
}

void Frame::cascade() {
    arrange([this] {
        // In the order they lie, the one on top last: each title bar shows above the next window.
        const QList<QMdiSubWindow*> stacked = mdi_->subWindowList(QMdiArea::StackingOrder);
        for (QMdiSubWindow* sub : stacked) {
            if (sub->isMaximized())
                sub->showNormal();
            if (!sub->property(kOpeningSize).isValid())
                rememberOpeningSize(sub);  // a window no form opened keeps its own
        }
        for (QMdiSubWindow* sub : stacked)
            sub->raise();
        const QMdiArea::WindowOrder order = mdi_->activationOrder();
        mdi_->setActivationOrder(QMdiArea::StackingOrder);
        mdi_->cascadeSubWindows();
        mdi_->setActivationOrder(order);
        // Each window at the size it opened at: not the maximized size (its far side off the
        // screen), nor the strip "Ordenar Iconos" left it.
        const QSize room = mdi_->viewport()->size();
        for (QMdiSubWindow* sub : stacked) {
            if (sub->isMinimized())
                continue;
            sub->resize(sub->property(kOpeningSize).toSize());
            // Stepped down and to the right, a large window keeps its far side in the area.
            const QPoint inside(std::max(0, std::min(sub->x(), room.width() - sub->width())),
                                std::max(0, std::min(sub->y(), room.height() - sub->height())));
            sub->move(inside);
        }
    });
}

void Frame::tileHorizontally() {
    arrange([this] {
        QList<QMdiSubWindow*> windows;
        for (auto* w : mdi_->subWindowList())
            if (w->isVisible() && !w->isMinimized())
                windows.append(w);
        if (windows.isEmpty())
            return;
        const QRect r = mdi_->viewport()->rect();
        const int h = r.height() / static_cast<int>(windows.size());
        int y = 0;
        for (auto* w : windows) {
            w->showNormal();
            w->setGeometry(0, y, r.width(), h);
            y += h;
        }
    });
}

bool Frame::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::MouseButtonRelease) &&
        watched->isWindowType() && watched == static_cast<QObject*>(windowHandle())) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (pressMeantForClosedForm(mouse) || (type != QEvent::MouseButtonRelease && pressOnWaitingForm(mouse)))
            return true;
    }
    if (watched == mdi_->viewport() && type == QEvent::Resize)
        keepWindowsInPlace();
    if (type == QEvent::WindowStateChange)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && sub->mdiArea() == mdi_) {
            // The state before is known only as it changes: a maximized window loses its maximized
            // mark once it lies minimized.
            const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
            if (sub->isMinimized() && !(before & Qt::WindowMinimized))
                sub->setProperty(kMaximizedWhenMinimized, bool(before & Qt::WindowMaximized));
            // (A window becoming active or not changes its state too: that is no change of size.)
            const Qt::WindowStates sizes = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
            if (auto* form = qobject_cast<FormBase*>(sub->widget()); form && (before & sizes) != (sub->windowState() & sizes))
                form->windowStateChanging();
        }
    return QMainWindow::eventFilter(watched, event);
}

void Frame::keepWindowsInPlace() {
    // The menu bar and the toolbar come and go with the active form: the windows stay where they
    // are on the screen. Only a new size of the frame places them in the middle again.
    const QPoint origin = mdi_->viewport()->mapTo(this, QPoint(0, 0));
    const QPoint shift = viewportOrigin_ - origin;
    viewportOrigin_ = origin;
    const bool frameResized = size() != placedFor_;
    placedFor_ = size();
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        const QVariant placed = sub->property(kPlacedAt);
        const bool inMiddle = placed.isValid() && placed.toPoint() == sub->pos();
        if (frameResized && inMiddle) {
            placeInMiddle(sub);
            continue;
        }
        if (!frameResized && !shift.isNull()) {
            // A title bar pushed above the area's top would be out of reach: the window stops at
            // the top and remembers how far it stopped short, to go back exactly when the room
            // comes back (unless it was moved meanwhile).
            const QVariant stoppedAt = sub->property(kStoppedShortAt);
            const QVariant wantedAt = sub->property(kWantedAt);
            const bool stillStopped = stoppedAt.isValid() && stoppedAt.toPoint() == sub->pos();
            const QPoint wanted = (stillStopped ? wantedAt.toPoint() : sub->pos()) + shift;
            const QPoint kept(wanted.x(), std::max(0, wanted.y()));
            sub->move(kept);
            sub->setProperty(kStoppedShortAt, kept == wanted ? QVariant() : QVariant(kept));
            sub->setProperty(kWantedAt, kept == wanted ? QVariant() : QVariant(wanted));
            if (inMiddle)
                sub->setProperty(kPlacedAt, kept);
        }
        if (placed.isValid() && !inMiddle)
            sub->setProperty(kPlacedAt, QVariant());  // moved by the user or by a cascade
    }
}

void Frame::closeEvent(QCloseEvent* event) {
    // Closing the frame closes every form with it: an entry holding work the user has not saved
    // (typed values, a deed's stored lines) is not thrown away without a question.
    const auto open = forms();
    const bool work = std::any_of(open.begin(), open.end(), [](const FormBase* f) { return f->holdsUnsavedWork(); });
    if (!closing_ && work && AppEnv::exists() &&
        !AppEnv::current().dialogs().ask(kMsgLeaveWithoutSaving, false, BoxIcon::Question)) {
        event->ignore();
        return;
    }
    closing_ = true;
    if (AppEnv::exists())
        AppEnv::current().setFrameClosing(true);
    // Innermost first: the last form entered is the one whose wait is on top of the stack.
    auto loadedForms = forms();
    for (auto it = loadedForms.rbegin(); it != loadedForms.rend(); ++it)
        (*it)->closeForFrame();
    event->accept();
    if (onUnload_)
        onUnload_();
}

}  // namespace tarvi::shell
