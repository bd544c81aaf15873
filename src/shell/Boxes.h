// The boxes of the forms. Every box: Enter moves the focus to the next control, the whole text
// is selected when the box gets the focus. A locked (read-only) box looks locked: the window's
// background instead of the white of a box to fill, no selection when entered, and a beep for a
// key or paste that would edit it.
//   TextBox   plain text
//   UpperBox  each typed character upper-cased
//   NumberBox digits, ".", ",", "-" and control keys only (any other key beeps and is not taken),
//             every one typed taken up to a sanity limit (no designed length cuts a number short);
//             read by ParseNumberText with its digits and decimals; shown whole with its display
//             picture, never narrower than its largest value; right button: calculator (none on a
//             locked box); a paste or a drop is taken whole or not at all. A text that is no number, or any
//             number the box cannot hold (more decimals or whole digits than it has, a decimal
//             separator in a whole-number box, a figure outside its range), is refused ("Importe
//             inválido", "Número inválido" in a whole-number box, or the box's own name, with a
//             hint on what the box holds; plain box captioned with the form's short name): never
//             cut, rounded nor clamped
//   DateBox   "dd/mm/yyyy"; a text that is no date is refused ("Fecha inválida", plain box
//             captioned with the form's short name); right button: calendar (none on a locked box)
// A box holding a text it refuses (those above, and a text the submission file cannot carry in a
// box marked with setFileText) cannot be left: the form sees no leave (none of its rules runs),
// the refusal is said, the focus and the typed text stay, and the value the box held before is
// what the form reads meanwhile, and what a re-show of the form's values leaves in place. Tab
// and Enter refuse at once; a leave made by a mouse press is judged once the click is over
// (AfterPress), and not at all when the click closed the form. BoxesPass refuses every save,
// confirm and refresh of a form the same way. The box's own look at a leave must come before any
// form's filter (the form's leave rules would read the text): a box installs itself as its own
// filter each time it takes the focus, and the filter installed last is the first asked. A press
// elsewhere in the program's forms while the focused box holds such a text never reaches what it
// was made on (PressGuard); a focus move the refusal makes is no person's leave of anything.
// objectName is the control's name ("edtGXVVs").
#pragma once

#ifndef Q_MOC_RUN  // moc of Qt 6.4 cannot parse <compare>, which these pull in
#include "common/Date.h"
#endif
#include "common/Dialogs.h"
#ifndef Q_MOC_RUN  // moc of Qt 6.4 cannot parse <compare>, which these pull in
#include "common/Format.h"
#include "common/Money.h"
#endif

#include <QLineEdit>
#include <QPointer>

#include <optional>
#include <string>

#include <QCalendarWidget>

namespace tarvi::shell {

// A box that only shows a value: locked, and passed over by Tab so the keyboard goes from one
// box the user fills to the next, or to the buttons.
template <class Box>
Box* ShowOnly(Box* box) {
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(const QString& objectName, QWidget* parent = nullptr);
    std::string value() const { return text().toStdString(); }
    void setValue(const std::string& v) { showText(QString::fromStdString(v)); }
    // setText for the program's showing of a value, shown from its start in a box not being
    // edited (or locked): a box not being edited that shows the text already (nothing to undo,
    // no selection, the cursor at the start) is only marked unmodified; laying its text out
    // again would change nothing a person sees.
    void showText(const QString& text);
    // The box's text goes into the submission file: a text the file cannot carry ("|", a control
    // character, a character outside windows-1252) is refused, saying which character and which
    // box (by `label`, the label the person reads beside it).
    void setFileText(const QString& label) { fileLabel_ = label; }
    // What is said of the box's text when the file cannot carry it; empty when it can, or when
    // the box's text does not go into the file.
    std::string fileTextRefusal() const;
    // What the box says of the text it holds when it is left or its form asked to save: empty
    // while the text can stand, and always in a box that takes no values (locked, disabled).
    std::string refusal() const;
    // A box whose text cannot stand refuses to be left: it says why (once: not again while the
    // refusal under way brings the focus back), keeps the focus and its text, and answers true.
    bool refusesLeaving();
    // Wide enough for the characters the box accepts (at most 40), so layouts never squeeze
    // a number or a CUIT out of sight.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A value was put in by the box's calculator or calendar (as typing would).
    void valuePicked();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // A box locked or unlocked takes its look.
    void changeEvent(QEvent* event) override;
    // Characters the box is sized for; the maximum length unless a subclass knows better.
    virtual int shownCharacters() const;
    // The box's own refusal of its text, whether or not it takes values: the plain box refuses
    // only what the submission file cannot carry.
    virtual std::string textRefusal() const { return fileTextRefusal(); }
    // A box of figures or dates says its refusal as its form (the form's short name the caption,
    // no icon); a text the file cannot carry is said as information.
    virtual bool speaksForItsForm() const { return false; }
    // The box's calculator or calendar is open: the focus it takes is no leave.
    virtual bool helperOpen() const { return false; }
    bool refusing() const { return refusing_; }

private:
    // Puts the focus in the box, says `text` and keeps the focus there once the message is gone.
    void sayRefusal(const std::string& text);

    QString fileLabel_;
    bool refusing_ = false;
};

class UpperBox : public TextBox {
    Q_OBJECT
public:
    explicit UpperBox(const QString& objectName, QWidget* parent = nullptr);
};

class NumberBox : public TextBox {
    Q_OBJECT
public:
    // digits in all and decimals among them; picture used by setValue ("###0;-##0").
    NumberBox(const QString& objectName, int digits, int decimals, std::string picture,
              QWidget* parent = nullptr);
    // The number the text reads as; while the text is no number of the box, the value it held
    // before.
    Money value() const;
    bool isReadable() const;
    std::int64_t intValue() const { return value().units(); }
    // The form's showing of its values: `v` whole, by the picture, unless it is the form showing
    // again what it read from a box holding a text it refuses (showsAgainWhatItHeld), which
    // leaves that text for the person to mend.
    void setValue(Money v);
    // A value set on purpose (the calculator's result, a rule that gives the box its value):
    // shows always, over a text the box refuses too.
    void putValue(Money v);
    void setIntValue(std::int64_t v) { setValue(Money::fromUnits(v)); }
    int digits() const { return digits_; }
    int decimals() const { return decimals_; }
    // No designed length limits a number box: every key typed is taken and the refusal rule
    // judges the text when the box is left, so "999.999.999,99" is never cut to "999.999.999,9".
    // The box keeps only a sanity limit far above any number it can hold: a key, paste or drop
    // that would take the text past it is refused with a beep and a word on why, the text as it
    // was.
    static constexpr int kTextLimit = 64;
    // No length of a box's own: one would cut what is typed ("000012" read as 1).
    void setMaxLength(int) = delete;
    // The box's largest value as its picture shows it (the top of its range where it has one,
    // or what showsUpTo gave): the box is never narrower than this text in its own font.
    QString largestText() const;
    Money largestValue() const;
    // A box the program fills with a figure it works out (a tax, a total) can show more than its
    // digits let a person type: `largest` is the largest such figure, and the box is sized for it.
    void showsUpTo(Money largest);
    // The largest amount there is: what a total of any number of figures can reach.
    static constexpr Money kLargestAmount = Money::fromRaw(INT64_MAX);
    // The figures the box admits besides its digits, in whole units: a number outside them is
    // refused when left, never changed to the nearest that fits; `name` is what the box holds,
    // as its refusals say it ("Porcentaje inválido: admite de 0 a 100.").
    void setRange(int lowest, int highest, std::string name);
    // The calculator pop-up (right button): its line starts with the box's text; Enter puts the
    // result in the box, or says why the line cannot stand and keeps the calculator open for the
    // person to mend it; closed without a result, the box keeps its text. nullptr when closed.
    QWidget* calculator() const { return popup_; }
    void openCalculator();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    int shownCharacters() const override;
    // How the box reads a text: ParseNumberText with its digits and decimals.
    virtual ParsedNumber read(const std::string& text) const;
    // What the box says of a number read (its text, or its calculator's result) that it does not
    // admit ("Importe inválido", "Número inválido" with a hint on what the box holds); empty for
    // a number it admits.
    virtual std::string refusalOf(const ParsedNumber& p) const;
    // The text that shows `v`: by the picture.
    virtual QString shownText(Money v) const;
    // refusalOf the box's text while the person can type in it.
    std::string textRefusal() const override;
    bool speaksForItsForm() const override { return true; }
    bool helperOpen() const override { return popup_ != nullptr; }

private:
    friend bool PasteInto(QLineEdit* box, const QString& text);
    // Whether `added` characters in place of the selection keep the text within kTextLimit; when
    // not, says so (beep and message) and answers false.
    bool takesLength(qsizetype added);
    // The width the largest value needs, the line edit's margins and frame included.
    void fitLargest();
    // What the box holds, as its refusals name it: its range's name, "Importe" or "Número".
    std::string noun() const;
    bool admits(const ParsedNumber& p) const;
    // A box the user can type in whose text cannot stand: no number of the box, or a number it
    // cannot hold (a fraction or a separator in a whole-number box, more whole digits than it
    // has, a figure outside its range).
    bool holdsRefusedText() const;
    // A form reads the value held from a box holding a text it refuses: that value coming back
    // from the form is the form showing its values again after an event, not a value given.
    bool showsAgainWhatItHeld(Money v) const { return holdsRefusedText() && v == held_; }
    // How a thousand figure is written in the box ("150000"), for the hint of a refusal; empty
    // where thousands mean nothing (a year, a code, a per cent).
    std::string thousandsExample() const;
    void holdReadable();
    // A text dropped on the box while another control has the focus: the box is entered as by
    // a click, then takes the text as a paste over its own.
    void enterAndTake(const QString& dropped);
    // ParseNumberText of the text, kept for the text it was read from (a form shows its values
    // again at every event, most of them unchanged).
    const ParsedNumber& parsed() const;

    int digits_;
    int decimals_;
    std::string picture_;
    struct Range {
        int lowest;
        int highest;
        std::string name;
    };
    std::optional<Range> range_;
    std::optional<Money> shownUpTo_;
    QPointer<QWidget> popup_;
    Money held_;  // the value shown by the program, or held when the user entered the box
    mutable QString parsedText_;
    mutable ParsedNumber parsed_;
    mutable bool hasParsed_ = false;
    // The value setValue showed last and its text, so showing it again formats nothing.
    Money shownValue_;
    QString shownText_;
    bool hasShown_ = false;
};

class DateBox : public TextBox {
    Q_OBJECT
public:
    explicit DateBox(const QString& objectName, QWidget* parent = nullptr);
    // ParseDateText with "dd/mm/yyyy": EmptyDate for a blank box; while the text is no date,
    // the date the box held before (shown by the program, or the last one it read).
    Date value() const;
    bool isValidText() const;
    // The form's showing of its values: `d` as "dd/mm/yyyy", unless it is the form showing again
    // what it read from a box holding a text it refuses (showsAgainWhatItHeld), which leaves
    // that text for the person to mend.
    void setValue(Date d);
    // A date set on purpose (the calendar's pick, the day it opens on included; a rule that
    // gives the box its date): shows always, over a text the box refuses too.
    void putValue(Date d);
    // The calendar pop-up (right button); nullptr when closed.
    QCalendarWidget* calendar() const { return calendar_; }
    void openCalendar();
    static constexpr const char* kInvalidDate = "Fecha inválida";

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // "Fecha inválida" for a text that is no date.
    std::string textRefusal() const override;
    bool speaksForItsForm() const override { return true; }
    bool helperOpen() const override { return popup_ != nullptr; }
    // Of the open calendar's days: a character typed goes on into the box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void holdValid();
    // A form reads the date held from a box holding a text it refuses: that date coming back
    // from the form is the form showing its values again after an event, not a date given.
    bool showsAgainWhatItHeld(Date d) const { return !refusal().empty() && d == held_; }

    QPointer<QWidget> popup_;
    QPointer<QCalendarWidget> calendar_;
    Date held_;  // EmptyDate until a date is shown or read
};

// The sound of a box refusing a key, a paste or a drop (QApplication::beep); counted, so a test
// hears it.
void RefusalBeep();
int RefusalBeeps();

// Whether the box takes a value from the user: not locked (read-only) nor disabled. A locked box
// takes none by any way: keys, paste, its pop-up or the standard menu's clipboard commands.
bool TakesValues(const QLineEdit* box);

// Pastes `text` into `box` over its selection. A number box takes a paste whole or not at all:
// one beyond its sanity limit beeps, says why and leaves the box as it was, so a pasted amount is
// never cut short ("12.345.678,905" taken as "12.345.678,90"); a locked box beeps. false when not
// taken.
bool PasteInto(QLineEdit* box, const QString& text);

// What every save, confirm, refresh and "Agregar" of `form` asks first: the first box of the form
// that the person can edit and that holds a text it refuses (a number or a date it cannot hold,
// a text the submission file cannot carry) gets the focus and says its refusal, once, with its
// text kept; so nothing is read or stored while a box shows what the form would not take in its
// place. true when every box passes.
bool BoxesPass(QWidget* form);
// The box of `form` BoxesPass would stop at, without a word; nullptr when none.
TextBox* FirstRefusedBox(QWidget* form);

}  // namespace tarvi::shell
