#include "shell/FormBase.h"

#include "shell/AfterPress.h"
#include "shell/AppEnv.h"
#include "shell/Boxes.h"
#include "shell/FormParts.h"
#include "shell/Frame.h"
#include "shell/Grid.h"
#include "shell/Pictures.h"
#include "shell/StdMenu.h"
#include "shell/Later.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <utility>

namespace tarvi::shell {

namespace {
// The loaded forms, in the order they were entered.
std::vector<FormBase*>& Registry() {
    static std::vector<FormBase*> forms;
    return forms;
}

std::string TrimText(const QString& s) { return s.trimmed().toStdString(); }

int formsEntered = 0;  // every form's entry counted, to tell whether a leave rule opened one

// A button that acts when pressed; check boxes and option buttons are boxes of a choice.
bool IsPushButton(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w) &&
           !qobject_cast<const QRadioButton*>(w);
}

}  // namespace

FormBase::FormBase(const QString& name, const QString& shortName)
    : name_(name), shortName_(shortName.isEmpty() ? name : shortName) {
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    WatchPresses();
}

FormBase::~FormBase() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (!unloaded_ && loop_)
        loop_->quit();
}

FormBase* FormBase::loaded(const QString& name) {
    for (auto* f : Registry())
        if (f->name_ == name && !f->unloaded_)
            return f;
    return nullptr;
}

std::vector<FormBase*> FormBase::allLoaded() {
    std::vector<FormBase*> out;
    for (auto* f : Registry())
        if (!f->unloaded_)
            out.push_back(f);
    return out;
}

Context& FormBase::ctx() const { return AppEnv::current().context(); }
Dialogs& FormBase::dialogs() const { return AppEnv::current().dialogs(); }
db::Database& FormBase::db() const { return AppEnv::current().db(); }
Frame& FormBase::frame() const { return AppEnv::current().frame(); }

void FormBase::askRefresh(bool keepPosition) {
    refreshAsked_ = true;
    if (keepPosition)
        keepPosition_ = true;
}

void FormBase::setDesignedSize(int widthTwips, int heightTwips) {
    designed_ = QSize(widthTwips / 15, heightTwips / 15);
}

void FormBase::addGrid(Grid* grid) {
    grids_.push_back(grid);
    connect(grid, &Grid::rowActivated, this, [this](int) { confirmEvent(); });
}

bool FormBase::confirmEvent() {
    if (!boxesSettled())
        return false;
    return runEvent([this] { Gx_Enter_exec(); });
}

void FormBase::addFilterBox(QLineEdit* box, std::string* held) {
    filters_.push_back({box, held});
    box->installEventFilter(this);
}

// ---- entry -----------------------------------------------------------------------------

void FormBase::beginEntry(bool waits) {
    waits_ = waits;
    ++formsEntered;
    Registry().push_back(this);
    Frame& f = frame();
    if (waits) {
        FormBase* active = f.activeForm();
        if (active && active != this) {
            caller_ = active;
            // Disabling the caller takes the focus from it: remember where it was (its own last
            // focused box when the program's window is not the active one).
            QWidget* focus = QApplication::focusWidget();
            callerFocus_ = focus && active->isAncestorOf(focus) ? focus : active->focusWidget();
            active->setEnabled(false);
        }
    }
    loading_ = true;
    eventRunning_ = closeAsked_ = filterChanged_ = refreshAsked_ = firstLoad_ = keepPosition_ = false;
    gx_Init_all();
    // Load: icon, size, place in the middle of the frame, count.
    if (!iconName().isEmpty())
        setWindowIcon(LoadIcon(iconName()));
    sub_ = f.addForm(this);
    // A window made lower or narrower than its form ("Ordenar Iconos") cuts the form off at its
    // edge; squeezed instead, its buttons and boxes would lie over one another.
    if (QLayout* l = layout())
        l->setSizeConstraint(QLayout::SetMinimumSize);
    // The designed size, grown where this platform's fonts need more room than the original's.
    // A form whose grids ask for more width than the frame has lets their columns scroll
    // sideways instead of passing the frame's edge.
    const int room = f.mdiArea().viewport()->width() - 8;
    const int excess = minimumSizeHint().width() - room;
    if (excess > 0 && room > 0)
        for (Grid* g : grids_)
            g->setWidthCap(std::max(g->minimumWidth() - excess, 100));
    QSize size = designed_.expandedTo(sizeHint());
    if (room > 0)
        size.setWidth(std::min(size.width(), std::max(room, minimumSizeHint().width())));
    sub_->resize(size + QSize(8, 30));
    Frame::rememberOpeningSize(sub_);
    f.placeInMiddle(sub_);
    if (countsAsObject()) {
        counted_ = true;
        AppEnv::current().GXObjCount(+1);
    }
}

void FormBase::finishEntry() {
    loadCombos();
    loadPictures();
    loading_ = false;
    frame().menus().saveStates();
    sub_->setWindowTitle(windowTitle());
    installKeyFilter();
    watchTyping();
    sub_->show();
    takeOverMenu(false);
    frame().mdiArea().setActiveSubWindow(sub_);
    startRoutine();
    // Keys typed right after opening go to the first control, unless the start chose one.
    if (!unloaded_) {
        QWidget* chosen = focusWidget();
        if (!chosen || chosen == this || !isAncestorOf(chosen))
            focusFirstControl();
        // The box may have taken the focus before the start showed its value, and showing a
        // value drops the selection: typed keys must replace the "0", not follow it.
        if (auto* box = qobject_cast<QLineEdit*>(focusWidget()); box && isAncestorOf(box))
            box->selectAll();
    }
    if (!closeAsked_ && !unloaded_)
        open_ = true;
    if (closeAsked_ && !unloaded_) {
        open_ = true;
        unload();
    }
    goIdle();
}

bool FormBase::waitUntilUnloaded() {
    QPointer<FormBase> self(this);
    if (unloaded_)
        return true;
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    if (!self)
        return false;
    loop_ = nullptr;
    return true;
}

void FormBase::startRoutine() {
    for (auto& f : filters_)
        f.box->setEnabled(true);
    firstLoad_ = false;
    closeAsked_ = false;
    openTables();
    startEvent();
    if (!closeAsked_) {
        firstLoad_ = true;
        refresh();
        if (!closeAsked_)
            display();
    }
}

void FormBase::takeOverMenu(bool activation) {
    Frame& f = frame();
    MenuBarManager& m = f.menus();
    if (menuKind() == MenuKind::Standard) {
        f.menuBar()->setVisible(true);
        const auto own = ownMenuItems();
        GXStdMenu(f, static_cast<int>(own.size()));
        m.removeOwnItems();
        m.addOwnItems(QStringLiteral("Gx_actions"), own);
        m.setOwner(name_);
        if (activation)
            m.restoreStates(name_);
        f.setUpdatesEnabled(false);
        GXStdToolbar(f);
        f.setUpdatesEnabled(true);
    } else {
        if (!m.built().isEmpty())
            m.clear();
        if (!f.tools().built().isEmpty())
            f.tools().clear();
        f.menuBar()->setVisible(false);
        f.toolbar().hide();
        m.setOwner(name_);
    }
}

// ---- activation ------------------------------------------------------------------------

void FormBase::activated() {
    if (loading_ || unloaded_)
        return;
    if (frame().menus().owner() != name_) {
        frame().menus().saveStates();
        takeOverMenu(true);
    }
    frame().statusPanels().clearPanels();
    if (closeAsked_ && !eventRunning_ && !waiting_)
        unload();
}

void FormBase::deactivated() { frame().statusPanels().clearPanels(); }

// ---- routines --------------------------------------------------------------------------

void FormBase::GXMoveMnu(int code) {
    // The boxes were asked by the menu's command (GXStdAction) before any form's moves run.
    if (code == kMoveRefresh) {
        refreshAsked_ = true;
        refresh();
    } else if (code == kMoveConfirm) {
        Gx_Enter_exec();
    }
}

bool FormBase::GXDspMnu(const QString& id) {
    if (menuKind() != MenuKind::Standard)
        return false;
    // The form's own commands stand for its buttons ("Grabar"): they take what the boxes hold
    // as a click does.
    const auto own = ownMenuItems();
    const bool isOwn = std::any_of(own.begin(), own.end(), [&id](const auto& item) { return item.second == id; });
    if (isOwn && !boxesSettled())
        return true;
    if (!ownCommand(id))
        GXStdAction(frame(), id);
    if (closeAsked_ && !eventRunning_ && !unloaded_)
        unload();
    return true;
}

void FormBase::takeOverFilters() {
    QWidget* focus = QApplication::focusWidget();
    for (auto& f : filters_)
        if (f.box == focus)
            takeOverFilter(f);
}

void FormBase::takeOverFilter(Filter& f) {
    const std::string text = TrimText(f.box->text());
    if (text != *f.held) {
        filterChanged_ = refreshAsked_ = keepPosition_ = true;
        *f.held = text;
    }
}

void FormBase::refresh() {
    if (inRefresh_ || unloaded_)
        return;
    inRefresh_ = true;
    const bool savedWaiting = waiting_;
    waiting_ = true;
    takeOverFilters();
    if (filterChanged_ || refreshAsked_ || firstLoad_) {
        filterChanged_ = refreshAsked_ = firstLoad_ = false;
        beforeLoad();
        if (!closeAsked_) {
            std::vector<Grid::Position> positions;
            for (auto* g : grids_)
                positions.push_back(keepPosition_ ? g->position() : Grid::Position{});
            QApplication::setOverrideCursor(Qt::WaitCursor);
            reloadGrids();
            QApplication::restoreOverrideCursor();
            for (size_t i = 0; i < grids_.size(); ++i)
                if (positions[i].line >= 0)
                    grids_[i]->restorePosition(positions[i]);
            keepPosition_ = false;
            resetRowVariables();
            display();
        }
    }
    waiting_ = savedWaiting;
    inRefresh_ = false;
    goIdle();
}

// ---- events ----------------------------------------------------------------------------

// An idle form holds no read position on the file: another workstation may commit meanwhile.
void FormBase::goIdle() {
    if (AppEnv::exists()) {
        AppEnv::current().db().releaseReadLocks();
        AppEnv::current().db().clearReadFailure();
    }
}

void FormBase::afterEvent() {
    if (closeAsked_ && !unloaded_ && !waiting_)
        unload();
}

bool FormBase::runEvent(const std::function<void()>& body) {
    if (eventRunning_ || unloaded_ || loading_)
        return false;
    QPointer<FormBase> self(this);
    eventRunning_ = true;
    body();
    if (!self)
        return true;
    eventRunning_ = false;
    goIdle();
    afterEvent();
    return true;
}

void FormBase::onClick(QAbstractButton* button, std::function<void()> body) {
    connect(button, &QAbstractButton::clicked, this, [this, button, body = std::move(body)] {
        // A click takes what the boxes hold: while a box holds a text it refuses, a save would
        // take the value held before in its place, so the box says so and keeps the focus. A
        // button that closes or cancels throws the text away and goes on.
        if (!isDiscarding(button) && !boxesSettled())
            return;
        runEvent(body);
    });
}

bool FormBase::boxesSettled() {
    if (!BoxesPass(this))
        return false;
    QPointer<FormBase> self(this);
    const int entered = formsEntered;
    for (const QPointer<QWidget>& box : std::exchange(edited_, {})) {
        if (!box || !box->isVisibleTo(this))
            continue;
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        eventFilter(box, &leave);  // the form's rules hear it as they hear a person leave the box
        if (!self || unloaded_ || closeAsked_ || formsEntered != entered)
            return false;
        if (auto* line = qobject_cast<QLineEdit*>(box.data()))
            line->setModified(false);  // read: what is typed from now on is new
    }
    return true;
}

void FormBase::callForm(const std::function<void()>& call, bool keepPosition) {
    callFormIf(
        [&call] {
            call();
            return true;
        },
        keepPosition);
}

void FormBase::callFormIf(const std::function<bool()>& call, bool keepPosition) {
    QPointer<FormBase> self(this);
    const bool saved = waiting_;
    waiting_ = true;
    const bool opened = call();
    if (!self || unloaded_)
        return;
    waiting_ = saved;
    if (!opened)
        return;
    refreshAsked_ = true;
    if (keepPosition)
        keepPosition_ = true;
    refresh();
}

// ---- keys ------------------------------------------------------------------------------

void FormBase::installKeyFilter() {
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void FormBase::noteEdited(QWidget* box) {
    if (std::none_of(edited_.begin(), edited_.end(), [box](const auto& b) { return b == box; }))
        edited_.emplace_back(box);
}

void FormBase::watchTyping() {
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (std::none_of(filters_.begin(), filters_.end(), [box](const Filter& f) { return f.box == box; }))
            connect(box, &QLineEdit::textEdited, this, [this, box] { noteEdited(box); });
    for (TextBox* box : findChildren<TextBox*>())
        connect(box, &TextBox::valuePicked, this, [this, box] { noteEdited(box); });
    if (!countsTyping_)
        return;
    const auto typed = [this] { typed_ = true; };
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (std::none_of(filters_.begin(), filters_.end(), [box](const Filter& f) { return f.box == box; }))
            connect(box, &QLineEdit::textEdited, this, typed);
    for (TextBox* box : findChildren<TextBox*>())
        connect(box, &TextBox::valuePicked, this, typed);
    for (QComboBox* list : findChildren<QComboBox*>())
        connect(list, qOverload<int>(&QComboBox::activated), this, typed);
    for (QAbstractButton* box : findChildren<QAbstractButton*>())
        if (!IsPushButton(box))
            connect(box, &QAbstractButton::clicked, this, typed);
}

bool FormBase::formKey(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt)
        return false;
    if (key == Qt::Key_F5 && !grids_.empty()) {
        refreshAsked_ = true;
        refresh();
        return true;
    }
    if (key == Qt::Key_Escape && escapeButton_) {
        if (escapeButton_->isEnabled()) {
            beginWayOut();
            escapeButton_->click();
        }
        return true;
    }
    if (eventRunning_)
        return false;
    int k = key;
    GXStdKeys(k, static_cast<int>(event->modifiers()));
    const bool plainEnter = (key == Qt::Key_Return || key == Qt::Key_Enter) &&
                            !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (!plainEnter)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus && !isAncestorOf(focus))
        focus = nullptr;
    // Enter on a focused button presses it, as a click would.
    if (IsPushButton(focus)) {
        auto* button = static_cast<QAbstractButton*>(focus);
        if (button->isEnabled())
            button->click();
        return true;
    }
    if (!focus || focus == this || qobject_cast<QAbstractItemView*>(focus)) {
        // On the form itself, or in a grid (which then moves on to its next cell).
        if (enterConfirms())
            confirmEvent();
        return false;
    }
    // In a box: first the box is left, as Tab leaves it (the form reads what was typed and runs
    // the box's rule), and only then the confirm runs, which shows the values read.
    if (auto* box = qobject_cast<TextBox*>(focus); box && box->refusesLeaving())
        return true;
    QPointer<FormBase> self(this);
    enterNextField(focus);
    if (!self || unloaded_ || !enterConfirms())
        return true;
    confirmEvent();
    // The confirm shows the values again, which drops the selection of the box just entered:
    // what is typed next replaces its value, as in every box entered.
    auto* entered = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (self && !unloaded_ && entered && entered != focus && isAncestorOf(entered))
        entered->selectAll();
    return true;
}

bool FormBase::isDiscarding(const QWidget* w) const {
    if (!w)
        return false;
    if (w == escapeButton_)
        return true;
    return std::any_of(discarding_.begin(), discarding_.end(), [w](const auto& b) { return b == w; });
}

bool FormBase::pressLeavesBoxAlone(const QWidget* target) const {
    if (unloaded_ || !target)
        return false;
    if (auto* button = qobject_cast<const QAbstractButton*>(target))
        return button->isEnabled() && isAncestorOf(button) && isDiscarding(button);
    return target == sub_;
}

void FormBase::beginWayOut() {
    if (wayOut_)
        return;
    wayOut_ = true;
    hushLeaves();
    QWidget* focus = QApplication::focusWidget();
    wayOutFrom_ = focus && isAncestorOf(focus) ? focus : nullptr;
    wayOutPlace_ = PlaceOf(wayOutFrom_);
    // The release's click may be asking whether to leave: the way out lasts until it is answered.
    AfterPressAndQuestions(this, [this] { return !unloaded_ && eventRunning_; }, [this] { endWayOut(); });
}

void FormBase::endWayOut() {
    wayOut_ = false;
    hushLeaves();
    QWidget* from = wayOutFrom_;
    wayOutFrom_ = nullptr;
    if (unloaded_ || !from || !from->isVisible() || !from->isEnabled())
        return;
    QWidget* focus = QApplication::focusWidget();
    // Back to the box the press took the focus from, as if the press had not been made; no leave
    // of anything (the focus sits on the way out, or on the form's window).
    if (focus != from && (!focus || focus == sub_ || isDiscarding(focus))) {
        ProgramFocusMove quiet;
        from->setFocus(Qt::OtherFocusReason);
    }
    // The window gives the focus back to the box after a press on its frame: as it was.
    if (QApplication::focusWidget() == from)
        PutBack(from, wayOutPlace_);
}

void FormBase::hushLeaves() { HushLeaves(this, wayOut_ || windowChanging_ || unloaded_); }

void FormBase::windowStateChanging() {
    if (unloaded_ || windowChanging_)
        return;
    // The window hides and shows again as its state changes, which would hand the focus to the
    // next control: the box the person is in gives it up quietly, and has it back once the change
    // is over. A minimized window keeps it for when it comes back.
    QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus))
        keptFocus_ = focus;
    else if (QWidget* last = focusWidget(); last && last != this && isAncestorOf(last))
        keptFocus_ = last;
    // Changed by a press on the window's frame: the box as it was before the press.
    keptPlace_ = wayOut_ && keptFocus_ == wayOutFrom_ ? wayOutPlace_ : PlaceOf(keptFocus_);
    windowChanging_ = true;
    hushLeaves();
    if (focus && isAncestorOf(focus)) {
        ProgramFocusMove quiet;
        focus->clearFocus();
    }
    Later(this, [this] { windowStateChanged(); });
}

void FormBase::windowStateChanged() {
    windowChanging_ = false;
    hushLeaves();
    QWidget* kept = keptFocus_;
    if (unloaded_ || !sub_ || sub_->isMinimized() || !isEnabled() || !kept || !kept->isVisible() ||
        !kept->isEnabled() || frame().mdiArea().activeSubWindow() != sub_)
        return;
    if (QApplication::focusWidget() != kept) {
        ProgramFocusMove quiet;
        kept->setFocus(Qt::OtherFocusReason);
    }
    PutBack(kept, keptPlace_);
}

FormBase::CursorPlace FormBase::PlaceOf(const QWidget* box) {
    const auto* line = qobject_cast<const QLineEdit*>(box);
    if (!line)
        return {};
    return {line->cursorPosition(), line->selectionStart(), line->selectionLength()};
}

void FormBase::PutBack(QWidget* box, const CursorPlace& place) {
    auto* line = qobject_cast<QLineEdit*>(box);
    if (!line)
        return;
    if (place.start < 0)
        line->setCursorPosition(place.cursor);
    else if (place.cursor == place.start)
        line->setSelection(place.start + place.length, -place.length);
    else
        line->setSelection(place.start, place.length);
}

std::vector<QWidget*> FormBase::tabStops(const QWidget* also) const {
    std::vector<QWidget*> stops;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w == also ||
            (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)))
            stops.push_back(w);
    return stops;
}

QWidget* FormBase::FirstBox(const std::vector<QWidget*>& stops) {
    // A box the user fills first; failing that one that only shows.
    for (const bool typing : {true, false})
        for (QWidget* w : stops) {
            if (IsPushButton(w))
                continue;
            if (typing && !TakesEntry(w))
                continue;
            return w;
        }
    return nullptr;
}

void FormBase::enterNextField(QWidget* from) {
    // The box left counts in its place of the chain even when the form put the focus into a box
    // that Tab passes over.
    const std::vector<QWidget*> stops = tabStops(from);
    const auto at = std::find(stops.begin(), stops.end(), from);
    if (at == stops.end()) {
        focusNextChild();
        return;
    }
    // Enter goes where something can be entered: a box that only shows, a heading drawn as a box
    // or a frame is passed over (Tab still stops there).
    const bool boxAhead =
        std::any_of(at + 1, stops.end(), [](QWidget* w) { return !IsPushButton(w) && TakesEntry(w); });
    QWidget* target = nullptr;
    if (boxAhead) {
        const auto next = std::find_if(at + 1, stops.end(),
                                       [this](QWidget* w) { return !isDiscarding(w) && TakesEntry(w); });
        target = next != stops.end() ? *next : nullptr;
    } else if (enterEnd_ && enterEnd_->isEnabled() && enterEnd_->isVisibleTo(this)) {
        target = enterEnd_;
    } else {
        target = FirstBox(tabStops());
    }
    if (target && target != from)
        target->setFocus(Qt::TabFocusReason);
    else if (!target)
        focusNextChild();
}

namespace {
// A key press a control ignores travels on to its parents, and each of them passes through the
// key filter again: the form must look at it once. The same event object travels, but the
// address alone tells nothing (the window system builds every key event at the same stack
// place), so a sighting is a step of the same journey only when it reaches an ancestor of the
// widget where the event was last seen. The override request and the release that go with every
// press end any journey.
struct KeyJourney {
    const QEvent* event = nullptr;
    QPointer<QWidget> at;
};
KeyJourney& Journey() {
    static KeyJourney journey;
    return journey;
}
bool ContinuesJourney(const QEvent* event, QWidget* w) {
    KeyJourney& j = Journey();
    const bool continues = j.event == event && j.at && w != j.at && w->isAncestorOf(j.at);
    j.event = event;
    j.at = w;
    return continues;
}
}  // namespace

// The form's own button whose "&" letter is pressed with Alt: it wins over the frame's menus,
// which share letters with the forms' buttons ("&Archivo", "&Agregar").
static QAbstractButton* MnemonicButton(const QWidget* form, const QKeyEvent* key) {
    if (key->modifiers() != Qt::AltModifier || key->key() < Qt::Key_0 || key->key() > Qt::Key_Z)
        return nullptr;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key->key())));
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == pressed)
            return b;
    return nullptr;
}

bool FormBase::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyRelease) {
        Journey() = {};
        auto* w = qobject_cast<QWidget*>(watched);
        if (type == QEvent::ShortcutOverride && !unloaded_ && w && (w == this || isAncestorOf(w)) &&
            MnemonicButton(this, static_cast<QKeyEvent*>(event))) {
            event->accept();  // comes back as a key press, below
            return true;
        }
    } else if (type == QEvent::KeyPress && !unloaded_) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w)) && !ContinuesJourney(event, w)) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (QAbstractButton* b = MnemonicButton(this, key)) {
                // As the button's own shortcut would: the focus moves to it, then it clicks.
                if (b->focusPolicy() & Qt::TabFocus)
                    b->setFocus(Qt::ShortcutFocusReason);
                b->animateClick();
                return true;
            }
            // A refresh reads the boxes: none runs, the form's own included, while a box holds
            // a text it refuses.
            if (key->key() == Qt::Key_F5 && !BoxesPass(this))
                return true;
            return formKey(key);
        }
    }
    if (type == QEvent::FocusOut) {
        for (auto& f : filters_)
            if (f.box == watched)
                takeOverFilter(f);
        if (IsUserLeave(watched, event))
            edited_.erase(std::remove(edited_.begin(), edited_.end(), watched), edited_.end());
    }
    if (type == QEvent::MouseButtonPress && !unloaded_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && IsPushButton(button) && isAncestorOf(button)) {
            switch (FateOfPress(button)) {
            case PressFate::AsMade:
                break;
            case PressFate::Click:
                carryOnClick(button);
                return true;
            case PressFate::ClickAtRelease: {
                button->setDown(true);  // held, as the hand holds it
                QPointer<QAbstractButton> b(button);
                AtRelease(button, [this, b](bool over) {
                    b->setDown(false);
                    if (over && !unloaded_ && b->isEnabled())
                        b->click();
                });
                return true;
            }
            case PressFate::Nothing:
                return true;  // the button never goes down
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormBase::carryOnClick(QAbstractButton* button) {
    // The press is over already: one click acts once the press's events are done (the click may
    // close the form).
    QPointer<QAbstractButton> b(button);
    Later(this, [this, b] {
        if (b && !unloaded_ && b->isEnabled())
            b->click();
    });
}

void FormBase::moveFocusFromLeave(QWidget* to) {
    if (!to)
        return;
    if (QWidget* left = BoxLeftByPress(); left && left != to)
        return;  // the person's press chose where the focus goes
    to->setFocus(Qt::OtherFocusReason);
}

// ---- closing ---------------------------------------------------------------------------

void FormBase::returnFocus(QWidget* widget) {
    if (widget && isAncestorOf(widget) && widget->isEnabled() && widget->isVisible() &&
        widget->focusPolicy() != Qt::NoFocus)
        widget->setFocus(Qt::OtherFocusReason);
    else
        focusFirstControl();
}

void FormBase::focusFirstControl() {
    // A form that merely shows what a button will do (delete an agent, write a file) must not
    // open with Enter pressing that button: without a box it starts on itself, where Enter runs
    // its confirm and Tab reaches the buttons.
    if (QWidget* box = FirstBox(tabStops()))
        box->setFocus(Qt::TabFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

bool FormBase::requestClose() {
    if (unloaded_)
        return true;
    if (!open_ || loading_ || waiting_ || !confirmUserClose()) {
        closeAsked_ = false;
        return false;
    }
    closeAsked_ = true;
    if (eventRunning_)
        return false;  // unloads when the running event ends
    unload();
    return unloaded_;
}

void FormBase::closeForFrame() {
    if (unloaded_)
        return;
    waiting_ = false;
    caller_ = nullptr;
    open_ = true;
    loading_ = false;
    unload(true);
}

void FormBase::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    event->ignore();
    // The window's own close box is the form's one way out, as Esc is: its cancel button (which
    // asks what the form asks before it lets work go), else the same rules as any close request.
    if (escapeButton_ && open_ && !loading_ && !waiting_ && !eventRunning_ && escapeButton_->isEnabled()) {
        QPointer<FormBase> self(this);
        escapeButton_->click();
        if (!self || unloaded_)
            event->accept();
        return;
    }
    if (requestClose())
        event->accept();
}

void FormBase::unload(bool frameClosing) {
    if (unloaded_ || unloading_)
        return;
    unloading_ = true;
    QPointer<FormBase> self(this);
    const bool mayGo = beforeUnload(frameClosing);
    if (!self)
        return;
    unloading_ = false;
    if (!mayGo && !frameClosing) {
        closeAsked_ = false;
        return;
    }
    unloaded_ = true;
    open_ = false;
    hushLeaves();
    if (AppEnv::exists())
        frame().statusPanels().clearPanels();
    onUnload();
    // The caller comes back before this window goes: were the focus left inside a window being
    // removed, it would jump to any enabled form and bring that one up over the waiting ones.
    const bool backToCaller = caller_ && !(AppEnv::exists() && AppEnv::current().frameClosing());
    if (backToCaller) {
        caller_->setEnabled(true);
        if (caller_->subWindow())
            frame().mdiArea().setActiveSubWindow(caller_->subWindow());
        caller_->returnFocus(callerFocus_);
    }
    if (sub_) {
        QMdiSubWindow* sub = sub_;
        sub_ = nullptr;
        sub->setWidget(nullptr);
        setParent(nullptr);
        hide();
        frame().mdiArea().removeSubWindow(sub);
        sub->deleteLater();
    }
    if (AppEnv::exists())
        frame().menus().forgetStates(name_);
    if (backToCaller && caller_) {
        if (caller_->subWindow())
            frame().mdiArea().setActiveSubWindow(caller_->subWindow());
        caller_->returnFocus(callerFocus_);
    }
    caller_ = nullptr;
    callerFocus_ = nullptr;
    if (loop_)
        loop_->quit();
    if (!waits_)
        deleteLater();
    if (counted_) {
        counted_ = false;
        AppEnv::current().GXObjCount(-1);
    }
}

}  // namespace tarvi::shell
