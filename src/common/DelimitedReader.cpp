/*
 * Reads delimited text in 64 KiB chunks, splits it into lines at CR, LF or CR LF, and turns each
 * kept line into a DelimitedRecord whose fields are decoded to UTF-8 and split at the separator;
 * the record's accessors parse numbers, money, integers, texts and dates from them. next() drives
 * readLine, which refills the buffer through fill(). The state that spans calls (buffer position,
 * an LF owed to a CR, a pending Ctrl-Z line, a held line) lives in the reader, and close() resets
 * it. ReadDelimitedFile runs the whole loop.
 */
#include "common/DelimitedReader.h"
#include "common/WideInt.h"

#include "common/Utf8.h"
#include "common/Windows1252.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sys/stat.h>

namespace tarvi {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

struct DecimalText {
    bool negative = false;
    std::string whole;  // without leading zeros
    std::string fraction;
};

// The point is '.' when the text has any '.', otherwise ','; a second point or any other character
// fails, so "1.234,5" is Bad and "1,5" gives whole "1", fraction "5". Leading zeros are dropped
// and a lone sign fails for want of a digit.
bool parseDecimal(std::string_view t, DecimalText& out) {
    out = {};
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        out.negative = t.front() == '-';
        t.remove_prefix(1);
    }
    const char point = t.find('.') != std::string_view::npos ? '.' : ',';
    bool seenPoint = false;
    bool anyDigit = false;
    for (char c : t) {
        if (c == point && !seenPoint) {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (seenPoint) out.fraction.push_back(c);
            else if (!out.whole.empty() || c != '0') out.whole.push_back(c);
        } else {
            return false;
        }
    }
    return anyDigit;
}

// whole and `decimals` digits of fraction as one integer, rounded half away from zero on the
// next digit. False when it does not fit in 64 bits.
bool scaled(const DecimalText& d, int decimals, std::int64_t& out) {
    // More than 19 whole digits can never fit, and with 19 plus 4 decimals the accumulator cannot
    // wrap before the check below.
    if (d.whole.size() > 19) return false;
    WideUnsigned v = 0;  // ample: 19 + 4 digits
    for (char c : d.whole) v = v * 10 + static_cast<unsigned>(c - '0');
    for (int i = 0; i < decimals; ++i)
        v = v * 10 + (static_cast<std::size_t>(i) < d.fraction.size() ? static_cast<unsigned>(d.fraction[i] - '0') : 0u);
    // Only the first dropped digit decides: with 4 decimals "2.34565" gives 23456 then 23457,
    // "0.000049" stays 0, and "-0.00005" becomes -1.
    if (static_cast<std::size_t>(decimals) < d.fraction.size() && d.fraction[decimals] >= '5') ++v;
    if (v > static_cast<WideUnsigned>(std::numeric_limits<std::int64_t>::max())) return false;
    out = d.negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    return true;
}

// Two-digit years 0 to 39 become 2000 to 2039 and 40 to 99 become 1940 to 1999; a year such as 100
// stays as it is.
int pivotYear(int year) { return year >= 0 && year <= 39 ? 2000 + year : year >= 40 && year <= 99 ? 1900 + year : year; }

}  // namespace

// ---- fields ----

FieldStatus DelimitedRecord::number(std::size_t index, double& out) const {
    out = 0;
    if (index >= fields_.size()) return FieldStatus::Missing;
    const std::string_view t = trimBlanks(fields_[index]);
    if (t.empty()) return FieldStatus::Blank;
    DecimalText d;
    if (!parseDecimal(t, d)) return FieldStatus::Bad;
    // Rebuilds the value in one spelling with '.' so from_chars reads it whatever mark the field
    // used: "-,5" becomes "-0.5".
    const std::string plain = (d.negative ? "-" : "") + (d.whole.empty() ? std::string("0") : d.whole) +
                              (d.fraction.empty() ? std::string() : "." + d.fraction);
    double v = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), v);  // not locale-bound
    if (result.ec != std::errc()) return FieldStatus::Bad;
    out = v;
    return FieldStatus::Ok;
}

FieldStatus DelimitedRecord::money(std::size_t index, Money& out) const {
    out = Money{};
    if (index >= fields_.size()) return FieldStatus::Missing;
    const std::string_view t = trimBlanks(fields_[index]);
    if (t.empty()) return FieldStatus::Blank;
    DecimalText d;
    std::int64_t raw = 0;
    if (!parseDecimal(t, d) || !scaled(d, 4, raw)) return FieldStatus::Bad;
    out = Money::fromRaw(raw);
    return FieldStatus::Ok;
}

FieldStatus DelimitedRecord::integer(std::size_t index, std::int64_t& out) const {
    out = 0;
    if (index >= fields_.size()) return FieldStatus::Missing;
    const std::string_view t = trimBlanks(fields_[index]);
    if (t.empty()) return FieldStatus::Blank;
    DecimalText d;
    // Zero decimals, rounded on the first fraction digit: "2.5" gives 3 and "-2.5" gives -3.
    if (!parseDecimal(t, d) || !scaled(d, 0, out)) {
        out = 0;
        return FieldStatus::Bad;
    }
    return FieldStatus::Ok;
}

FieldStatus DelimitedRecord::text(std::size_t index, std::string& out, std::size_t maxChars) const {
    out.clear();
    if (index >= fields_.size()) return FieldStatus::Missing;
    out = LeftChars(fields_[index], maxChars);
    return FieldStatus::Ok;
}

FieldStatus DelimitedRecord::date(std::size_t index, YearMonthDay& out, const std::string& order,
                                  char separator) const {
    out = {};
    if (index >= fields_.size()) return FieldStatus::Missing;
    const std::string_view t = trimBlanks(fields_[index]);
    if (t.empty()) return FieldStatus::Blank;
    if (order.size() != 3) return FieldStatus::Bad;
    int values[3] = {0, 0, 0};
    std::size_t part = 0;
    std::size_t digits = 0;
    for (char c : t) {
        if (c == separator) {
            // A separator with no digits before it ("1//07") or a fourth part is Bad.
            if (digits == 0 || ++part > 2) return FieldStatus::Bad;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            // At most four digits a part keeps each value under 10000, so the sums cannot
            // overflow.
            if (++digits > 4) return FieldStatus::Bad;
            values[part] = values[part] * 10 + (c - '0');
        } else {
            return FieldStatus::Bad;
        }
    }
    if (part != 2 || digits == 0) return FieldStatus::Bad;
    YearMonthDay parts;
    for (std::size_t k = 0; k < 3; ++k) {
        // OR-ing 0x20 lowercases an ASCII letter, so "DMY" works like "dmy"; a repeated letter
        // leaves another part 0, which then fails as Impossible.
        switch (order[k] | 0x20) {
            case 'd': parts.day = values[k]; break;
            case 'm': parts.month = values[k]; break;
            case 'y': parts.year = values[k]; break;
            default: return FieldStatus::Bad;
        }
    }
    out = parts;
    // "31/04/07" reads as year 2007, April, day 31; April has 30 days, so the field is Impossible
    // rather than Bad.
    return Date::isValid(pivotYear(parts.year), parts.month, parts.day) ? FieldStatus::Ok : FieldStatus::Impossible;
}

Date ImportedDate(const YearMonthDay& p) {
    const int year = pivotYear(p.year);
    if (year < 1 || year > 9999 || !Date::isValid(year, p.month, p.day)) return EmptyDate;
    return Date(year, p.month, p.day);
}

// ---- reader ----

int DelimitedReader::open(const std::string& path, char separator, std::size_t maxLineBytes) {
    close();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return CannotOpen;
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!file->is_open()) return CannotOpen;
    return open(std::move(file), separator, maxLineBytes);
}

int DelimitedReader::open(std::unique_ptr<std::istream> stream, char separator, std::size_t maxLineBytes) {
    close();
    // CR, LF and NUL never stay inside an accepted line, and fields are split after decoding to
    // UTF-8, where a byte of 0x80 or above is only part of a letter.
    if (!stream || static_cast<unsigned char>(separator) >= 0x80 || separator == '\0' || separator == '\n' || separator == '\r' || maxLineBytes == 0) return Failed;
    stream_ = std::move(stream);
    separator_ = separator;
    maxLineBytes_ = maxLineBytes;
    buffer_.assign(kChunk, '\0');
    return Opened;
}

void DelimitedReader::close() {
    stream_.reset();
    buffer_.clear();
    pos_ = end_ = 0;
    eof_ = failed_ = skipLf_ = false;
    line_ = reported_ = ctrlZLine_ = 0;
    held_.reset();
    record_ = {};
    problem_.clear();
}

bool DelimitedReader::fill() {
    if (eof_ || failed_) return false;
    try {
        // A stream with exceptions enabled may throw; any throw counts as a read failure, like
        // bad().
        stream_->read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    } catch (...) {
        failed_ = true;
        return false;
    }
    if (stream_->bad()) {
        failed_ = true;
        return false;
    }
    pos_ = 0;
    end_ = static_cast<std::size_t>(stream_->gcount());
    // A short read means the stream is exhausted; a file ending exactly on a chunk boundary costs
    // one more fill that returns false.
    if (end_ < buffer_.size()) eof_ = true;
    return end_ > 0;
}

bool DelimitedReader::readLine(std::string& raw, bool& tooLong) {
    raw.clear();
    tooLong = false;
    bool any = false;
    std::size_t length = 0;
    for (;;) {
        if (pos_ == end_ && !fill()) break;
        // The LF owed to a CR may be the first byte of the next chunk, so the pair is checked
        // here, after any refill.
        if (skipLf_) {
            skipLf_ = false;
            if (buffer_[pos_] == '\n') {
                ++pos_;
                continue;
            }
        }
        // Set only once a byte is taken, so "a\r\n" gives one line: the second call skips the LF,
        // finds no data and returns false.
        any = true;
        const char* begin = buffer_.data() + pos_;
        const char* stop = buffer_.data() + end_;
        const char* lineEnd = std::find_if(begin, stop, [](char c) { return c == '\n' || c == '\r'; });
        const auto n = static_cast<std::size_t>(lineEnd - begin);
        // The full length is counted even after raw stops growing, so tooLong stays exact for
        // lines that span chunks.
        length += n;
        // Keep at most one byte over the limit: enough to know the line is too long.
        if (raw.size() <= maxLineBytes_) raw.append(begin, std::min(n, maxLineBytes_ + 1 - raw.size()));
        pos_ += n;
        if (lineEnd != stop) {
            // CR alone or LF alone ends the line; a CR also arms skipLf_ so an LF right after it
            // is not read as an empty line.
            skipLf_ = *lineEnd == '\r';
            ++pos_;
            break;
        }
    }
    if (failed_ || !any) return false;
    tooLong = length > maxLineBytes_;
    return true;
}

DelimitedReader::Next DelimitedReader::endOfFile() {
    // End and Error both refer to the last line read; ReadDelimitedFile adds one to it for an
    // Error.
    reported_ = line_;
    if (failed_) {
        problem_ = "Error de lectura después de la línea " + std::to_string(line_);
        return Next::Error;
    }
    return Next::End;
}

DelimitedReader::Next DelimitedReader::next() {
    problem_.clear();
    record_ = {};
    if (!stream_) {
        problem_ = "El archivo no está abierto";
        return Next::Error;
    }
    std::string raw;
    for (;;) {
        bool tooLong = false;
        int number = 0;
        if (held_) {
            raw = std::move(held_->raw);
            tooLong = held_->tooLong;
            number = held_->line;
            held_.reset();
        } else {
            if (!readLine(raw, tooLong)) return endOfFile();
            number = ++line_;
        }
        const bool blank = !tooLong && trimBlanks(raw).empty();
        // With a Ctrl-Z pending, blank lines pass silently; the first non-blank line makes the
        // mark a bad line and is held for the next call. If End comes first, nothing is reported.
        if (ctrlZLine_ != 0) {
            if (blank) continue;
            // Text after the end mark: the mark was no end, the file may be cut or joined.
            held_ = std::make_unique<HeldLine>(HeldLine{std::move(raw), tooLong, number});
            reported_ = ctrlZLine_;
            ctrlZLine_ = 0;
            problem_ = "Línea " + std::to_string(reported_) + ": marca de fin de archivo (Ctrl-Z) antes del final";
            return Next::BadLine;
        }
        reported_ = number;
        if (tooLong) {
            problem_ = "Línea " + std::to_string(number) + ": más de " + std::to_string(maxLineBytes_) + " caracteres";
            return Next::BadLine;
        }
        if (trimBlanks(raw) == "\x1A") {  // the DOS end-of-file mark, if only blanks follow
            ctrlZLine_ = number;
            continue;
        }
        if (raw.find('\0') != std::string::npos) {
            problem_ = "Línea " + std::to_string(number) + ": contiene caracteres nulos";
            return Next::BadLine;
        }
        if (blank) continue;
        break;
    }
    const std::string text = DecodeText8Bit(raw);
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        // n separators give n+1 fields, empty ones kept: "a;;b" gives "a", "", "b" and "a;" gives
        // "a", "".
        const std::size_t at = text.find(separator_, from);
        fields.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    record_ = DelimitedRecord(reported_, std::move(fields));
    return Next::Record;
}

DelimitedFile ReadDelimitedFile(const std::string& path, char separator, std::size_t maxLineBytes) {
    DelimitedFile file;
    DelimitedReader reader;
    file.openResult = reader.open(path, separator, maxLineBytes);
    if (file.openResult != DelimitedReader::Opened) return file;
    for (;;) {
        const auto step = reader.next();
        if (step == DelimitedReader::Next::Record) {
            file.records.push_back(reader.record());
        } else if (step == DelimitedReader::Next::BadLine) {
            file.problems.push_back({reader.lineNumber(), reader.problem()});
        } else {
            file.readError = step == DelimitedReader::Next::Error;
            if (file.readError) file.problems.push_back({reader.lineNumber() + 1, reader.problem()});
            break;
        }
    }
    reader.close();
    return file;
}

}  // namespace tarvi
