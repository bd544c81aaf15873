#include "shell/Boxes.h"

#include <algorithm>

#include "common/Expression.h"
#include "common/FileText.h"
#include "common/Format.h"
#include "shell/AfterPress.h"
#include "shell/AppEnv.h"
#include "shell/FormBase.h"
#include "shell/FormParts.h"
#include "shell/Spanish.h"
#include "shell/Later.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <memory>

namespace tarvi::shell {

namespace {

bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// A key that puts a character in the text (not a control key, nor a shortcut: Ctrl with a
// letter is one, unless Alt comes with it, as AltGr does on some keyboards).
bool TypesCharacter(const QKeyEvent* e) {
    const QString t = e->text();
    const Qt::KeyboardModifiers m = e->modifiers();
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier))
        return false;
    return !IsEnter(e) && !t.isEmpty() && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127;
}

// A key that would change the text of a box that took it.
bool WouldEdit(const QKeyEvent* e) {
    for (QKeySequence::StandardKey k :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Delete,
          QKeySequence::Backspace, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
          QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})
        if (e->matches(k))
            return true;
    return e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || TypesCharacter(e);
}

int& BeepsMade() {
    static int beeps = 0;
    return beeps;
}

// A locked box shows the window's background, as a disabled one does, so nobody takes it for a
// box to fill; unlocked, the background of the boxes around it again. Its text is there to be
// read: nothing of it shows selected.
void ShowLockedOrNot(QLineEdit* box) {
    const bool locked = box->isReadOnly();
    const QPalette around = box->parentWidget() ? box->parentWidget()->palette() : QApplication::palette(box);
    QPalette p = box->palette();
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Base, around.color(g, locked ? QPalette::Window : QPalette::Base));
    if (p != box->palette())
        box->setPalette(p);
    if (locked)
        box->deselect();
}

// The form a box stands on; nullptr outside a form.
const FormBase* FormOf(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* f = qobject_cast<const FormBase*>(p))
            return f;
    return nullptr;
}

QString FormShortName(const QWidget* w) {
    const FormBase* form = FormOf(w);
    return form ? form->shortName() : QString::fromUtf8(kAppTitle);
}

// Runs `say` for a box left with a text it refuses, once the leave is over (AfterPress): a click
// that closed the form (its cancel button, its close box) leaves nothing to say, nor does a box
// that has the focus back already (a save refused the same text). A question under way (the form
// asking before it closes) is answered first.
void JudgeLeave(QWidget* box, std::function<void()> say) {
    QPointer<QWidget> self(box);
    const auto formBusy = [self] {
        const FormBase* form = FormOf(self);
        return form && !form->isUnloaded() && form->eventRunning();
    };
    AfterPressAndQuestions(box, formBusy, [self, say = std::move(say)] {
        const FormBase* form = FormOf(self);
        if (!self || (form && form->isUnloaded()) || !self->isVisible() || self->hasFocus())
            return;
        say();
    });
}

std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The thousands as a box of `whole` whole digits can take them, in its own width ("150000",
// "15000", "1500"); empty where it holds no thousands.
std::string ThousandsExample(int whole) {
    if (whole < 4)
        return {};
    return "15" + std::string(static_cast<std::size_t>(std::min(whole, 6) - 2), '0');
}

// What a number box (and its calculator) says of a number it cannot hold, with a word on how to
// write it: thousands written with a single separator ("150.000") are the most frequent case,
// where `example` gives a thousand figure the box holds (empty where thousands mean nothing).
// `noun` is what the box holds: "Importe" for an amount, "Número" for a whole number (a year,
// a code, a count), or the box's own name.
std::string NumberRefusal(const ParsedNumber& p, int digits, int decimals, const std::string& noun,
                          const std::string& example) {
    const int whole = std::max(digits - decimals, 0);
    const std::string said = noun + " inválido";
    if (decimals == 0) {
        // Any text it cannot read ("1.2.3", "12.5", "2-024") is said as a fraction is: what the
        // box takes is a whole number; only too many digits has a word of its own.
        if (p.tooManyDecimals && p.tooManyWholeDigits)
            return said + ": admite sólo números enteros de hasta " + Count(whole, "cifra", "cifras") + ".";
        if (p.tooManyWholeDigits)
            return said + ": admite hasta " + Count(whole, "cifra", "cifras") + ".";
        return said + ": admite sólo números enteros." +
               (example.empty() ? std::string() : " Para miles escriba " + example + ".");
    }
    const std::string wholeCount = Count(whole, "cifra entera", "cifras enteras");
    const std::string decimalCount = Count(decimals, "decimal", "decimales");
    if (p.tooManyDecimals && p.tooManyWholeDigits)
        return said + ": admite hasta " + wholeCount + " y " + decimalCount + ".";
    if (p.tooManyWholeDigits)
        return said + ": admite hasta " + wholeCount + ".";
    if (p.tooManyDecimals) {
        if (example.empty())
            return said + ": admite hasta " + decimalCount + ".";
        return said + ": admite hasta " + decimalCount + ". Para miles escriba " + example + " o " +
               example.substr(0, example.size() - 3) + "." + example.substr(example.size() - 3) + "," +
               std::string(static_cast<std::size_t>(decimals), '0') + ".";
    }
    return said;
}

QDate ToQDate(Date d) { return d.isEmpty() ? QDate::currentDate() : QDate(d.year(), d.month(), d.day()); }

// A small pop-up window of the box, closed by a click elsewhere; the box has the focus again
// once it is gone. ShowBeside shows it.
QWidget* MakePopup(QWidget* box) {
    auto* popup = new QWidget(box, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> owner(box);
    QObject::connect(popup, &QObject::destroyed, box, [owner] {
        if (owner)
            owner->setFocus();
    });
    return popup;
}

// Where a pop-up of `size` goes beside a box whose top-left and bottom-left corners are `top` and
// `bottom` (global), on a screen that leaves `room` for windows: under the box; above it when
// there is no room below and there is above (else on the side with more room, kept on the
// screen); moved left as far as the screen's right edge asks. A calendar half off the screen
// hides its weekend columns and the arrow to the next month.
QPoint PopupPlace(QSize size, QPoint top, QPoint bottom, const QRect& room) {
    QPoint at = bottom;
    if (room.isEmpty())
        return at;
    const int roomBelow = room.bottom() + 1 - bottom.y();
    const int roomAbove = top.y() - room.top();
    if (size.height() > roomBelow && (size.height() <= roomAbove || roomAbove > roomBelow))
        at.setY(top.y() - size.height());
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    return at;
}

// Shows `popup` beside `box`, inside the room for windows of the screen the box is on.
void ShowBeside(QWidget* popup, QWidget* box) {
    popup->adjustSize();
    const QPoint top = box->mapToGlobal(QPoint(0, 0));
    const QPoint bottom = box->mapToGlobal(QPoint(0, box->height()));
    QScreen* screen = QGuiApplication::screenAt(box->mapToGlobal(box->rect().center()));
    if (!screen)
        screen = box->screen();
    // The place is of the pop-up itself, which has no frame: a move would place a frame around it
    // where a window system draws one.
    popup->setGeometry(QRect(PopupPlace(popup->size(), top, bottom, screen ? screen->availableGeometry() : QRect()),
                             popup->size()));
    popup->show();
}

}  // namespace

// ---- TextBox -----------------------------------------------------------------------------

TextBox::TextBox(const QString& objectName, QWidget* parent) : QLineEdit(parent) {
    setObjectName(objectName);
    // A box that only shows its text shows where it starts, however the program put it there: a
    // long description scrolled to its end would hide its first words.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (isReadOnly() && !hasFocus() && cursorPosition() != 0)
            setCursorPosition(0);
    });
}

void TextBox::showText(const QString& shown) {
    // A value shown in a box not being edited is read from its start; in the box being edited the
    // cursor is left at the end, where typing goes on.
    const bool fromStart = !hasFocus() || isReadOnly();
    if (!hasFocus() && shown.size() <= maxLength() && shown == text() && !isUndoAvailable() &&
        !isRedoAvailable() && !hasSelectedText() && cursorPosition() == (fromStart ? 0 : shown.size())) {
        setModified(false);
        return;
    }
    setText(shown);
    if (fromStart)
        setCursorPosition(0);
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(event) && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        focusNextChild();
        event->accept();
        return;
    }
    // A locked box takes no edit: the key is heard refused, never swallowed in silence.
    if (isReadOnly() && WouldEdit(event)) {
        RefusalBeep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        ShowLockedOrNot(this);
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // At once, so keys typed right after Enter replace the text; a click would clear the
    // selection with its own press, so then it is selected again once the click is done. A
    // locked box is only read: nothing shows selected. Back from a menu (a command of the
    // frame's menu bar, the window menu) the person is still where they were: the cursor and
    // selection stay, so the next key goes on with what was typed instead of replacing it. Back
    // from the box's own calculator or calendar (a pop-up too, still there as it closes) the box
    // holds the value just put in: selected whole, as in every box entered.
    const bool backFromMenu =
        (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::MenuBarFocusReason) && !helperOpen();
    if (isReadOnly())
        deselect();
    else if (!backFromMenu)
        selectAll();
    if (event->reason() == Qt::MouseFocusReason)
        Later(this, [this] { if (hasFocus() && !isReadOnly()) selectAll(); });
    // The refusal looks at a leave before the form's own rules do: the filter installed last
    // runs first.
    installEventFilter(this);
}

std::string TextBox::refusal() const { return TakesValues(this) ? textRefusal() : std::string(); }

bool TextBox::refusesLeaving() {
    const std::string text = refusal();
    if (text.empty())
        return false;
    if (!refusing_)  // said once: the refusal under way brings the focus back already
        sayRefusal(text);
    return true;
}

void TextBox::sayRefusal(const std::string& text) {
    // Marked and held first: the focus move below and the message may run any rule, and the
    // message's own event loop may take the box away.
    refusing_ = true;
    QPointer<TextBox> self(this);
    {
        // Focused before the message, which gives the focus back to where it was when it opened.
        // Taking it is the refusal's doing: the box that had it is not being left by anybody.
        ProgramFocusMove quiet;
        setFocus(Qt::OtherFocusReason);
    }
    if (self && AppEnv::exists())
        AppEnv::current().dialogs().message(text, speaksForItsForm() ? BoxIcon::None : BoxIcon::Information,
                                            speaksForItsForm() ? FormShortName(this).toStdString() : std::string());
    if (!self)
        return;
    Later(this, [self] {
        if (!self)
            return;
        {
            ProgramFocusMove quiet;
            self->setFocus(Qt::OtherFocusReason);
        }
        self->refusing_ = false;
    });
}

bool TextBox::eventFilter(QObject* watched, QEvent* event) {
    // A person leaving the box while it holds a text it refuses: no leave at all, so the form
    // reads nothing and runs no rule (none of them empties or re-shows the text). The refusal is
    // judged once the leave is over: a click that closed the form leaves nothing to say.
    if (watched == this && event->type() == QEvent::FocusOut && IsUserLeave(this, event) && !helperOpen() &&
        !refusing_ && !refusal().empty()) {
        const FormBase* form = FormOf(this);
        if (!form || !form->isUnloaded()) {
            QPointer<TextBox> self(this);
            JudgeLeave(this, [self] {
                // Said once: a save that refused the text meanwhile said it already.
                if (self && !self->refusing_)
                    self->refusesLeaving();
            });
            return true;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

bool TextBox::event(QEvent* event) {
    // Tab and Shift+Tab leave the box: a text it refuses stays, said at once.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && refusesLeaving())
            return true;
    }
    return QLineEdit::event(event);
}

std::string TextBox::fileTextRefusal() const {
    if (fileLabel_.isEmpty())
        return {};
    return FileTextRefusal(text().toStdString(), fileLabel_.toStdString());
}

TextBox* FirstRefusedBox(QWidget* form) {
    for (TextBox* box : form->findChildren<TextBox*>())
        if (box->isVisibleTo(form) && !box->refusal().empty())
            return box;
    return nullptr;
}

bool BoxesPass(QWidget* form) {
    TextBox* box = FirstRefusedBox(form);
    return !box || !box->refusesLeaving();
}

// ---- UpperBox ----------------------------------------------------------------------------

int TextBox::shownCharacters() const { return maxLength(); }

QSize TextBox::sizeHint() const {
    QSize hint = QLineEdit::sizeHint();
    const int chars = std::clamp(shownCharacters(), 2, 40);
    const int wanted = fontMetrics().horizontalAdvance(QLatin1Char('0')) * (chars + 1) + 12;
    hint.setWidth(std::min(hint.width() * 2, wanted));
    return hint;
}

QSize TextBox::minimumSizeHint() const {
    QSize hint = QLineEdit::minimumSizeHint();
    const int chars = std::clamp(shownCharacters(), 2, 16);
    hint.setWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * (chars + 1) + 12);
    return hint;
}

UpperBox::UpperBox(const QString& objectName, QWidget* parent) : TextBox(objectName, parent) {
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString up = t.toUpper();
        if (up != t) {
            const int pos = cursorPosition();
            setText(up);
            setCursorPosition(pos);
        }
    });
}

// ---- NumberBox ---------------------------------------------------------------------------

NumberBox::NumberBox(const QString& objectName, int digits, int decimals, std::string picture, QWidget* parent)
    : TextBox(objectName, parent), digits_(digits), decimals_(decimals), picture_(std::move(picture)) {
    setAlignment(Qt::AlignRight);
    setContextMenuPolicy(Qt::NoContextMenu);  // the right button opens the calculator
    QLineEdit::setMaxLength(kTextLimit);
    fitLargest();
    // The value held: what the program shows, and what the box holds when the user enters it.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!hasFocus())
            holdReadable();
    });
}

const ParsedNumber& NumberBox::parsed() const {
    const QString shown = text();
    if (!hasParsed_ || shown != parsedText_) {
        parsed_ = read(shown.toStdString());
        parsedText_ = shown;
        hasParsed_ = true;
    }
    return parsed_;
}

ParsedNumber NumberBox::read(const std::string& text) const { return ParseNumberText(text, digits_, decimals_); }

bool NumberBox::admits(const ParsedNumber& p) const {
    return p.readable && (!range_ || (p.value >= Money::fromUnits(range_->lowest) &&
                                      p.value <= Money::fromUnits(range_->highest)));
}

void NumberBox::holdReadable() {
    if (const ParsedNumber& p = parsed(); admits(p))
        held_ = p.value;
}

int NumberBox::shownCharacters() const {
    // The picture shows signs, separators and the CUIT's dashes besides the digits; a figure the
    // program works out may be longer still.
    const int pictured = std::max<int>(digits_ + (decimals_ > 0 ? 2 : 1),
                                       static_cast<int>(picture_.find(';') == std::string::npos ? picture_.size()
                                                                                                : picture_.find(';')));
    return shownUpTo_ ? std::max(pictured, static_cast<int>(largestText().size())) : pictured;
}

Money NumberBox::value() const {
    const ParsedNumber& p = parsed();
    return admits(p) ? p.value : held_;
}

void NumberBox::setRange(int lowest, int highest, std::string name) {
    range_ = Range{lowest, highest, std::move(name)};
    holdReadable();
    fitLargest();
}

void NumberBox::showsUpTo(Money largest) {
    shownUpTo_ = largest;
    fitLargest();
}

QString NumberBox::largestText() const { return shownText(largestValue()); }

Money NumberBox::largestValue() const {
    if (range_)
        return Money::fromUnits(range_->highest);
    // Every digit a nine; a Money holds 14 whole digits of nines at most.
    const int whole = std::clamp(digits_ - decimals_, 0, 14);
    const int decimals = std::clamp(decimals_, 0, 4);
    std::int64_t units = 0;
    for (int i = 0; i < whole; ++i)
        units = units * 10 + 9;
    std::int64_t fraction = 0;
    for (int i = 0; i < decimals; ++i)
        fraction = fraction * 10 + 9;
    for (int i = decimals; i < 4; ++i)
        fraction *= 10;
    const Money typed = Money::fromRaw(units * Money::kScale + fraction);
    return shownUpTo_ ? std::max(typed, *shownUpTo_) : typed;
}

void NumberBox::fitLargest() {
    // What the line edit keeps around its text: the style's frame and padding, the text margins,
    // its own margin of two pixels a side and the cursor's pixel.
    QStyleOptionFrame option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, 1000, 100);
    const int frame = 1000 - style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width();
    const QMargins margins = textMargins();
    const int wanted =
        fontMetrics().horizontalAdvance(largestText()) + frame + margins.left() + margins.right() + 2 * 2 + 1;
    if (minimumWidth() != wanted)
        setMinimumWidth(wanted);
}

void NumberBox::changeEvent(QEvent* event) {
    TextBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitLargest();
}

bool NumberBox::takesLength(qsizetype resulting) {
    if (resulting <= kTextLimit)
        return true;
    RefusalBeep();
    if (AppEnv::exists())
        AppEnv::current().dialogs().message(noun() + " inválido: admite hasta " + std::to_string(kTextLimit) +
                                                " caracteres.",
                                            BoxIcon::None, FormShortName(this).toStdString());
    return false;
}

std::string NumberBox::noun() const { return range_ ? range_->name : decimals_ > 0 ? "Importe" : "Número"; }

bool NumberBox::isReadable() const { return parsed().readable; }

bool NumberBox::holdsRefusedText() const { return TakesValues(this) && !admits(parsed()); }

std::string NumberBox::textRefusal() const {
    if (!holdsRefusedText())
        return {};
    return refusalOf(parsed());
}

std::string NumberBox::refusalOf(const ParsedNumber& p) const {
    if (!p.readable)
        return NumberRefusal(p, digits_, decimals_, noun(), thousandsExample());
    if (!admits(p))
        return noun() + " inválido: admite de " + std::to_string(range_->lowest) + " a " +
               std::to_string(range_->highest) + ".";
    return {};
}

std::string NumberBox::thousandsExample() const {
    // A whole-number box of up to four digits holds a year or a code, a range below a thousand a
    // per cent: nobody writes them in thousands.
    const int whole = std::max(digits_ - decimals_, 0);
    if ((decimals_ == 0 && whole < 5) || (range_ && range_->highest < 1000))
        return {};
    return ThousandsExample(whole);
}

void NumberBox::focusInEvent(QFocusEvent* event) {
    TextBox::focusInEvent(event);
    holdReadable();
}

void NumberBox::setValue(Money v) {
    if (showsAgainWhatItHeld(v))
        return;  // the refused text stays to be mended
    putValue(v);
}

void NumberBox::putValue(Money v) {
    if (!hasShown_ || v != shownValue_) {
        shownText_ = shownText(v);
        shownValue_ = v;
        hasShown_ = true;
    }
    showText(shownText_);
    holdReadable();
}

QString NumberBox::shownText(Money v) const {
    return QString::fromStdString(picture_.empty() ? FormatPicture(v, decimals_ > 0 ? "0.00" : "0")
                                                   : FormatPicture(v, picture_))
        .trimmed();
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
    if (!TakesValues(this)) {  // a locked box: its edits are refused there
        TextBox::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteInto(this, QApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (TypesCharacter(event)) {
        // A key the box cannot take is heard refused, as a refused paste is: "1e5" never reads
        // as 15 in silence.
        const QString t = event->text();
        for (const QChar c : t)
            if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char(',') &&
                c != QLatin1Char('-')) {
                RefusalBeep();
                event->accept();
                return;
            }
        if (!takesLength(text().size() - selectedText().size() + t.size())) {
            event->accept();
            return;
        }
    }
    TextBox::keyPressEvent(event);
}

void NumberBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        openCalculator();
        return;
    }
    TextBox::mousePressEvent(event);
}

void NumberBox::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection (X11), through the same door as every paste.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        if (TakesValues(this)) {
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
        }
        PasteInto(this, QApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    TextBox::mouseReleaseEvent(event);
}

bool PasteInto(QLineEdit* box, const QString& text) {
    if (!TakesValues(box)) {
        RefusalBeep();
        return false;
    }
    const qsizetype length = box->text().size() - box->selectedText().size() + text.size();
    if (auto* number = qobject_cast<NumberBox*>(box); number && !number->takesLength(length))
        return false;
    box->insert(text);
    return true;
}

void RefusalBeep() {
    ++BeepsMade();
    QApplication::beep();
}

int RefusalBeeps() { return BeepsMade(); }

void NumberBox::dropEvent(QDropEvent* event) {
    // A dropped text is a paste: whole or not at all, never cut to the box's length as a line
    // edit's own drop does. In the box being edited it goes where it is dropped; any other box
    // is entered first, as by a click, so the box left runs its rules and the dropped text is
    // judged when this one is left, and it replaces the box's text ("0" never becomes "12340").
    if (!TakesValues(this) || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const QString dropped = event->mimeData()->text();
    const bool editing = hasFocus();
    if (!takesLength((editing ? text().size() - selectedText().size() : 0) + dropped.size())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (editing) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        PasteInto(this, dropped);
    } else if (window()->isActiveWindow()) {
        enterAndTake(dropped);
    } else {
        // Dropped from another program: taken once the window is active again, so the box that
        // had the focus there is left first.
        window()->activateWindow();
        auto waiting = std::make_shared<QMetaObject::Connection>();
        *waiting = connect(qApp, &QGuiApplication::focusWindowChanged, this, [this, waiting, dropped](QWindow* w) {
            if (!w || w != window()->windowHandle())
                return;
            disconnect(*waiting);
            Later(this, [this, dropped] { enterAndTake(dropped); });
        });
        QTimer::singleShot(2000, this, [waiting] { disconnect(*waiting); });
    }
}

void NumberBox::enterAndTake(const QString& dropped) {
    if (!TakesValues(this))
        return;
    setFocus(Qt::MouseFocusReason);
    // Once the leave of the box that had the focus has run: one that refuses to be left keeps
    // the focus, and the drop is not taken.
    QPointer<NumberBox> self(this);
    Later(this, [self, dropped] {
        if (!self || !self->hasFocus() || !TakesValues(self))
            return;
        self->selectAll();
        PasteInto(self, dropped);
    });
}

// A locked box takes no value by any way: its right button does nothing.
bool TakesValues(const QLineEdit* box) { return !box->isReadOnly() && box->isEnabled(); }

void NumberBox::openCalculator() {
    if (popup_ || !TakesValues(this))
        return;
    QWidget* popup = MakePopup(this);
    popup->setObjectName(QStringLiteral("calculator"));
    auto* layout = new QVBoxLayout(popup);
    auto* line = new QLineEdit(popup);
    line->setObjectName(QStringLiteral("calculatorLine"));
    // From the box's own text, so an operation typed next works on the figure the box shows
    // (a text the box refuses included: it is there to be mended, here or in the box).
    line->setText(text().trimmed());
    layout->addWidget(line);
    // The box stays enabled: a pop-up window is a child of its box and a disabled box would
    // disable it too. While it is open the pop-up holds the keyboard and the mouse.
    popup_ = popup;
    QPointer<NumberBox> self(this);
    connect(line, &QLineEdit::returnPressed, popup, [self, popup, line] {
        // An empty line computes nothing: the box keeps its text.
        if (!self || !TakesValues(self) || line->text().trimmed().isEmpty()) {
            popup->close();
            return;
        }
        const Evaluation result = EvaluateExpression(line->text().toStdString(), self->digits_, self->decimals_);
        std::string refusal = ExpressionLimitRefusal(result);
        if (refusal.empty())
            refusal = self->refusalOf(result);
        if (!refusal.empty()) {
            // Said with the calculator set aside, since a message window closes any pop-up, and
            // shown again after it with the line as typed, for the person to mend.
            QPointer<QWidget> kept(popup);
            popup->hide();
            if (AppEnv::exists())
                AppEnv::current().dialogs().message(refusal, BoxIcon::None, FormShortName(self).toStdString());
            if (kept && self && TakesValues(self)) {
                line->setFocus();
                kept->show();
            } else if (kept) {
                kept->close();
            }
            return;
        }
        self->putValue(result.value);
        emit self->valuePicked();
        popup->close();
    });
    // The line is the pop-up's focus before it shows, so the pop-up takes the keyboard as a
    // pop-up does: the box is not left (no form rule runs and its text stays as typed).
    line->setFocus();
    ShowBeside(popup, this);
}

// ---- DateBox -----------------------------------------------------------------------------

DateBox::DateBox(const QString& objectName, QWidget* parent) : TextBox(objectName, parent) {
    setMaxLength(10);
    setContextMenuPolicy(Qt::NoContextMenu);  // the right button opens the calendar
}

Date DateBox::value() const {
    const ParsedDate p = ParseDateText(text().toStdString(), "dd/mm/yyyy");
    return p.ok ? p.date : held_;
}

bool DateBox::eventFilter(QObject* watched, QEvent* event) {
    if (calendar_ && watched == calendar_->focusProxy() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty() && key->text().front().isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            popup_->close();
            setFocus(Qt::PopupFocusReason);
            selectAll();  // the first key of a new date
            QCoreApplication::sendEvent(this, &typed);
            return true;
        }
    }
    return TextBox::eventFilter(watched, event);
}

bool DateBox::isValidText() const { return ParseDateText(text().toStdString(), "dd/mm/yyyy").ok; }

void DateBox::holdValid() {
    if (const ParsedDate p = ParseDateText(text().toStdString(), "dd/mm/yyyy"); p.ok)
        held_ = p.date;
}

void DateBox::setValue(Date d) {
    if (showsAgainWhatItHeld(d))
        return;  // the refused text stays to be mended
    putValue(d);
}

void DateBox::putValue(Date d) {
    showText(QString::fromStdString(FormatDateText(d, "dd/mm/yyyy")));
    held_ = d;
}

std::string DateBox::textRefusal() const { return isValidText() ? std::string() : std::string(kInvalidDate); }

void DateBox::focusInEvent(QFocusEvent* event) {
    TextBox::focusInEvent(event);
    holdValid();
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    TextBox::focusOutEvent(event);
    // A date left as typed shows in full ("1/2/24" as "01/02/2024"). A text that is no date
    // never gets here on a leave of the person's: the box refused that leave.
    if (const ParsedDate p = ParseDateText(text().toStdString(), "dd/mm/yyyy"); p.ok && IsUserLeave(this, event) && !popup_)
        putValue(p.date);
}

void DateBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        openCalendar();
        return;
    }
    TextBox::mousePressEvent(event);
}

void DateBox::openCalendar() {
    if (popup_ || !TakesValues(this))
        return;
    QWidget* popup = MakePopup(this);
    popup->setObjectName(QStringLiteral("calendarPopup"));
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* cal = new QCalendarWidget(popup);
    cal->setObjectName(QStringLiteral("calendar"));
    cal->setLocale(ProgramLocale());
    cal->setSelectedDate(ToQDate(value()));
    layout->addWidget(cal);
    popup_ = popup;
    calendar_ = cal;
    QPointer<DateBox> self(this);
    auto choose = [self, popup](QDate d) {
        if (self && TakesValues(self)) {
            // A pick is given on purpose, the day the calendar opens on (the date held beneath a
            // text the box refuses) as much as any other.
            self->putValue(Date(d.year(), d.month(), d.day()));
            emit self->valuePicked();
        }
        popup->close();
    };
    connect(cal, &QCalendarWidget::activated, popup, choose);
    connect(cal, &QCalendarWidget::clicked, popup, choose);
    // The days are the pop-up's focus before it shows, so the keys the pop-up takes reach them:
    // arrows move the day, Enter takes it, Esc closes the pop-up and leaves the box as it was. A
    // date is typed in the box, as "dd/mm/yyyy": a character typed closes the calendar and goes
    // there (the calendar's own typing would start from today's month, not the box's date).
    cal->setDateEditEnabled(false);
    cal->focusProxy()->installEventFilter(this);
    cal->setFocus();
    ShowBeside(popup, this);
}

}  // namespace tarvi::shell
