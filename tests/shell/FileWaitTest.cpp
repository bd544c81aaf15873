// The program's waits for the data file another workstation holds, as the person meets them:
// after a moment a window says so and the windows paint, the person's input starts nothing
// meanwhile, and the window goes when the wait is over.
#include "support/OtherWorkstation.h"
#include "support/ShellFixture.h"

#include "shell/FileWait.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <atomic>
#include <memory>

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

class FileWait : public ShellTest {
protected:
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
    Clock::duration waited{};
    {
        OtherWorkstation workstation(
            tdb.path(), 1500ms,
            {{700ms, PersonActs(target, &frame)},
             {900ms, OtherWorkstation::InProgram([seen, target] {
                  seen->noticeShown = WaitNoticeShown();
                  if (const QLabel* w = WaitNoticeWindow())
                      seen->noticeText = w->text().toStdString();
                  seen->waitPointer = QApplication::overrideCursor() != nullptr;
                  if (target) {
                      seen->paintsBefore = target->paints;
                      target->update();
                  }
              })},
             {1200ms, OtherWorkstation::InProgram([seen, target] {
                  if (target)
                      seen->paintsAfter = target->paints;
              })}});
        ASSERT_TRUE(workstation.holding());
        const auto t0 = Clock::now();
        db::Transaction tx(tdb.db());
        waited = Clock::now() - t0;
        written = tx.ok() && tdb.db().exec("UPDATE SISTEMA SET SistemaNro = SistemaNro") && tx.commit();
    }
    EXPECT_TRUE(written) << tdb.db().lastError();
    EXPECT_GE(waited, 1400ms) << "the write waited for the other workstation";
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
// runs under them.
TEST_F(FileWait, AShortWaitShowsNothingAndRunsNoEvent) {
    auto waitingNow = std::make_shared<std::atomic<bool>>(false);
    auto ranDuringWait = std::make_shared<std::atomic<bool>>(false);
    auto ran = std::make_shared<std::atomic<bool>>(false);
    {
        OtherWorkstation workstation(tdb.path(), 150ms, {{20ms, OtherWorkstation::InProgram([=] {
                                                              ran->store(true);
                                                              ranDuringWait->store(waitingNow->load());
                                                          })}});
        ASSERT_TRUE(workstation.holding());
        waitingNow->store(true);
        db::Transaction tx(tdb.db());
        waitingNow->store(false);
        EXPECT_TRUE(tx.ok());
    }
    EXPECT_EQ(WaitNoticeWindow(), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(ran->load());
    EXPECT_FALSE(ranDuringWait->load());
}

// A wait that runs out is bounded; the window goes with it.
TEST_F(FileWait, AWaitThatRunsOutEndsAndTheWindowGoes) {
    tdb.db().setBusyTimeout(900);
    auto shownMeanwhile = std::make_shared<bool>(false);
    {
        OtherWorkstation workstation(tdb.path(), 2000ms,
                                     {{700ms, OtherWorkstation::InProgram([=] { *shownMeanwhile = WaitNoticeShown(); })}});
        ASSERT_TRUE(workstation.holding());
        const auto t0 = Clock::now();
        db::Transaction tx(tdb.db());
        const auto waited = Clock::now() - t0;
        EXPECT_FALSE(tx.ok());
        EXPECT_EQ(tx.beginFailure(), db::WriteResult::Locked);
        EXPECT_LT(waited, 1500ms);
        EXPECT_FALSE(WaitNoticeShown());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(*shownMeanwhile);
}

}  // namespace
}  // namespace tarvi::test
