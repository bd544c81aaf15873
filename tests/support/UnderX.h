// What the tests run on a real X display share: a hand that the window system itself delivers
// (xdotool), time for the window system's events to come in, and whether both are there.
#pragma once

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

namespace tarvi::test {

inline bool RunXdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Lets the window system's events in for a while.
inline void Wait(int ms) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QTest::qWait(20);
}

// An X display and xdotool: elsewhere the test is skipped (and a skip under X counts as failed).
inline bool RealXWithXdotool() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

}  // namespace tarvi::test
