// The boxes of the forms. Every box: Enter moves the focus to the next control, the whole text
// is selected when the box gets the focus.
//   TextBox   plain text
//   UpperBox  each typed character upper-cased
//   NumberBox digits, ".", ",", "-" and control keys only, every one typed taken (no length
//             cuts a number short); read by ParseNumberText with its digits and decimals; shown
//             whole with its display picture; right button: calculator (none on a locked box); a
//             paste or a drop is taken whole or not at all. A text that is no number, or any
//             number the box cannot hold (more decimals or whole digits than it has, a decimal
//             separator in a whole-number box, a figure outside its range), says so when left
//             ("Importe inválido", "Número inválido" in a whole-number box, or the box's own
//             name, with a hint on what the box holds; plain box captioned with the form's short
//             name), keeps the focus, its text and its value: never cut, rounded nor clamped
//   DateBox   "dd/mm/yyyy"; a text that is not a date says "Fecha inválida" (plain box captioned
//             with the form's short name) and keeps the focus; right button: calendar (none on
//             a locked box)
// A refusal on a leave made by a mouse press is said once the click is over (AfterPress), and
// not at all when the click closed the form.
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
    // The box's text goes into the submission file: leaving the box with a text the file cannot
    // carry ("|", a control character, a character outside windows-1252) says which character
    // and which box (by `label`, the label the person reads beside it) and keeps the focus, once
    // the events of the leaving have run (not when the form closed meanwhile); FileTextsPass
    // refuses the same at a save.
    void setFileText(const QString& label) { fileLabel_ = label; }
    // What is said of the box's text when the file cannot carry it; empty when it can, or when
    // the box's text does not go into the file.
    std::string fileTextRefusal() const;
    // Wide enough for the characters the box accepts (at most 40), so layouts never squeeze
    // a number or a CUIT out of sight.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // A box whose text cannot stand refuses to be left: it says why, keeps the focus and
    // answers true. Enter asks before it moves on.
    virtual bool refusesLeaving() { return false; }

signals:
    // A value was put in by the box's calculator or calendar (as typing would).
    void valuePicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Characters the box is sized for; the maximum length unless a subclass knows better.
    virtual int shownCharacters() const;
    // Says `text` and gives the focus back to the box once the leaving is over.
    void refuseAndKeepFocus(const std::string& text, BoxIcon icon, const std::string& caption = {});
    bool refusing() const { return refusing_; }

private:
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
    // Shows `v` whole, by the picture. While the box holds a text it refuses, showing again the
    // value it held (what a form read back from it) leaves that text for the person to mend;
    // any other value is set on purpose and shows.
    void setValue(Money v);
    void setIntValue(std::int64_t v) { setValue(Money::fromUnits(v)); }
    int digits() const { return digits_; }
    int decimals() const { return decimals_; }
    // A form's designed length does not limit a number box: every key typed is taken and the
    // refusal rule judges the text when the box is left, so "999.999.999,99" is never cut to
    // "999.999.999,9". The box keeps only a sanity limit far above any number it can hold.
    void setMaxLength(int characters);
    static constexpr int kTextLimit = 64;
    // The figures the box admits besides its digits, in whole units: a number outside them is
    // refused when left, never changed to the nearest that fits; `name` is what the box holds,
    // as its refusals say it ("Porcentaje inválido: admite de 0 a 100.").
    void setRange(int lowest, int highest, std::string name);
    // The calculator pop-up (right button): its line starts with the box's text; Enter puts the
    // result in the box, or says why the line cannot stand and keeps the calculator open for the
    // person to mend it; closed without a result, the box keeps its text. nullptr when closed.
    QWidget* calculator() const { return popup_; }
    void openCalculator();
    bool refusesLeaving() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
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

private:
    bool admits(const ParsedNumber& p) const;
    // A box the user can type in whose text cannot stand: no number of the box, or a number it
    // cannot hold (a fraction or a separator in a whole-number box, more whole digits than it
    // has, a figure outside its range).
    bool holdsRefusedText() const;
    // What the box says of its text when it is left while it holds a refused text; empty when
    // the text can be left.
    std::string refusal() const;
    // setValue without its care for a refused text: the calculator's result is put on purpose.
    void showValue(Money v);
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
    // Says "Importe inválido" and brings the focus back (`later`: once the leave is over).
    void refuse(bool later);

    int digits_;
    int decimals_;
    std::string picture_;
    struct Range {
        int lowest;
        int highest;
        std::string name;
    };
    std::optional<Range> range_;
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
    // ParseDateText with "dd/mm/yyyy": EmptyDate for a blank box or an unreadable text.
    Date value() const;
    bool isValidText() const;
    void setValue(Date d);
    // The calendar pop-up (right button); nullptr when closed.
    QCalendarWidget* calendar() const { return calendar_; }
    void openCalendar();
    // A text that is no date: "Fecha inválida", the focus kept.
    bool refusesLeaving() override;
    static constexpr const char* kInvalidDate = "Fecha inválida";

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void sayInvalid();

    QPointer<QWidget> popup_;
    QPointer<QCalendarWidget> calendar_;
};

// Whether the box takes a value from the user: not locked (read-only) nor disabled. A locked box
// takes none by any way: keys, paste, its pop-up or the standard menu's clipboard commands.
bool TakesValues(const QLineEdit* box);

// Pastes `text` into `box` over its selection. A number box takes a paste whole or not at all:
// one beyond its sanity limit beeps and leaves the box as it was, so a pasted amount is never
// cut short ("12.345.678,905" taken as "12.345.678,90"). false when not taken.
bool PasteInto(QLineEdit* box, const QString& text);

// The save's side of the boxes whose text goes into the submission file: the first such box
// of `form` that the person can edit and whose text the file cannot carry gets the focus and
// its refusal is said. true when every one passes.
bool FileTextsPass(QWidget* form, Dialogs& dialogs);
// The save's side of the boxes that refuse to be left: the first box of `form` that the person
// can edit and that holds a text it refuses (an amount that is no amount of the box, a fraction
// in a whole-number box, a text that is no date) gets the focus and says its refusal, so a save
// never takes the value held before in place of what the box shows. true when every one passes.
// A form's button clicks (but those that close or cancel), own menu commands and transaction
// confirms ask it first. `dates`: false for a form that checks its dates itself, in its order.
bool BoxesPass(QWidget* form, bool dates = true);
// Puts the focus in `box` and says `refusal`, so the correction is typed where it belongs.
void SayFileTextRefusal(TextBox* box, Dialogs& dialogs, const std::string& refusal);

// Evaluates the calculator's line for a box of `digits` digits and `decimals` decimals: numbers
// written as in the box (ParseNumberText), + - * / and parentheses, computed exactly and rounded
// once, half away from zero, to the box's decimals. Read as the box reads its text:
// readable == false for a line that is no expression or divides by zero, with tooManyDecimals
// for an operand written with more decimals than the box holds and tooManyWholeDigits for an
// operand or a result beyond its whole digits.
ParsedNumber EvaluateExpression(const std::string& text, int digits, int decimals);

}  // namespace tarvi::shell
