#include "shell/FileWait.h"

#include "common/Dialogs.h"
#include "db/Database.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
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
            // The window system's close box (the frame's among them): the window stays.
            if (!watched->isWindowType())
                return false;
            event->ignore();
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

FileWaitWindow::FileWaitWindow() = default;
FileWaitWindow::~FileWaitWindow() = default;

void FileWaitWindow::show(const std::string& text) {
    const QString words = QString::fromStdString(text);
    const bool first = !box_;
    if (first) {
        box_ = std::make_unique<QLabel>();
        box_->setObjectName(QStringLiteral("EsperaArchivoDatos"));
        box_->setWindowTitle(QString::fromUtf8(kAppTitle));
        box_->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
        box_->setMargin(24);
    }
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
    app->installEventFilter(aside);
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    app->removeEventFilter(aside);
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

void FileWaitNotice::waiting() {
    const auto now = std::chrono::steady_clock::now();
    if (!inWait_) {
        inWait_ = true;
        began_ = now;
    }
    if (now - began_ < kWaitNoticeAfter)
        return;
    if (!window_.shown()) {
        window_.show(kMsgWaitingForDataFile);
        if (!pointer_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            pointer_ = true;
        }
    }
    PaintWhileWaiting();
}

void FileWaitNotice::over() {
    inWait_ = false;
    window_.hide();
    if (pointer_) {
        QApplication::restoreOverrideCursor();
        pointer_ = false;
    }
}

}  // namespace tarvi::shell
