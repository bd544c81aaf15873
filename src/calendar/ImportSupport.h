// What the due-date and non-working-day imports share: asking for the file, reading it whole
// before anything is written, checking the fields of a line, writing the good lines in one
// transaction, and the closing messages.
#pragma once

#include "common/Date.h"
#include "common/DelimitedReader.h"
#include "common/ImportFile.h"
#include "db/Context.h"
#include "db/Recordset.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvi::calendar {

inline constexpr char kSeparator = ';';

inline constexpr const char* kMsgFinished = "Proceso Terminado";

// A file read whole: its records, and the numbers of the lines already found unusable.
struct ImportFile {
    std::vector<DelimitedRecord> records;
    std::vector<int> skippedLines;
};

// Asks for the file and reads all of it (common/ImportFile.h). On a cancel, an open failure or
// a read failure the message is shown there and nothing comes back; lines the reader could not
// split come back as skipped.
std::optional<ImportFile> ChooseAndReadFile(Context& ctx, const std::string& title);

// Opens `table` on `index` for writing and runs `write` on it, all in one transaction. When
// anything fails nothing stays written, "Error de Importación" is shown and false comes back;
// otherwise "Proceso Terminado" and, when there are any, the skipped lines.
bool WriteAndReport(Context& ctx, const std::string& table, const std::string& index,
                    const std::function<bool(db::Recordset&)>& write, std::vector<int> skippedLines);

// A whole number field within [low, high]; nothing for a blank, missing, fractional or
// out-of-range field.
std::optional<int> WholeNumberField(const DelimitedRecord& record, std::size_t index, int low,
                                    int high);

// A date field written day/month/year with "/": nothing for a blank, unreadable or impossible
// date (31/04, 29/02 of a common year) — such a line is skipped, never stored under some other
// date. Two-digit years 00-39 are 2000-2039 and 40-99 are 1940-1999.
std::optional<Date> DateField(const DelimitedRecord& record, std::size_t index);

// A text field cut to `maxChars`; a blank or missing field is an empty text.
std::string TextField(const DelimitedRecord& record, std::size_t index, std::size_t maxChars);

// The text of that second message.
std::string SkippedLinesText(const std::vector<int>& sortedLines);

}  // namespace tarvi::calendar
