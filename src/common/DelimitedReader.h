// Reader of the delimited text files the imports load: one record a line, fields split by a
// single separator character, no quoting (so a field cannot hold the separator).
//
// Choices this reader makes:
// - CR LF, LF or CR alone ends a line. A last line without an end is still a record and
//   obeys the same length limit. A Ctrl-Z on a line of its own ends the file when nothing but
//   blanks follows it; anywhere else that line is bad (a file cut short must not pass).
// - Each line is decoded on its own: valid UTF-8 is taken as UTF-8, anything else as
//   Windows-1252 (the "ANSI" text the files were written in). ASCII reads the same either way.
// - Blank lines (only blanks or tabs) are skipped; they still count for line numbers.
// - A line longer than the limit, or one holding NUL bytes, is a bad line: it is reported
//   with its number and the reading can go on with the next line.
// - Numbers: blanks around them allowed, an optional sign, "." as decimal point (","
//   accepted when there is no "."), no exponent, no thousands separators.
// - A field past the end of a short line is Missing; a blank field is Blank (0 / "").
// - The end of the file (End) is told apart from a failure of the read itself (Error).
#pragma once

#include "common/Date.h"
#include "common/Money.h"

#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace tarvi {

// The widest record the imports declare is 536 characters; eight times that leaves room
// for generous texts (they are cut to their widths anyway) and still stops a runaway line.
inline constexpr std::size_t kDelimitedMaxLineBytes = 4096;

enum class FieldStatus {
    Ok,
    Missing,     // the line has fewer fields
    Blank,       // the field is empty or only blanks: number 0, text ""
    Bad,         // not a number / not a date
    Impossible,  // a date whose day, month and year form no calendar date
};

// A date field as its three numbers, before any reading of two-digit years.
struct YearMonthDay {
    int year = 0;
    int month = 0;
    int day = 0;
};

class DelimitedRecord {
public:
    DelimitedRecord() = default;
    DelimitedRecord(int line, std::vector<std::string> fields) : line_(line), fields_(std::move(fields)) {}

    int line() const { return line_; }  // 1-based line of the file
    std::size_t fieldCount() const { return fields_.size(); }
    const std::vector<std::string>& fields() const { return fields_; }  // UTF-8

    // Fields are numbered from 0. Every call fills `out` (0, "", zero parts) when not Ok.
    FieldStatus number(std::size_t index, double& out) const;
    // Nearest ten-thousandth, half away from zero (no trip through a double).
    FieldStatus money(std::size_t index, Money& out) const;
    // Nearest whole number, half away from zero; Bad when beyond 64 bits.
    FieldStatus integer(std::size_t index, std::int64_t& out) const;
    // At most `maxChars` characters (never half a letter); a blank field is Ok and "".
    FieldStatus text(std::size_t index, std::string& out, std::size_t maxChars) const;
    // Three numbers split by `separator`, in the order `order` gives ("dmy", "ymd"...).
    // Impossible when they form no date, two-digit years read as in ImportedDate.
    FieldStatus date(std::size_t index, YearMonthDay& out, const std::string& order = "dmy",
                     char separator = '/') const;

private:
    int line_ = 0;
    std::vector<std::string> fields_;
};

// The date an import stores for a date field: a year from 0 to 39 is 2000-2039, from 40 to 99
// 1940-1999; a day, month or year that forms no calendar date (31/04, 29/02 of a common year)
// gives EmptyDate, so the import skips the line instead of storing another date.
Date ImportedDate(const YearMonthDay& parts);

class DelimitedReader {
public:
    enum OpenResult : int { Opened = 0, Failed = -1, CannotOpen = -2 };
    enum class Next { Record, BadLine, End, Error };

    // 0 when open; CannotOpen when the file is missing, unreadable or a folder; Failed for a
    // separator that cannot work (NUL, CR, LF, not ASCII) or a zero line limit.
    int open(const std::string& path, char separator, std::size_t maxLineBytes = kDelimitedMaxLineBytes);
    // The same over any stream (tests, text already in memory).
    int open(std::unique_ptr<std::istream> stream, char separator,
             std::size_t maxLineBytes = kDelimitedMaxLineBytes);

    // Record: record() holds the line. BadLine: problem() says why, lineNumber() where; the
    // next call goes on after it. End: no more lines. Error: the read failed; nothing more.
    Next next();
    const DelimitedRecord& record() const { return record_; }
    int lineNumber() const { return reported_; }
    const std::string& problem() const { return problem_; }
    bool isOpen() const { return stream_ != nullptr; }
    void close();

private:
    // One raw line into `raw`; false at the end or on error (failed_ set).
    bool readLine(std::string& raw, bool& tooLong);
    bool fill();
    Next endOfFile();

    // A line read past a Ctrl-Z, kept for the next call while the mark is reported bad.
    struct HeldLine {
        std::string raw;
        bool tooLong = false;
        int line = 0;
    };

    std::unique_ptr<std::istream> stream_;
    char separator_ = ';';
    std::size_t maxLineBytes_ = kDelimitedMaxLineBytes;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    bool skipLf_ = false;   // the last line ended with CR: an LF right after it is its pair
    int line_ = 0;          // lines read so far
    int reported_ = 0;      // the line the last answer is about
    int ctrlZLine_ = 0;     // a Ctrl-Z line seen, not yet known to be the end
    std::unique_ptr<HeldLine> held_;
    DelimitedRecord record_;
    std::string problem_;
};

struct LineProblem {
    int line = 0;
    std::string description;
};

// The whole file at once, so an import can check every line before it writes anything.
struct DelimitedFile {
    int openResult = DelimitedReader::Failed;
    bool readError = false;  // the read stopped early; `records` holds what came before
    std::vector<DelimitedRecord> records;
    std::vector<LineProblem> problems;  // bad lines, in file order
    bool ok() const { return openResult == DelimitedReader::Opened && !readError && problems.empty(); }
};
DelimitedFile ReadDelimitedFile(const std::string& path, char separator,
                                std::size_t maxLineBytes = kDelimitedMaxLineBytes);

}  // namespace tarvi
