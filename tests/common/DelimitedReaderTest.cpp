/*
 * Tests the delimited-file reading used by the imports. ReadDelimitedFile reads a whole file into
 * records and a list of problems, each tied to a line number. Each DelimitedRecord converts a
 * field to text, number, money, integer or date and returns a FieldStatus. ImportedDate turns
 * parsed date parts into a Date. The TempFilesTest fixture's write() puts the input files in a
 * temporary folder. DelimitedReader is also driven directly to check its open results, its state
 * after the end, and that a failing stream gives Error rather than End.
 */
#include "common/DelimitedReader.h"

#include <gtest/gtest.h>

#include "support/TempFiles.h"

#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <streambuf>

using tarvi::Date;
using tarvi::DelimitedFile;
using tarvi::DelimitedReader;
using tarvi::FieldStatus;
using tarvi::YearMonthDay;

namespace {

class DelimitedReaderTest : public tarvi::test::TempFilesTest {};

TEST_F(DelimitedReaderTest, ReadsTheDueDateFixtureInWindows1252WithCrLf) {
    // The fixture is Windows-1252 text with CR LF line ends.
    const DelimitedFile file = tarvi::ReadDelimitedFile(TARVI_FIXTURES "/common/vencimientos_cp1252_crlf.txt", ';');
    ASSERT_EQ(file.openResult, DelimitedReader::Opened);
    EXPECT_TRUE(file.ok());
    ASSERT_EQ(file.records.size(), 3u);  // the blank third line is skipped

    const auto& first = file.records[0];
    double year = 0, month = 0, group = 0;
    YearMonthDay due;
    std::string text;
    EXPECT_EQ(first.number(0, year), FieldStatus::Ok);
    EXPECT_EQ(first.number(1, month), FieldStatus::Ok);
    EXPECT_EQ(first.number(2, group), FieldStatus::Ok);
    EXPECT_EQ(first.date(3, due), FieldStatus::Ok);
    // The third argument caps the text length. "MARZO 2024" fits within 16, so the status is Ok.
    EXPECT_EQ(first.text(4, text, 16), FieldStatus::Ok);
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(group, 8);
    EXPECT_EQ(tarvi::ImportedDate(due), Date(2024, 4, 11));
    EXPECT_EQ(text, "MARZO 2024");

    EXPECT_EQ(file.records[1].line(), 2);
    EXPECT_EQ(file.records[1].text(4, text, 16), FieldStatus::Ok);
    EXPECT_EQ(text, "ABRIL ÑO");
    EXPECT_EQ(file.records[1].date(3, due), FieldStatus::Ok);
    EXPECT_EQ(tarvi::ImportedDate(due), Date(2024, 5, 13));

    EXPECT_EQ(file.records[2].line(), 4);
    EXPECT_EQ(file.records[2].text(4, text, 40), FieldStatus::Ok);
    EXPECT_EQ(text, "JUNIO € “X”");  // 0x80, 0x93, 0x94 are not Latin-1
    // Impossible means the parts parse but do not make a real calendar day. ImportedDate then
    // gives EmptyDate.
    EXPECT_EQ(file.records[2].date(3, due), FieldStatus::Impossible);
    EXPECT_TRUE(tarvi::ImportedDate(due).isEmpty());
}

TEST_F(DelimitedReaderTest, BadInputIsReportedByLineAndNeverFatal) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t records;
        std::vector<int> badLines;
    };
    // A line of 4096 characters before its end is accepted, and 4097 becomes a problem. A Ctrl-Z
    // byte ends the file when only blanks follow it. Anywhere else it counts as a bad line.
    const Case cases[] = {
        {"empty file", "", 0, {}},
        {"only NUL bytes", std::string(300, '\0'), 0, {1}},
        {"a line of 100000 characters", "1;a\n" + std::string(100000, 'x') + "\n2;b\n", 2, {2}},
        {"NUL inside a line", std::string("1;a\n2;b\0c\n3;d", 13), 2, {2}},
        {"no newline at the end", "1;a\n2;b", 2, {}},
        {"Ctrl-Z ends the file", "1;a\r\n\x1A", 1, {}},
        {"only blank lines", "\n  \r\n\t\n", 0, {}},
        {"line just at the limit", std::string(4096, 'y') + "\r\n", 1, {}},
        {"line one over the limit", std::string(4097, 'y') + "\r\n", 0, {1}},
        {"last line over the limit, no newline", "1;a\n" + std::string(5000, 'y'), 1, {2}},
        {"last line just at the limit, no newline", "1;a\n" + std::string(4096, 'y'), 2, {}},
        {"CR alone ends lines", "1;a\r2;b\r\r3;c\r", 3, {}},
        {"CR LF, LF and CR mixed", "1;a\r\n2;b\n3;c\r4;d", 4, {}},
        {"Ctrl-Z followed by blanks", "1;a\r\n\x1A\r\n  \r\n\t", 1, {}},
        {"Ctrl-Z in mid-file is a bad line", "1;a\r\n\x1A\r\n2;b\r\n", 2, {2}},
        {"Ctrl-Z then an overlong line", "\x1A\n" + std::string(5000, 'y') + "\n3;c", 1, {1, 2}},
    };
    for (const auto& c : cases) {
        const DelimitedFile file = tarvi::ReadDelimitedFile(write("in.txt", c.bytes), ';');
        ASSERT_EQ(file.openResult, DelimitedReader::Opened) << c.name;
        // Bad bytes, overlong lines and stray Ctrl-Z are recorded as line problems, never as a
        // read error.
        EXPECT_FALSE(file.readError) << c.name;
        EXPECT_EQ(file.records.size(), c.records) << c.name;
        std::vector<int> bad;
        for (const auto& p : file.problems) bad.push_back(p.line);
        EXPECT_EQ(bad, c.badLines) << c.name;
    }
}

TEST_F(DelimitedReaderTest, LineNumbersCountEveryLineEnd) {
    const DelimitedFile file = tarvi::ReadDelimitedFile(write("n.txt", "1;a\r\n\r2;b\n\x1A\n3;c\r"), ';');
    ASSERT_EQ(file.records.size(), 3u);
    EXPECT_EQ(file.records[0].line(), 1);
    EXPECT_EQ(file.records[1].line(), 3);
    EXPECT_EQ(file.records[2].line(), 5);
    ASSERT_EQ(file.problems.size(), 1u);
    EXPECT_EQ(file.problems[0].line, 4);
    EXPECT_EQ(file.records[1].fields()[1], "b");
}

TEST_F(DelimitedReaderTest, FieldsTellMissingBlankAndBadApart) {
    const DelimitedFile file = tarvi::ReadDelimitedFile(
        write("f.txt", "12;a|b;1.5x; ;31/02/2024;2024;-0,25;7.00005\n12;text\n"), ';');
    ASSERT_EQ(file.records.size(), 2u);
    const auto& r = file.records[0];
    double d = -1;
    std::string t;
    YearMonthDay ymd;
    tarvi::Money money;
    std::int64_t whole = -1;

    EXPECT_EQ(r.text(1, t, 40), FieldStatus::Ok);
    EXPECT_EQ(t, "a|b");  // another file's separator is just a character here
    EXPECT_EQ(r.number(2, d), FieldStatus::Bad);
    // A bad number still sets the output, to 0.
    EXPECT_EQ(d, 0);
    // A field holding only a blank is Blank, which is not the same as Missing for a field past the
    // end.
    EXPECT_EQ(r.number(3, d), FieldStatus::Blank);
    EXPECT_EQ(r.date(4, ymd), FieldStatus::Impossible);
    // Impossible still fills in the parsed parts, so a caller can report what was there.
    EXPECT_EQ(ymd.day, 31);
    EXPECT_EQ(ymd.month, 2);
    // A year alone is not a date and gives Bad.
    EXPECT_EQ(r.date(5, ymd), FieldStatus::Bad);
    EXPECT_EQ(r.number(6, d), FieldStatus::Ok);
    EXPECT_DOUBLE_EQ(d, -0.25);
    EXPECT_EQ(r.money(7, money), FieldStatus::Ok);
    // 7.00005 times 10000 is 70000.5, which rounds to 70001.
    EXPECT_EQ(money.raw(), 70001);  // nearest ten-thousandth
    EXPECT_EQ(r.integer(6, whole), FieldStatus::Ok);
    EXPECT_EQ(whole, 0);
    EXPECT_EQ(r.number(8, d), FieldStatus::Missing);
    EXPECT_EQ(r.text(8, t, 5), FieldStatus::Missing);
    // A Missing text field clears the output string.
    EXPECT_EQ(t, "");

    const auto& shortLine = file.records[1];  // the last fields missing
    EXPECT_EQ(shortLine.fieldCount(), 2u);
    EXPECT_EQ(shortLine.date(2, ymd), FieldStatus::Missing);
    // A length cap of 2 cuts "text" to "te" and still reports Ok.
    EXPECT_EQ(shortLine.text(1, t, 2), FieldStatus::Ok);
    EXPECT_EQ(t, "te");
}

TEST_F(DelimitedReaderTest, NumbersByTable) {
    struct Case { const char* text; FieldStatus status; double value; std::int64_t raw; };
    // Commas work as the decimal point, and surrounding spaces and a sign are allowed. Exponents,
    // grouped digits, repeated points and a lone sign are Bad. Money is stored in ten-thousandths,
    // so 0.015 is 150. ±0.00005 rounds away from zero to ±1. Bad and blank set both outputs to 0.
    const Case cases[] = {
        {"0.015", FieldStatus::Ok, 0.015, 150},   {" 42 ", FieldStatus::Ok, 42, 420000},
        {"-3", FieldStatus::Ok, -3, -30000},      {"+1.5", FieldStatus::Ok, 1.5, 15000},
        {"1,5", FieldStatus::Ok, 1.5, 15000},     {"1e3", FieldStatus::Bad, 0, 0},
        {"1.2.3", FieldStatus::Bad, 0, 0},        {"-", FieldStatus::Bad, 0, 0},
        {"1 000", FieldStatus::Bad, 0, 0},        {"", FieldStatus::Blank, 0, 0},
        {"0.00005", FieldStatus::Ok, 0.00005, 1}, {"-0.00005", FieldStatus::Ok, -0.00005, -1},
    };
    for (const auto& c : cases) {
        const tarvi::DelimitedRecord r(1, {c.text});
        double d = -1;
        tarvi::Money m = tarvi::Money::fromRaw(-1);
        EXPECT_EQ(r.number(0, d), c.status) << c.text;
        EXPECT_DOUBLE_EQ(d, c.value) << c.text;
        EXPECT_EQ(r.money(0, m), c.status) << c.text;
        EXPECT_EQ(m.raw(), c.raw) << c.text;
    }
    std::int64_t whole = 0;
    // Twenty nines do not fit in a 64-bit integer, so the result is Bad.
    EXPECT_EQ(tarvi::DelimitedRecord(1, {"99999999999999999999"}).integer(0, whole), FieldStatus::Bad);
    EXPECT_EQ(tarvi::DelimitedRecord(1, {"2.5"}).integer(0, whole), FieldStatus::Ok);
    EXPECT_EQ(whole, 3);
}

TEST(ImportedDate, FollowsTheImportRules) {
    struct Case { YearMonthDay parts; Date expected; };
    // Two-digit years 0 to 39 land in the 2000s and 40 to 99 in the 1900s, so 24 gives 2024 and 40
    // gives 1940. Any part outside the calendar gives EmptyDate.
    const Case cases[] = {
        {{2024, 4, 11}, Date(2024, 4, 11)}, {{24, 4, 11}, Date(2024, 4, 11)},  {{39, 1, 1}, Date(2039, 1, 1)},
        {{40, 1, 1}, Date(1940, 1, 1)},     {{0, 1, 1}, Date(2000, 1, 1)},     {{2023, 2, 29}, tarvi::EmptyDate},
        {{2024, 2, 29}, Date(2024, 2, 29)}, {{2024, 2, 30}, tarvi::EmptyDate},  {{2024, 6, 31}, tarvi::EmptyDate}, {{2024, 13, 1}, tarvi::EmptyDate},
        {{2024, 1, 32}, tarvi::EmptyDate},  {{2024, 0, 1}, tarvi::EmptyDate},  {{2024, 1, 0}, tarvi::EmptyDate},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarvi::ImportedDate(c.parts), c.expected) << c.parts.year << "-" << c.parts.month << "-" << c.parts.day;
}

TEST_F(DelimitedReaderTest, OpenResults) {
    DelimitedReader reader;
    // A missing file and a folder both give CannotOpen. A newline separator gives Failed, even
    // though the file exists.
    EXPECT_EQ(reader.open(dir_.filePath("missing.txt").toStdString(), ';'), DelimitedReader::CannotOpen);
    EXPECT_EQ(reader.open(dir_.path().toStdString(), ';'), DelimitedReader::CannotOpen);
    EXPECT_EQ(reader.open(write("x.txt", "1"), '\n'), DelimitedReader::Failed);
    EXPECT_EQ(reader.open(write("x.txt", "1"), ';'), DelimitedReader::Opened);
    EXPECT_EQ(reader.next(), DelimitedReader::Next::Record);
    // After the last record, next keeps returning End. Once the reader is closed, it returns
    // Error.
    EXPECT_EQ(reader.next(), DelimitedReader::Next::End);
    EXPECT_EQ(reader.next(), DelimitedReader::Next::End);
    reader.close();
    EXPECT_EQ(reader.next(), DelimitedReader::Next::Error);
}

// A stream that gives some bytes and then fails, as a disk or network share might.
class FailingBuf : public std::streambuf {
public:
    // All the bytes are placed in the get area up front, so reads are served from memory until it
    // runs out.
    explicit FailingBuf(std::string data) : data_(std::move(data)) {
        setg(data_.data(), data_.data(), data_.data() + data_.size());
    }
protected:
    // Runs only when the buffered bytes are used up, and throws to stand for a device failure.
    int_type underflow() override { throw std::ios_base::failure("device error"); }
private:
    std::string data_;
};

TEST(DelimitedReaderStream, ReadErrorIsNotTheEndOfTheFile) {
    auto buf = std::make_shared<FailingBuf>("1;a\n2;b\n3;c");
    struct Owning : std::istream {
        // std::istream does not own its buffer, so the stream keeps a shared_ptr to the buffer for
        // as long as the reader holds the stream.
        explicit Owning(std::shared_ptr<std::streambuf> b) : std::istream(b.get()), keep(std::move(b)) {}
        std::shared_ptr<std::streambuf> keep;
    };
    DelimitedReader reader;
    ASSERT_EQ(reader.open(std::make_unique<Owning>(buf), ';'), DelimitedReader::Opened);
    // The whole stream is asked for at once, so the failure comes before the first line.
    EXPECT_EQ(reader.next(), DelimitedReader::Next::Error);
    // The failure comes with a non-empty message, unlike a plain End.
    EXPECT_FALSE(reader.problem().empty());
}

}  // namespace
