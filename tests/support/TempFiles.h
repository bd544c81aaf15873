// A temporary folder per test, with a helper that writes a file of exact bytes into it.
#pragma once

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace tarvi::test {

class TempFilesTest : public ::testing::Test {
protected:
    // Writes `bytes` as they stand (no line-end translation) and returns the file's path.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    QTemporaryDir dir_;
};

}  // namespace tarvi::test
