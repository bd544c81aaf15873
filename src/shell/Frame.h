// The MDI frame every form lives in: the QMdiArea, the one menu bar and toolbar (`gxtbr`,
// hidden at start) with their managers, the status bar `GxStatusBar`, and the command router.
// The program's MainForm derives from it (caption, application menu, ending the program);
// widget tests use it as it is.
#pragma once

#include "shell/MenuBar.h"
#include "shell/StatusPanels.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMouseEvent;
class QToolBar;

namespace tarvi::shell {

class FormBase;

// The question before work the user has not saved is thrown away.
inline constexpr const char* kMsgLeaveWithoutSaving = "Esta seguro de Salir sin Grabar?";

class Frame : public QMainWindow {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);
    ~Frame() override;

    QMdiArea& mdiArea() { return *mdi_; }
    StatusPanels& statusPanels() { return *status_; }
    QToolBar& toolbar() { return *toolbar_; }
    MenuBarManager& menus() { return *menus_; }
    ToolbarManager& tools() { return *tools_; }

    // The form whose window is active in the frame (nullptr when none or not a form).
    FormBase* activeForm() const;
    // Every loaded form of the frame.
    std::vector<FormBase*> forms() const;

    // Routes a command of the menu or the toolbar: an id beginning with "GX" (any case) goes to
    // GXStdAction, any other to the active form's GXDspMnu; a form that cannot take it gives
    // the plain box "Opcion no disponible". An exception thrown by a command is shown.
    void routeCommand(const QString& id);

    // Adds a form's window to the MDI area (a child window without the system buttons the
    // form does not want); returns the sub-window.
    QMdiSubWindow* addForm(FormBase* form);
    // Puts a form's window in the middle of the MDI area. Until the user moves it, it stays in
    // the middle when the area changes size (the window manager maximizes the frame only after
    // the first form has been placed).
    void placeInMiddle(QMdiSubWindow* sub);
    // "Cascada": the windows stepped down and to the right in the order they lie one over the
    // other, each at the size it opened at (rememberOpeningSize), whole inside the area.
    void cascade();
    // "Ordenar Iconos": the windows one under the other, each the full width of the area.
    void tileHorizontally();
    // The size a form's window opens at, which "Cascada" gives it back.
    static void rememberOpeningSize(QMdiSubWindow* sub);

    // The frame's own unload ("Gx_exit", closing the window): while a form holds unsaved work
    // it asks first (No: nothing closes); then closes every form (unwinding the waits), then
    // calls onUnload(). Tests can check closing().
    bool closing() const { return closing_; }
    void setOnUnload(std::function<void()> handler) { onUnload_ = std::move(handler); }

    // The form `form` waits for (the innermost, when that one waits in turn), or nullptr.
    FormBase* awaited(const FormBase* form) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The form's window, restored when minimized, active and on top.
    void bringForward(FormBase* form);
    // The form whose window lies under `at` (frame coordinates), its buttons in the menu bar
    // included, or nullptr.
    FormBase* formAt(QPoint at) const;
    // A press on a form that waits for another: that one comes forward instead. true when so.
    bool pressOnWaitingForm(QMouseEvent* press);
    // A press made as the second of a double click on the spot where the form the first press
    // landed on has closed since: it was meant for that form and acts on nothing beneath. The
    // release that ends it is dropped too. true when the event is dropped.
    bool pressMeantForClosedForm(QMouseEvent* event);
    // The menu bar or the toolbar came or went: the windows keep their place on the screen.
    void keepWindowsInPlace();
    // Lays the windows out by `lay` as the frame's own doing, not the person's: the windows keep
    // their order one over the other (a form waiting for the one it called stays beneath it), the
    // active one stays active, and the box the person is in keeps the focus, its text and its
    // cursor, no leave of it heard.
    void arrange(const std::function<void()>& lay);

    QMdiArea* mdi_ = nullptr;
    StatusPanels* status_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    std::unique_ptr<MenuBarManager> menus_;
    std::unique_ptr<ToolbarManager> tools_;
    bool closing_ = false;
    std::function<void()> onUnload_;
    QPointer<FormBase> lastActive_;  // the form last told it was activated
    QSize placedFor_;                 // the frame's size the windows were last placed for
    QPoint viewportOrigin_;           // where the windows' area began then, in the frame
    struct LastPress {
        quint64 time = 0;
        QPoint at;
        QPointer<FormBase> form;  // the form it landed on
        bool onForm = false;
    };
    LastPress lastPress_;
    bool droppingPress_ = false;  // a press meant for a closed form is held down
};

}  // namespace tarvi::shell
