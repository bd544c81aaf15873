// The program's waits for the data file another workstation holds, as the person meets them:
// after a moment a window says so and the windows paint, the person's input starts nothing
// meanwhile, and the window goes when the wait is over.
#include "support/OtherWorkstation.h"
#include "support/ShellFixture.h"

#include "db/FileFault.h"
#include "shell/FileWait.h"
#include "shell/Later.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <thread>

namespace tarvi::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A window of the program that counts what reaches it.
class OtherWindow : public QPushButton {
public:
    OtherWindow() : QPushButton(QStringLiteral("Otra tarea")) {
        connect(this, &QPushButton::clicked, [this] { ++clicks; });
        resize(200, 60);
        show();
    }
    int clicks = 0;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        QPushButton::paintEvent(e);
    }
};

// What was seen in the program while it waited.
struct Seen {
    bool noticeShown = false;
    std::string noticeText;
    bool waitPointer = false;
    int paintsBefore = -1;
    int paintsAfter = -1;
};

// Another workstation that takes the file's write lock and keeps it until letGo() (or its end):
// the wait lasts as long as the test needs, however slow the machine.
class HeldUntilLetGo {
public:
    explicit HeldUntilLetGo(const std::string& path)
        : released_(letGo_.get_future().share()),
          workstation_(path, 0ms, {{0ms, [released = released_] { released.wait(); }}}) {}
    ~HeldUntilLetGo() { letGo(); }
    HeldUntilLetGo(const HeldUntilLetGo&) = delete;
    HeldUntilLetGo& operator=(const HeldUntilLetGo&) = delete;
    bool holding() const { return workstation_.holding(); }
    void letGo() {
        if (!gone_.exchange(true))
            letGo_.set_value();
    }

private:
    std::promise<void> letGo_;
    std::shared_future<void> released_;
    std::atomic<bool> gone_{false};
    OtherWorkstation workstation_;
};

class FileWait : public ShellTest {
protected:
    // A wait of the program's own clock (as the backup's copy waits) that goes on until the
    // notice shows and then lets the windows paint a few times, however slow the machine; the
    // wait is not over yet on return.
    void waitAWhile() {
        const auto bound = Clock::now() + 60s;  // only against a notice that never comes
        while (!WaitNoticeShown() && Clock::now() < bound) {
            tdb.db().waitingForFile();
            std::this_thread::sleep_for(20ms);
        }
        for (int pass = 0; pass < 10; ++pass) {
            tdb.db().waitingForFile();
            std::this_thread::sleep_for(20ms);
        }
    }
    void waitOver() { tdb.db().waitForFileOver(); }
    // Runs the events until `done` holds (the bound only ends a test that would hang).
    static bool RunEventsUntil(const std::function<bool()>& done) {
        const auto end = Clock::now() + 60s;
        while (!done() && Clock::now() < end)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // The person's click, key and close box on the program's windows while it waits.
    static std::function<void()> PersonActs(QPointer<OtherWindow> target, QPointer<QWidget> frameWidget) {
        return OtherWorkstation::InProgram([target, frameWidget] {
            if (!target)
                return;
            const QPointF at = QRectF(target->rect()).center();
            QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, target->mapToGlobal(at),
                                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, target->mapToGlobal(at),
                                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
            if (frameWidget && frameWidget->windowHandle())
                QCoreApplication::postEvent(frameWidget->windowHandle(), new QCloseEvent);
        });
    }
};

TEST_F(FileWait, AWriteThatWaitsSaysSoAfterAMomentLetsTheWindowsPaintAndSetsInputAside) {
    OtherWindow other;
    QApplication::processEvents();
    QWidget* const active = QApplication::activeWindow();
    auto seen = std::make_shared<Seen>();
    QPointer<OtherWindow> target(&other);
    bool written = false;
    {
        // The other workstation holds the file until the program, inside its wait, has looked.
        HeldUntilLetGo workstation(tdb.path());
        ASSERT_TRUE(workstation.holding());
        // Each step runs in a pass of the wait (no event runs before the notice shows) and posts
        // the next; a repaint asked for in one is done before the next step runs.
        QPointer<QWidget> frameWidget(&frame);
        QMetaObject::invokeMethod(
            qApp,
            [seen, target, frameWidget, &workstation] {
                PersonActs(target, frameWidget)();
                QMetaObject::invokeMethod(
                    qApp,
                    [seen, target, &workstation] {
                        seen->noticeShown = WaitNoticeShown();
                        if (const QLabel* w = WaitNoticeWindow())
                            seen->noticeText = w->text().toStdString();
                        seen->waitPointer = QApplication::overrideCursor() != nullptr;
                        if (target) {
                            seen->paintsBefore = target->paints;
                            target->update();
                        }
                        QMetaObject::invokeMethod(
                            qApp,
                            [seen, target, &workstation] {
                                if (target)
                                    seen->paintsAfter = target->paints;
                                workstation.letGo();
                            },
                            Qt::QueuedConnection);
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        db::Transaction tx(tdb.db());
        written = tx.ok() && tdb.db().exec("UPDATE SISTEMA SET SistemaNro = SistemaNro") && tx.commit();
    }
    EXPECT_TRUE(written) << tdb.db().lastError();
    EXPECT_TRUE(seen->noticeShown);
    EXPECT_EQ(seen->noticeText, shell::kMsgWaitingForDataFile);
    EXPECT_TRUE(seen->waitPointer);
    EXPECT_GT(seen->paintsAfter, seen->paintsBefore) << "the windows paint while the program waits";
    // Gone with the wait, the pointer given back.
    EXPECT_FALSE(WaitNoticeShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), active) << "the window that waited is active again";
    // The click, the key and the close box made meanwhile did nothing, then or later.
    QApplication::processEvents();
    EXPECT_EQ(other.clicks, 0);
    EXPECT_TRUE(frame.isVisible());
}

// The waits of every day (another workstation's save) are short: no window comes and no event
// runs under them. What a slow machine makes of "short" is measured: a wait that lasted the
// notice's delay after all says nothing about it.
TEST_F(FileWait, AShortWaitShowsNothingAndRunsNoEvent) {
    auto waitingNow = std::make_shared<std::atomic<bool>>(false);
    auto ranDuringWait = std::make_shared<std::atomic<bool>>(false);
    auto ran = std::make_shared<std::atomic<bool>>(false);
    Clock::duration waited{};
    {
        OtherWorkstation workstation(tdb.path(), 150ms, {{20ms, OtherWorkstation::InProgram([=] {
                                                              ran->store(true);
                                                              ranDuringWait->store(waitingNow->load());
                                                          })}});
        ASSERT_TRUE(workstation.holding());
        waitingNow->store(true);
        const auto t0 = Clock::now();
        db::Transaction tx(tdb.db());
        waited = Clock::now() - t0;
        waitingNow->store(false);
        EXPECT_TRUE(tx.ok());
    }
    if (waited >= shell::kWaitNoticeAfter)
        GTEST_SKIP() << "the machine made the wait as long as the notice's delay";
    EXPECT_EQ(WaitNoticeWindow(), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(ran->load());
    EXPECT_FALSE(ranDuringWait->load());
}

// A wait that runs out is bounded (by the connection's own clock); the window goes with it.
TEST_F(FileWait, AWaitThatRunsOutEndsAndTheWindowGoes) {
    tdb.db().setBusyTimeout(900);
    bool ran = false;
    bool shownMeanwhile = false;
    {
        HeldUntilLetGo workstation(tdb.path());
        ASSERT_TRUE(workstation.holding());
        // Runs in the first pass of the wait, once the notice shows.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                ran = true;
                shownMeanwhile = WaitNoticeShown();
            },
            Qt::QueuedConnection);
        const auto t0 = Clock::now();
        db::Transaction tx(tdb.db());
        const auto waited = Clock::now() - t0;
        EXPECT_FALSE(tx.ok());
        EXPECT_EQ(tx.beginFailure(), db::WriteResult::Locked);
        EXPECT_GE(waited, 900ms) << "it waited its bound";
        EXPECT_FALSE(WaitNoticeShown());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        workstation.letGo();
    }
    EXPECT_TRUE(ran) << "the events ran under the wait";
    EXPECT_TRUE(shownMeanwhile);
}

// Work the program left for later before a wait (the notice of a read another workstation's
// hold refused, a box of its own) does not run inside the wait, where the person's answer would
// be set aside: it runs once the wait is over, and its box is answered.
TEST_F(FileWait, WorkLeftForLaterRunsOnceTheWaitIsOverAndItsBoxIsAnswered) {
    bool waiting = false;
    bool ranInWait = false;
    int answer = -1;
    shell::Later(nullptr, [&] {
        ranInWait = waiting;
        QMessageBox box(QMessageBox::Information, QStringLiteral("TARVI"), QStringLiteral("Caja de la tarea"),
                        QMessageBox::Ok);
        QTimer::singleShot(50, &box, [&box] { box.button(QMessageBox::Ok)->click(); });
        answer = box.exec();
    });
    tdb.db().noteReadFailure(SQLITE_BUSY, "database is locked");
    waiting = true;
    waitAWhile();
    EXPECT_TRUE(WaitNoticeShown());
    waiting = false;
    EXPECT_EQ(answer, -1) << "nothing left for later ran during the wait";
    EXPECT_TRUE(tdb.dialogs().texts().empty());
    waitOver();
    EXPECT_TRUE(RunEventsUntil([&] { return answer != -1 && !tdb.dialogs().texts().empty(); }));
    EXPECT_FALSE(ranInWait);
    EXPECT_EQ(answer, QMessageBox::Ok);
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{db::ReadFailureNotice(SQLITE_BUSY)});
}

// A timer due during a wait waits for its end: what it starts would start under the wait.
TEST_F(FileWait, NoTimerRunsInsideAWait) {
    bool waiting = false;
    bool fired = false;
    bool firedInWait = false;
    QTimer::singleShot(1, [&] {
        fired = true;
        firedInWait = waiting;
    });
    waiting = true;
    waitAWhile();
    waiting = false;
    waitOver();
    EXPECT_TRUE(RunEventsUntil([&] { return fired; }));
    EXPECT_FALSE(firedInWait);
}

// A box the program's own code closes while a wait goes on (answered, accepted, closed) closes:
// the wait sets aside only the person's close box. Qt's own posted work still runs in the wait's
// passes, so a box can be up there.
TEST_F(FileWait, ABoxTheProgramClosesDuringAWaitCloses) {
    struct Case {
        const char* how;
        std::function<void(QMessageBox&)> close;
    };
    const Case cases[] = {
        {"its button clicked", [](QMessageBox& b) { b.button(QMessageBox::Ok)->click(); }},
        {"accepted", [](QMessageBox& b) { b.accept(); }},
        {"closed", [](QMessageBox& b) { b.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        bool opened = false;
        bool stuck = false;
        bool upAfter = true;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                opened = true;
                QMessageBox box(QMessageBox::Information, QStringLiteral("TARVI"), QStringLiteral("Caja"),
                                QMessageBox::Ok);
                QTimer::singleShot(50, &box, [&] { c.close(box); });
                QTimer::singleShot(1500, &box, [&] {
                    stuck = box.isVisible();
                    box.hide();
                });
                box.exec();
                upAfter = box.isVisible();
            },
            Qt::QueuedConnection);
        waitAWhile();
        waitOver();
        EXPECT_TRUE(opened);
        EXPECT_FALSE(stuck) << "the box stayed up";
        EXPECT_FALSE(upAfter);
    }
}

// A window that counts every event that reaches it, by type.
class Counting : public QWidget {
public:
    Counting() {
        setAcceptDrops(true);
        resize(200, 100);
        show();
    }
    std::map<QEvent::Type, int> seen;

protected:
    bool event(QEvent* e) override {
        ++seen[e->type()];
        return QWidget::event(e);
    }
    void dragEnterEvent(QDragEnterEvent* e) override { e->acceptProposedAction(); }
};

// Each kind of the person's input that comes during a wait (a key, a press, a move, the wheel, a
// drag begun before it or during it, the close box of the window) reaches no window, then or
// after; the same input after the wait reaches it.
TEST_F(FileWait, EachKindOfThePersonsInputDuringAWaitIsSetAside) {
    Counting target;
    QApplication::processEvents();
    QMimeData dragged;
    dragged.setText(QStringLiteral("150"));
    const QPointF at(20, 20);
    using Make = std::function<QEvent*()>;
    const auto mouse = [&](QEvent::Type type) -> Make {
        return [=] { return new QMouseEvent(type, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier); };
    };
    const auto key = [](QEvent::Type type) -> Make {
        return [=] { return new QKeyEvent(type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); };
    };
    const Make dragEnter = [&] {
        return new QDragEnterEvent(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    };
    struct Kind {
        QEvent::Type type;
        Make make;
    };
    const std::vector<Kind> kinds = {
        {QEvent::KeyPress, key(QEvent::KeyPress)},
        {QEvent::KeyRelease, key(QEvent::KeyRelease)},
        {QEvent::ShortcutOverride, key(QEvent::ShortcutOverride)},
        {QEvent::MouseButtonPress, mouse(QEvent::MouseButtonPress)},
        {QEvent::MouseButtonRelease, mouse(QEvent::MouseButtonRelease)},
        {QEvent::MouseButtonDblClick, mouse(QEvent::MouseButtonDblClick)},
        {QEvent::MouseMove, mouse(QEvent::MouseMove)},
        {QEvent::NonClientAreaMouseButtonPress, mouse(QEvent::NonClientAreaMouseButtonPress)},
        {QEvent::NonClientAreaMouseButtonRelease, mouse(QEvent::NonClientAreaMouseButtonRelease)},
        {QEvent::NonClientAreaMouseButtonDblClick, mouse(QEvent::NonClientAreaMouseButtonDblClick)},
        {QEvent::NonClientAreaMouseMove, mouse(QEvent::NonClientAreaMouseMove)},
        {QEvent::Wheel,
         [&] {
             return new QWheelEvent(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                                    false);
         }},
        {QEvent::ContextMenu, [&] { return new QContextMenuEvent(QContextMenuEvent::Mouse, at.toPoint(), at.toPoint()); }},
        {QEvent::InputMethod,
         [] {
             auto* e = new QInputMethodEvent;
             e->setCommitString(QStringLiteral("a"));
             return e;
         }},
        {QEvent::DragEnter, dragEnter},
        {QEvent::DragMove,
         [&] { return new QDragMoveEvent(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier); }},
        {QEvent::Drop, [&] { return new QDropEvent(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier); }},
        {QEvent::DragEnter, dragEnter},  // the drop ended the drag
        {QEvent::DragLeave, [] { return new QDragLeaveEvent; }},
    };
    const auto post = [&] {
        for (const Kind& k : kinds)
            QCoreApplication::postEvent(&target, k.make());
        QCoreApplication::postEvent(target.windowHandle(), new QCloseEvent);  // the close box
    };
    // A drag taken by the window when the wait begins: its moves and drop go to it.
    QCoreApplication::postEvent(&target, dragEnter());
    QApplication::processEvents();
    ASSERT_EQ(target.seen[QEvent::DragEnter], 1);
    target.seen.clear();
    post();
    waitAWhile();
    waitOver();
    QApplication::processEvents();
    for (const Kind& k : kinds)
        EXPECT_EQ(target.seen[k.type], 0) << "set aside during the wait: " << k.type;
    EXPECT_EQ(target.seen[QEvent::Close], 0) << "the close box during the wait";
    EXPECT_TRUE(target.isVisible());

    post();
    QApplication::processEvents();
    for (const Kind& k : kinds)
        EXPECT_GE(target.seen[k.type], 1) << "reaches it after the wait: " << k.type;
    EXPECT_EQ(target.seen[QEvent::Close], 1);
    EXPECT_FALSE(target.isVisible());
}

// The notice can be neither closed nor minimized by the person; a minimize that comes all the
// same (the window system's menu, which minimizes the program's window with it) is undone at
// once, and the next notice shows as it should.
TEST_F(FileWait, TheNoticeCanBeNeitherClosedNorMinimized) {
    waitAWhile();
    QLabel* notice = WaitNoticeWindow();
    ASSERT_TRUE(notice && notice->isVisible());
    EXPECT_FALSE(notice->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                          Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
    QCoreApplication::postEvent(notice->windowHandle(), new QCloseEvent);
    QApplication::processEvents();
    EXPECT_TRUE(notice->isVisible()) << "the close box (Alt+F4) leaves it up";

    frame.setWindowState(frame.windowState() | Qt::WindowMinimized);
    notice->setWindowState(notice->windowState() | Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_FALSE(notice->windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(frame.windowState() & Qt::WindowMinimized) << "the program's window is not left minimized";
    waitOver();
    EXPECT_FALSE(WaitNoticeShown());
}

}  // namespace
}  // namespace tarvi::test
