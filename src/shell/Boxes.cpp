#include "shell/Boxes.h"

#include <algorithm>

#include "common/FileText.h"
#include "common/Format.h"
#include "shell/AfterPress.h"
#include "shell/AppEnv.h"
#include "shell/FormBase.h"
#include "shell/FormParts.h"
#include "shell/Spanish.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cctype>
#include <functional>

namespace tarvi::shell {

namespace {

bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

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
    AfterPress(box, [self, say = std::move(say)]() mutable {
        const FormBase* form = FormOf(self);
        if (!self || (form && form->isUnloaded()) || !self->isVisible() || self->hasFocus())
            return;
        if ((form && form->eventRunning()) || QApplication::activeModalWidget()) {
            QTimer::singleShot(100, self, [self, say = std::move(say)]() mutable {
                if (self)
                    JudgeLeave(self, std::move(say));
            });
            return;
        }
        say();
    });
}

// An amount typed with more decimals than its box holds, most often thousands written with a
// single separator ("150.000"): refused with a word on how to write it.
std::string TooManyDecimalsRefusal(int decimals) {
    if (decimals == 0)
        return "Importe inválido: admite sólo números enteros. Para miles escriba 150000.";
    const std::string count = std::to_string(decimals) + (decimals == 1 ? " decimal" : " decimales");
    return "Importe inválido: admite hasta " + count + ". Para miles escriba 150000 o 150.000," +
           std::string(static_cast<std::size_t>(decimals), '0') + ".";
}

QDate ToQDate(Date d) { return d.isEmpty() ? QDate::currentDate() : QDate(d.year(), d.month(), d.day()); }

// A small pop-up window under the box, closed by a click elsewhere; the box has the focus
// again once it is gone.
QWidget* MakePopup(QWidget* box) {
    auto* popup = new QWidget(box, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->move(box->mapToGlobal(QPoint(0, box->height())));
    QPointer<QWidget> owner(box);
    QObject::connect(popup, &QObject::destroyed, box, [owner] {
        if (owner)
            owner->setFocus();
    });
    return popup;
}

// Recursive descent over + - * / and parentheses; each number is read as the box reads its
// text, with the box's decimals.
struct Parser {
    const std::string& s;
    int decimals;
    size_t i = 0;
    bool ok = true;
    void skip() { while (i < s.size() && s[i] == ' ') ++i; }
    double primary() {
        skip();
        if (i < s.size() && s[i] == '(') {
            ++i;
            double v = sum();
            skip();
            if (i < s.size() && s[i] == ')') ++i; else ok = false;
            return v;
        }
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
            const bool neg = s[i++] == '-';
            const double v = primary();
            return neg ? -v : v;
        }
        const size_t from = i;
        while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' || s[i] == ','))
            ++i;
        const ParsedNumber number = ParseNumberText(s.substr(from, i - from), kOperandDigits, decimals);
        if (i == from || !number.readable) { ok = false; return 0; }
        return number.value.toDouble();
    }
    // As many digits as an amount can have.
    static constexpr int kOperandDigits = 18;
    double product() {
        double v = primary();
        for (skip(); ok && i < s.size() && (s[i] == '*' || s[i] == '/'); skip()) {
            const char op = s[i++];
            const double r = primary();
            if (op == '*') v *= r;
            else if (r == 0) ok = false;
            else v /= r;
        }
        return v;
    }
    double sum() {
        double v = product();
        for (skip(); ok && i < s.size() && (s[i] == '+' || s[i] == '-'); skip()) {
            const char op = s[i++];
            const double r = product();
            v = op == '+' ? v + r : v - r;
        }
        return v;
    }
};

}  // namespace

bool EvaluateExpression(const std::string& text, int decimals, double& result) {
    Parser p{text, decimals};
    const double v = p.sum();
    p.skip();
    if (!p.ok || p.i != text.size())
        return false;
    result = v;
    return true;
}

// ---- TextBox -----------------------------------------------------------------------------

TextBox::TextBox(const QString& objectName, QWidget* parent) : QLineEdit(parent) { setObjectName(objectName); }

void TextBox::showText(const QString& shown) {
    if (!hasFocus() && shown.size() <= maxLength() && shown == text() && !isUndoAvailable() &&
        !isRedoAvailable() && !hasSelectedText() && cursorPosition() == shown.size()) {
        setModified(false);
        return;
    }
    setText(shown);
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(event) && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        focusNextChild();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // At once, so keys typed right after Enter replace the text; a click would clear the
    // selection with its own press, so then it is selected again once the click is done.
    selectAll();
    if (event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this] { if (hasFocus()) selectAll(); });
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (fileLabel_.isEmpty() || refusing_ || !IsUserLeave(event))
        return;
    // Judged once the leaving is over: a click on a button that closes the form, or a save that
    // refuses the text itself, must not be followed by this box's refusal.
    JudgeLeave(this, [this] {
        if (refusing_ || !isEnabled() || isReadOnly() || !AppEnv::exists())
            return;
        if (const std::string refusal = fileTextRefusal(); !refusal.empty()) {
            refusing_ = true;
            SayFileTextRefusal(this, AppEnv::current().dialogs(), refusal);
            refusing_ = false;
        }
    });
}

std::string TextBox::fileTextRefusal() const {
    if (fileLabel_.isEmpty())
        return {};
    return FileTextRefusal(text().toStdString(), fileLabel_.toStdString());
}

void TextBox::refuseAndKeepFocus(const std::string& text, BoxIcon icon, const std::string& caption) {
    refusing_ = true;
    if (AppEnv::exists())
        AppEnv::current().dialogs().message(text, icon, caption);
    QPointer<TextBox> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->setFocus();
        self->refusing_ = false;
    });
}

bool BoxesPass(QWidget* form, bool dates) {
    for (TextBox* box : form->findChildren<TextBox*>())
        if ((dates || !qobject_cast<DateBox*>(box)) && box->isVisibleTo(form) && box->refusesLeaving())
            return false;
    return true;
}

void SayFileTextRefusal(TextBox* box, Dialogs& dialogs, const std::string& refusal) {
    // Focused first: the message gives the focus back to where it was when it opened.
    box->setFocus(Qt::OtherFocusReason);
    dialogs.message(refusal, BoxIcon::Information);
}

bool FileTextsPass(QWidget* form, Dialogs& dialogs) {
    for (TextBox* box : form->findChildren<TextBox*>()) {
        if (!box->isEnabled() || box->isReadOnly() || !box->isVisibleTo(form))
            continue;
        if (const std::string refusal = box->fileTextRefusal(); !refusal.empty()) {
            SayFileTextRefusal(box, dialogs, refusal);
            return false;
        }
    }
    return true;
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
    // The value held: what the program shows, and what the box holds when the user enters it.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!hasFocus())
            holdReadable();
    });
}

const ParsedNumber& NumberBox::parsed() const {
    const QString shown = text();
    if (!hasParsed_ || shown != parsedText_) {
        parsed_ = ParseNumberText(shown.toStdString(), digits_, decimals_);
        parsedText_ = shown;
        hasParsed_ = true;
    }
    return parsed_;
}

void NumberBox::holdReadable() {
    if (const ParsedNumber& p = parsed(); p.readable)
        held_ = p.value;
}

int NumberBox::shownCharacters() const {
    // The picture shows signs, separators and the CUIT's dashes besides the digits.
    return std::max<int>(digits_ + (decimals_ > 0 ? 2 : 1), static_cast<int>(picture_.find(';') == std::string::npos
                                                                               ? picture_.size()
                                                                               : picture_.find(';')));
}

Money NumberBox::value() const {
    const ParsedNumber& p = parsed();
    if (!p.readable)
        return held_;
    if (p.clamped)
        QApplication::beep();
    return p.value;
}

void NumberBox::setMaxLength(int characters) {
    const int whole = std::max(digits_ - decimals_, 1);
    QLineEdit::setMaxLength(decimals_ > 0 ? characters + (whole - 1) / 3 : characters);
}

bool NumberBox::isReadable() const { return parsed().readable; }

bool NumberBox::holdsRefusedText() const {
    if (isReadOnly() || !isEnabled())
        return false;
    const ParsedNumber& p = parsed();
    // A whole-number box refuses only a fraction: other texts it does not read are its own
    // (the CUIT box's dashes).
    return !p.readable && (decimals_ > 0 || p.tooManyDecimals);
}

bool NumberBox::refusesLeaving() {
    if (!holdsRefusedText())
        return false;
    if (!refusing())  // said once: the refusal under way keeps the focus already
        refuse(false);
    return true;
}

std::string NumberBox::refusal() const {
    if (!holdsRefusedText())
        return {};
    return parsed().tooManyDecimals ? TooManyDecimalsRefusal(decimals_) : "Importe inválido";
}

void NumberBox::refuse(bool later) {
    QPointer<NumberBox> self(this);
    const std::string text = refusal();
    auto say = [self, text] {
        // Said once: a save that refused the text meanwhile said it already. A click that closed
        // the form leaves nothing to mend.
        if (!self || self->refusing())
            return;
        if (const FormBase* form = FormOf(self); form && form->isUnloaded())
            return;
        self->setFocus(Qt::OtherFocusReason);
        self->refuseAndKeepFocus(text, BoxIcon::None, FormShortName(self).toStdString());
    };
    if (later)
        JudgeLeave(this, say);
    else
        say();
}

void NumberBox::focusInEvent(QFocusEvent* event) {
    TextBox::focusInEvent(event);
    holdReadable();
    // The refusal looks at a leave before the form's own rules do: the filter installed last
    // runs first.
    installEventFilter(this);
}

bool NumberBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::FocusOut && IsUserLeave(event) && !popup_ && !refusing() &&
        holdsRefusedText()) {
        const FormBase* form = FormOf(this);
        if (!form || !form->isUnloaded()) {
            refuse(true);
            return true;  // no leave: the form reads nothing and runs no rule
        }
    }
    return TextBox::eventFilter(watched, event);
}

bool NumberBox::event(QEvent* event) {
    // Tab and Shift+Tab leave the box: an amount that is no number stays.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && refusesLeaving())
            return true;
    }
    return TextBox::event(event);
}

void NumberBox::setValue(Money v) {
    if (!hasShown_ || v != shownValue_) {
        shownText_ = QString::fromStdString(picture_.empty() ? FormatPicture(v, decimals_ > 0 ? "0.00" : "0")
                                                             : FormatPicture(v, picture_))
                         .trimmed();
        shownValue_ = v;
        hasShown_ = true;
    }
    showText(shownText_);
    holdReadable();
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        if (TakesValues(this))
            PasteInto(this, QApplication::clipboard()->text());
        event->accept();
        return;
    }
    const QString t = event->text();
    if (!IsEnter(event) && !t.isEmpty() && t.at(0).unicode() >= 32) {
        const QChar c = t.at(0);
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char(',') && c != QLatin1Char('-')) {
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
            PasteInto(this, QApplication::clipboard()->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    TextBox::mouseReleaseEvent(event);
}

void PasteInto(QLineEdit* box, const QString& text) {
    const qsizetype length = box->text().size() - box->selectedText().size() + text.size();
    if (qobject_cast<NumberBox*>(box) && length > box->maxLength()) {
        QApplication::beep();
        return;
    }
    box->insert(text);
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
    line->setText(QStringLiteral("0") + text().trimmed());
    layout->addWidget(line);
    // The box stays enabled: a pop-up window is a child of its box and a disabled box would
    // disable it too. While it is open the pop-up holds the keyboard and the mouse.
    popup_ = popup;
    QPointer<NumberBox> self(this);
    connect(line, &QLineEdit::returnPressed, popup, [self, popup, line] {
        double r = 0;
        if (self && TakesValues(self) && EvaluateExpression(line->text().toStdString(), self->decimals_, r)) {
            self->setText(QString::number(r, 'f', self->decimals_));
            self->setValue(self->value());
            emit self->valuePicked();
        }
        popup->close();
    });
    popup->show();
    line->setFocus();
}

// ---- DateBox -----------------------------------------------------------------------------

DateBox::DateBox(const QString& objectName, QWidget* parent) : TextBox(objectName, parent) {
    setMaxLength(10);
    setContextMenuPolicy(Qt::NoContextMenu);  // the right button opens the calendar
}

Date DateBox::value() const { return ParseDateText(text().toStdString(), "dd/mm/yyyy").date; }

bool DateBox::isValidText() const { return ParseDateText(text().toStdString(), "dd/mm/yyyy").ok; }

void DateBox::setValue(Date d) { showText(QString::fromStdString(FormatDateText(d, "dd/mm/yyyy"))); }

void DateBox::focusOutEvent(QFocusEvent* event) {
    TextBox::focusOutEvent(event);
    // Not a leave of the person's (another window, a message, the form closing): nothing to say.
    if (refusing() || popup_ || !isEnabled() || !IsUserLeave(event))
        return;
    if (const FormBase* form = FormOf(this); form && form->isUnloaded())
        return;
    const ParsedDate p = ParseDateText(text().toStdString(), "dd/mm/yyyy");
    if (p.ok) {
        setValue(p.date);
        return;
    }
    // Left by a press: said once the click is over, unless it closed the form.
    if (MouseHeld()) {
        JudgeLeave(this, [this] {
            if (!refusing() && TakesValues(this) && !isValidText())
                sayInvalid();
        });
        return;
    }
    refuseAndKeepFocus(kInvalidDate, BoxIcon::None, FormShortName(this).toStdString());
}

void DateBox::sayInvalid() {
    setFocus(Qt::OtherFocusReason);
    refuseAndKeepFocus(kInvalidDate, BoxIcon::None, FormShortName(this).toStdString());
}

bool DateBox::refusesLeaving() {
    if (!TakesValues(this) || isValidText())
        return false;
    if (!refusing())  // said once: the refusal under way keeps the focus already
        sayInvalid();
    return true;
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
            self->setValue(Date(d.year(), d.month(), d.day()));
            emit self->valuePicked();
        }
        popup->close();
    };
    connect(cal, &QCalendarWidget::activated, popup, choose);
    connect(cal, &QCalendarWidget::clicked, popup, choose);
    popup->show();
}

}  // namespace tarvi::shell
