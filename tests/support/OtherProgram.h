// Another running program on the same data folder (tests/support/HoldDataFile.cpp): it opens the
// data file through the program's own open routine, makes its write (a "BEGIN IMMEDIATE" keeps
// the file held for writing), and keeps the file open until letGo() or quit() (or its end).
// For the tests of the program's assembly (tests/app), which are given the helper's path.
#pragma once

#include <QProcess>
#include <QString>

#include <string>

namespace tarvi::test {

class OtherProgram {
public:
    OtherProgram(const std::string& folder, const std::string& sql) {
        process_.start(QStringLiteral(TARVI_HOLD_DATA_FILE), {QString::fromStdString(folder), QString::fromStdString(sql)});
    }
    ~OtherProgram() {
        if (process_.state() != QProcess::NotRunning && !quit()) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Its first line: "abierto" once it holds the file (waited for, within a bound).
    std::string firstLine() {
        while (!process_.canReadLine() && process_.waitForReadyRead(15000)) {
        }
        return process_.readLine().trimmed().toStdString();
    }
    // Tells it to end (its input ends), without waiting for it: it lets go of the file as it ends.
    void letGo() { process_.closeWriteChannel(); }
    // Ends it and waits for its end; true when it ended well.
    bool quit() {
        letGo();
        return process_.waitForFinished(15000) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

private:
    QProcess process_;
};

}  // namespace tarvi::test
