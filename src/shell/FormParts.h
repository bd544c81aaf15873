// Pieces every form shares: the background picture, the framed panels the fields stand on,
// the label and box fonts, and named command buttons.
#pragma once

#include <QColor>
#include <QLabel>
#include <QSize>
#include <QString>

class QEvent;
class QFrame;
class QLineEdit;
class QPushButton;

namespace tarvi::shell {

// A picture stretched under every control of the form and kept at the form's size; a missing
// file leaves the background empty.
class BackgroundPicture : public QLabel {
public:
    explicit BackgroundPicture(QWidget* form, QString picture = QStringLiteral(".\\fondotarvi.JPG"),
                               const QString& objectName = QStringLiteral("imgFondo"));
    // Loads the picture (a missing file leaves it empty) and puts it under every control.
    void load();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString picture_;
};

// The colour of the panels behind the fields (red 150, green 180, blue 211).
inline QColor PanelColour() { return QColor(150, 180, 211); }
// A panel filled with `fill` inside a one-pixel `border`.
QFrame* MakePanel(QWidget* parent, QColor fill = PanelColour(), QColor border = Qt::black);
// A label in the forms' bold label font.
QLabel* MakeLabel(const QString& text, QWidget* parent);
// The fixed-pitch font of the entry boxes.
QFont BoxFont();
// A command button named as the form's control (tests find it by that name).
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QString& tip = {});
// Fixes a button's size at `least`, widened to what its text needs in this platform's font and style.
void FitButton(QPushButton* button, QSize least);

// Marks a control that the program fills and the user cannot change (a drop-down the program
// positions, a heading shown in a box): Enter passes over it as over a locked box.
void MarkShowsOnly(QWidget* control);
// Whether the user can put a value into `control` or act with it: a box that is not locked, a
// drop-down, a check box or button, a grid. A frame, a label, a group box without its own tick
// and a control marked as only showing take nothing.
bool TakesEntry(const QWidget* control);

// While one lives, the focus moves the program makes are its own (a box taking the focus back
// to say its refusal, a form left by its way out giving it back): none of them is a person
// leaving a control, so no leave rule and no box's refusal answers them.
class ProgramFocusMove {
public:
    ProgramFocusMove();
    ~ProgramFocusMove();
    ProgramFocusMove(const ProgramFocusMove&) = delete;
    ProgramFocusMove& operator=(const ProgramFocusMove&) = delete;
    static bool underway();
};

// Hushes (or lets be heard again) the leaves of every control of `form`: while its window is
// being left by its way out or put back, or once it is gone, the focus leaving one of its
// controls is nobody leaving it.
void HushLeaves(QWidget* form, bool hushed);

// Whether `event` is the user leaving `control`: a focus-out that a message box, another window,
// the menu bar, a pop-up (calculator, calendar, list, menu), the program's own move
// (ProgramFocusMove) or the control's form's window (HushLeaves) taking the focus did not cause.
bool IsUserLeave(const QObject* control, const QEvent* event);
// Whether `event` is the user leaving `control` and the form is to run the control's leave rule:
// a control that takes no value (a read-only box, a disabled control) runs none, so what it
// shows stays as the rules last left it, whatever the order in which the boxes are left.
bool RunsLeaveRule(const QObject* control, const QEvent* event);

}  // namespace tarvi::shell
