// The work panel: the behaviour every form of the system shares, written once.
//
// A form derives from FormBase, builds its widgets in its constructor (objectName = the control
// names: "gxBtn4", "edtGXVVs"), keeps its parameters and variables as members, and overrides
// the routines it needs:
//
//   class WLOCALIDAD : public shell::FormBase {
//   public:
//       static constexpr const char* kName = "WLOCALIDAD";
//       WLOCALIDAD() : FormBase(kName, "Localidad") { ...widgets...; addGrid(grid_); }
//       // Waiting entry: the parameters go in, the nested wait runs, they come back.
//       static void GXObjDsp(std::string& postal, int& mode) {
//           shell::WaitingEntry<WLOCALIDAD> f;     // nothing when the form is already open
//           if (!f) return;
//           f->postal_ = postal; f->mode_ = mode;  // after gx_Init_all, before the start
//           if (!f.run()) return;                  // returns once the form has closed
//           postal = f->postal_; mode = f->mode_;  // every parameter written back
//       }
//   protected:
//       MenuKind menuKind() const override { return MenuKind::Standard; }
//       void gx_Init_all() override;     // every variable to its default
//       void openTables() override;      // recordsets of the base tables
//       void startEvent() override;      // tooltips, defaults, procedure calls
//       void reloadGrids() override;     // walk the base table, filters, fill the grid model
//       void display() override;         // variables to boxes
//   };
//
// A form without parameters that does not wait: `static void GXObjDsp() { shell::OpenForm<WAGENTES>(); }`.
//
// Buttons: onClick(button, [this]{ ... }) runs the body as an event (a second event arriving
// meanwhile is dropped; a close asked during it unloads the form afterwards). An event that
// opens another form wraps the call in callForm(...), which marks the form as waiting (it
// refuses to close meanwhile) and reloads its grids afterwards.
#pragma once

#ifndef Q_MOC_RUN  // moc of Qt 6.4 cannot parse <compare>, which these pull in
#include "db/Context.h"
#endif

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QEventLoop;
class QLineEdit;
class QMdiSubWindow;
class QModelIndex;

namespace tarvi::shell {

class Frame;
class Grid;

enum class MenuKind { None, Standard, Application };

class FormBase : public QWidget {
    Q_OBJECT
public:
    // name: the object's name ("WPADRON"); shortName: the caption of its "Fecha inválida" box.
    explicit FormBase(const QString& name, const QString& shortName = {});
    ~FormBase() override;

    const QString& formName() const { return name_; }
    const QString& shortName() const { return shortName_; }

    // The loaded instance of a form (one per name), or nullptr.
    static FormBase* loaded(const QString& name);
    static std::vector<FormBase*> allLoaded();

    // The program's services (data file, dialogs, status bar, today).
    Context& ctx() const;
    Dialogs& dialogs() const;
    db::Database& db() const;

    // --- marks ---
    bool isOpen() const { return open_; }
    bool isLoading() const { return loading_; }
    bool eventRunning() const { return eventRunning_; }
    bool waitingForCalled() const { return waiting_; }
    bool closeAsked() const { return closeAsked_; }
    bool isUnloaded() const { return unloaded_; }
    // Asks the form to close: it unloads as soon as the running event (or routine) ends.
    void askClose() { closeAsked_ = true; }
    // The next refresh reloads the grids; keepPosition brings them back to the row shown.
    void askRefresh(bool keepPosition = false);
    void setFilterChanged() { filterChanged_ = true; }

    // --- the routines every form has ---
    virtual void gx_Init_all() {}
    // Enter and "Gx_confirm": in list panels a refresh.
    virtual void Gx_Enter_exec() { refresh(); }
    // 4 refresh asked + refresh; 7 Gx_Enter_exec; other codes do nothing (forms add their own).
    virtual void GXMoveMnu(int code);
    // A frame command whose id does not begin with "GX". Forms with the standard menu run
    // ownCommand(id) and hand any other id to GXStdAction; the form then unloads if a close was
    // asked. Returns false when the form has no menu (the frame says "Opcion no disponible").
    virtual bool GXDspMnu(const QString& id);
    // The refresh routine: filters taken over, grids reloaded when asked, display routine.
    void refresh();
    // The display routine: variables into boxes with their pictures.
    virtual void display() {}

    // What a save, a confirm or any click that acts asks first: every box passes (BoxesPass),
    // and each box typed into since the person last left it (the focus is still there: a menu
    // command; or the program moved it) has its leave rule run now, as a Tab leaving it would,
    // so nothing a rule would refuse is stored. false when the action is not to go on: a box
    // refused, or a rule opened a form or closed this one.
    bool boxesSettled();
    // Runs body as an event of the form; false (and nothing runs) while another event runs.
    bool runEvent(const std::function<void()>& body);
    // The form's confirm (Enter, a grid's row chosen) as an event, once the boxes are settled
    // (boxesSettled); false when it did not run.
    bool confirmEvent();
    // A button's click runs body as an event, once the boxes are settled (boxesSettled); a
    // button that closes or cancels runs whatever they hold.
    void onClick(QAbstractButton* button, std::function<void()> body);
    // Calls another form or a procedure that shows forms: the waiting mark is set around the
    // call (close refused meanwhile); then the grids reload (keepPosition: same row shown).
    void callForm(const std::function<void()>& call, bool keepPosition = true);
    // The same for a call that may open no form at all: it answers whether it opened one, and
    // only then do the grids reload and the boxes show again.
    void callFormIf(const std::function<bool()>& call, bool keepPosition = true);

    // A close request (the form's close box, Esc on a cancel button, "Gx_close"). Refused while
    // loading or waiting for a called form. Returns true when the form has unloaded.
    bool requestClose();
    // The frame is closing: the form unloads whatever it waits for.
    void closeForFrame();
    // Whether a left press on `target` leaves the box the person is in alone: the form's way out
    // (its cancel button, a button that closes it, its window's close box) or any other press on
    // its window's own frame (the title bar and its buttons, the borders), which handles the
    // window and is no leave of a box.
    bool pressLeavesBoxAlone(const QWidget* target) const;
    // A press on the way out has begun: until it is over (and any question it asked answered),
    // the focus leaving a box is no leave the form's rules hear of. Should the form stay (the
    // press slid off the button, a question answered No), the focus goes back to where it was.
    void beginWayOut();
    bool wayOutUnderway() const { return wayOut_; }
    // The frame is changing the state of this form's window (maximizing it, putting it back,
    // minimizing it or bringing it back): the focus stays where it was, in its box, and the box
    // is not left.
    void windowStateChanging();
    // Work that closing the form now would throw away: what the user typed or chose in an entry
    // form (countTypingAsWork), and what a form adds of its own (a deed's stored lines). The
    // frame asks before it closes while a form holds some.
    virtual bool holdsUnsavedWork() const { return typed_; }

    // --- activation (called by the frame) ---
    virtual void activated();
    virtual void deactivated();

    QMdiSubWindow* subWindow() const { return sub_; }

protected:
    // --- what a form adds ---
    virtual MenuKind menuKind() const { return MenuKind::None; }
    // Own items under "A&cciones" (caption, id), numbered 33, 34...
    virtual std::vector<std::pair<QString, QString>> ownMenuItems() const { return {}; }
    // Own command of the menu; false for ids it does not know (they go to GXStdAction).
    virtual bool ownCommand(const QString& /*id*/) { return false; }
    virtual void loadCombos() {}
    virtual void loadPictures() {}
    virtual void openTables() {}
    virtual void startEvent() {}
    // Before a reload: counters and totals to 0.
    virtual void beforeLoad() {}
    // Refills the grid models from the base tables (filters, derived values, totals).
    virtual void reloadGrids() {}
    // Row variables back to empty after a reload.
    virtual void resetRowVariables() {}
    // The last word before the form unloads, on every way out (the frame closing included):
    // false keeps the form open (a close that could not be carried out, said why). When the
    // frame closes (`frameClosing`) the form unloads whatever this returns.
    virtual bool beforeUnload(bool /*frameClosing*/) { return true; }
    // Closing: recordsets released.
    virtual void onUnload() {}
    // The frame's menu while this form is active (UTARVI shows the application menu).
    virtual void takeOverMenu(bool activation);
    // Transactions do not confirm on Enter.
    virtual bool enterConfirms() const { return true; }
    // Icon file looked up in GraphPath; empty for none.
    virtual QString iconName() const { return QStringLiteral("Tesalda.ico"); }
    // Whether the form counts as an open object (every form but the standard About box).
    virtual bool countsAsObject() const { return true; }
    // The sub-window's close/minimise/maximise buttons.
    virtual bool hasSystemButtons() const { return true; }
    // A close the user asks for (the close box, Esc, "C&errar") passes here first: false keeps
    // the form open (the form asked and was told no).
    virtual bool confirmUserClose() { return true; }
    // Keys seen before the controls. Return true to consume.
    virtual bool formKey(QKeyEvent* event);
    // A leave rule moving the focus on to `to`: a box left by a press on another control keeps
    // the focus where the press put it (keys and Enter take the rule's move). A move back to the
    // box being left (its value refused) always wins.
    void moveFocusFromLeave(QWidget* to);

    // Designed inner size in twips (15 twips a pixel).
    void setDesignedSize(int widthTwips, int heightTwips);
    // The button pressed by Esc. Enter moving to the next field passes over it.
    void setEscapeButton(QAbstractButton* button) { escapeButton_ = button; }
    // A further button that closes or cancels the form: Enter moving to the next field passes
    // over it too.
    void addDiscardingButton(QAbstractButton* button) { discarding_.push_back(button); }
    // Where Enter goes from the last box: this button (a confirm that Enter presses) instead of
    // the first box.
    void setEnterEndButton(QAbstractButton* button) { enterEnd_ = button; }
    // An entry form: typing in its boxes, a choice in its lists or a click on its check boxes is
    // work that closing the form would throw away (holdsUnsavedWork).
    void countTypingAsWork() { countsTyping_ = true; }
    // Grids reloaded by the refresh routine, F5, and kept in position.
    void addGrid(Grid* grid);
    const std::vector<Grid*>& grids() const { return grids_; }
    // A filter box: its trimmed text is held in `held`; a change sets filter changed, refresh
    // asked and keep position (taken over by the refresh routine and when the box loses focus).
    void addFilterBox(QLineEdit* box, std::string* held);
    // The form that was active when this one was entered (nullptr when none).
    FormBase* caller() const { return caller_; }
    Frame& frame() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    template <class T> friend class WaitingEntry;
    template <class T> friend T* OpenForm();
    friend class Frame;

    void beginEntry(bool waits);   // caller, marks, gx_Init_all, load
    void finishEntry();            // combos, pictures, show, menu, start routine
    bool waitUntilUnloaded();      // the nested wait; false when the form was destroyed
    void startRoutine();
    void unload(bool frameClosing = false);
    // Back from a called form: the focus to the widget that had it (to the form when it is gone).
    void returnFocus(QWidget* widget);
    // The focus to the first box the Tab key reaches (one that takes typing, else one that only
    // shows), else to the form itself, where Enter runs the form's confirm: never to a button.
    void focusFirstControl();
    // The controls the Tab key reaches in the form, in order (with `also` in its place).
    std::vector<QWidget*> tabStops(const QWidget* also = nullptr) const;
    // The first of them that is a box, preferring one that takes entry; nullptr when none.
    static QWidget* FirstBox(const std::vector<QWidget*>& stops);
    // Enter in a box: on to the next control that takes entry, in Tab order, passing over the
    // boxes that only show and the buttons that close or cancel; from the last box to the Enter
    // end button, else back to the first box.
    void enterNextField(QWidget* from);
    bool isDiscarding(const QWidget* w) const;
    // A press on `button` took the focus from a box whose leaving said something, and the
    // message box took the press's release: the button acts once as a click would.
    void carryOnClick(QAbstractButton* button);
    void watchTyping();
    // A box typed into since the person last left it; forgotten at its next leave.
    void noteEdited(QWidget* box);
    void takeOverFilters();
    struct Filter;
    void takeOverFilter(Filter& f);
    void installKeyFilter();
    // The press on the way out is over: the focus back where it was when the form stays.
    void endWayOut();
    // The window's state change is over: the focus back in the box that had it.
    void windowStateChanged();
    // No leave of the form's controls is heard while it is left by its way out, while its window
    // changes state, or once it is gone (IsUserLeave).
    void hushLeaves();
    void afterEvent();
    static void goIdle();

    QString name_;
    QString shortName_;
    QPointer<FormBase> caller_;
    QPointer<QWidget> callerFocus_;
    QMdiSubWindow* sub_ = nullptr;
    QEventLoop* loop_ = nullptr;
    QAbstractButton* escapeButton_ = nullptr;
    std::vector<QPointer<QAbstractButton>> discarding_;
    QPointer<QAbstractButton> enterEnd_;
    std::vector<Grid*> grids_;
    struct Filter {
        QLineEdit* box;
        std::string* held;
    };
    std::vector<Filter> filters_;
    std::vector<QPointer<QWidget>> edited_;  // typed into, not left since (in the order typed)
    QPointer<QWidget> wayOutFrom_;
    // Where a box's cursor and selection stood, to put them back when the program gives it the
    // focus back (taking the focus selects all of it): what is typed next goes on where it was.
    struct CursorPlace {
        int cursor = 0;
        int start = -1;
        int length = 0;
    };
    static CursorPlace PlaceOf(const QWidget* box);
    static void PutBack(QWidget* box, const CursorPlace& place);
    CursorPlace wayOutPlace_;
    QPointer<QWidget> keptFocus_;  // the box that had the focus when the window last changed state
    CursorPlace keptPlace_;
    QSize designed_{640, 480};
    bool waits_ = false;
    bool counted_ = false;
    bool unloaded_ = false;
    bool open_ = false;
    bool loading_ = false;
    bool eventRunning_ = false;
    bool waiting_ = false;
    bool closeAsked_ = false;
    bool filterChanged_ = false;
    bool refreshAsked_ = false;
    bool firstLoad_ = false;
    bool keepPosition_ = false;
    bool inRefresh_ = false;
    bool unloading_ = false;
    bool countsTyping_ = false;
    bool typed_ = false;
    bool wayOut_ = false;
    bool windowChanging_ = false;
};

// A click on a cell that acts (writes, opens a form) is a click on a button: at the release of a
// left press over a cell for which `acts` answers true, the cell becomes the current one and,
// once the boxes of `form` are settled (FormBase::boxesSettled: a box holding a text it refuses
// says so and keeps the focus), `act` runs as an event of the form (onClick does the same for
// buttons).
// The grid itself never sees that release, so a check box drawn in the cell never turns over
// on its own.
void OnCellClick(FormBase* form, Grid* grid, std::function<bool(const QModelIndex&)> acts,
                 std::function<void(const QModelIndex&)> act);

// The waiting entry of a form with parameters (see the example above).
template <class T>
class WaitingEntry {
public:
    WaitingEntry() {
        if (FormBase::loaded(QString::fromLatin1(T::kName)))
            return;
        form_ = new T();
        form_->beginEntry(true);
    }
    ~WaitingEntry() {
        if (form_)
            form_->deleteLater();
    }
    WaitingEntry(const WaitingEntry&) = delete;
    WaitingEntry& operator=(const WaitingEntry&) = delete;

    explicit operator bool() const { return form_ != nullptr; }
    T* operator->() const { return form_.data(); }
    T* form() const { return form_.data(); }
    // Shows the form, runs its start, waits until it has closed. False when the form was
    // already open or was destroyed meanwhile (leave the parameters alone then).
    bool run() {
        if (!form_)
            return false;
        form_->finishEntry();
        return form_->waitUntilUnloaded() && form_;
    }

private:
    QPointer<T> form_;
};

// The entry of a form without parameters: shows it and returns at once. nullptr when it was
// already open.
template <class T>
T* OpenForm() {
    if (FormBase::loaded(QString::fromLatin1(T::kName)))
        return nullptr;
    T* form = new T();
    form->beginEntry(false);
    form->finishEntry();
    return form->isUnloaded() ? nullptr : form;
}

}  // namespace tarvi::shell
