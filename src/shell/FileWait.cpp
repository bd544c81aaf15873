#include "shell/FileWait.h"

#include "common/Dialogs.h"
#include "db/Database.h"
#include "shell/Later.h"
#include "shell/NeverMinimized.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace tarvi::shell {

namespace {

// Drops the person's input while the program waits. Installed for each pass of the events and
// taken off after it, so it is the last filter installed and sees the input before any other
// (a filter that acts on a release must not act on one that is set aside).
class InputSetAside : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            event->accept();  // taken by the "focus": no shortcut looks at the key
            return true;
        case QEvent::Close:
            // The person's close box (the frame's, Alt+F4) reaches a window's widget as a
            // spontaneous close; the program's own close (a box answered, a form done) never
            // is, and goes on.
            if (watched->isWindowType() || !event->spontaneous())
                return false;
            event->ignore();
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove:
            event->ignore();  // refused: the pointer says so, and nothing is dropped
            return true;
        case QEvent::DragLeave:
        case QEvent::Drop:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            return true;
        default:
            return false;
        }
    }
};

}  // namespace

// The notice's window: a frame of its own with the program's title line drawn inside, so that
// no window system offers a button on it (openbox offers minimize on any framed window, and
// minimizing a window tied to the program minimizes the whole program). Closing it is not the
// person's to do, and a minimize that comes anyway (the window system's menu) is undone at once,
// the program's window with it.
class NoticeWindow : public QLabel {
public:
    NoticeWindow() {
        setObjectName(QStringLiteral("EsperaArchivoDatos"));
        setWindowTitle(QString::fromUtf8(kAppTitle));
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        setMargin(24);
        setContentsMargins(0, titleHeight(), 0, 0);
        KeepFromMinimizing(*this);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QPainter painter(this);
        const QRect line(lineWidth(), lineWidth(), width() - 2 * lineWidth(), titleHeight() - lineWidth());
        painter.fillRect(line, palette().color(QPalette::Active, QPalette::Highlight));
        painter.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(line.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
    }
    void closeEvent(QCloseEvent* event) override {
        if (event->spontaneous())
            event->ignore();
    }

private:
    int titleHeight() const { return fontMetrics().height() + 10; }
};

FileWaitWindow::FileWaitWindow() = default;
FileWaitWindow::~FileWaitWindow() = default;

void FileWaitWindow::show(const std::string& text) {
    const QString words = QString::fromStdString(text);
    const bool first = !box_;
    if (first)
        box_ = std::make_unique<NoticeWindow>();
    if (first || box_->text() != words) {
        box_->setText(words);
        box_->setFixedSize(box_->sizeHint());
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            box_->move(screen->availableGeometry().center() - box_->rect().center());
    }
    if (!box_->isVisible()) {
        // While a window of the program waits, that window keeps the activation and the focus
        // (a window taking them runs no leave, but the person's place is there), and the window
        // system keeps this one above it, tied to it (a click on the frame would hide it behind
        // otherwise), not above other programs. At the start there is none: it shows as any.
        hadActivation_ = QApplication::activeWindow();
        const bool tied = hadActivation_ != nullptr;
        box_->setWindowFlag(Qt::WindowDoesNotAcceptFocus, tied);
        box_->setAttribute(Qt::WA_ShowWithoutActivating, tied);
        box_->setWindowState(box_->windowState() & ~Qt::WindowMinimized);
        box_->winId();
        if (QWindow* own = box_->windowHandle())
            own->setTransientParent(tied ? hadActivation_->window()->windowHandle() : nullptr);
        box_->show();
        box_->raise();
    }
}

void FileWaitWindow::hide() {
    if (!box_ || !box_->isVisible())
        return;
    const bool tookActivation = box_->isActiveWindow();
    box_->hide();
    if (tookActivation && hadActivation_)
        hadActivation_->activateWindow();
}

bool FileWaitWindow::shown() const { return box_ && box_->isVisible(); }

void PaintWhileWaiting() {
    static InputSetAside* const aside = new InputSetAside;  // lives as long as the application
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    LaterHeld held;
    app->installEventFilter(aside);
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    app->removeEventFilter(aside);
}

WaitOnScreen::WaitOnScreen(std::string text, std::chrono::milliseconds after) : text_(std::move(text)), after_(after) {}

WaitOnScreen::~WaitOnScreen() { end(); }

void WaitOnScreen::tick() {
    const auto now = std::chrono::steady_clock::now();
    if (!inWait_) {
        inWait_ = true;
        began_ = now;
    }
    if (now - began_ < after_)
        return;
    if (!window_.shown()) {
        window_.show(text_);
        if (!pointer_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            pointer_ = true;
        }
    }
    PaintWhileWaiting();
}

void WaitOnScreen::end() {
    inWait_ = false;
    window_.hide();
    if (pointer_) {
        QApplication::restoreOverrideCursor();
        pointer_ = false;
    }
    ReleaseHeldWork();
}

FileWaitNotice::FileWaitNotice(db::Database& db) : db_(db) {
    db_.setWaitNotice([this] { waiting(); });
    db_.setWaitOver([this] { over(); });
}

FileWaitNotice::~FileWaitNotice() {
    db_.setWaitNotice({});
    db_.setWaitOver({});
    over();
}

void FileWaitNotice::waiting() { onScreen_.tick(); }

void FileWaitNotice::over() { onScreen_.end(); }

}  // namespace tarvi::shell
