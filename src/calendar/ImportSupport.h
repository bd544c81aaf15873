// What the due-date and non-working-day imports share: asking for the file, reading it whole
// before anything is written, checking the fields of a line, and the closing messages.
#pragma once

#include "common/Date.h"
#include "common/DelimitedReader.h"
#include "db/Context.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvi::calendar_import {

inline constexpr const char* kInitialFolder = "C:\\TARVI";
inline constexpr const char* kExtension = "TXT";
inline constexpr char kSeparator = ';';

inline constexpr const char* kMsgCancelled = "Cancela";
inline constexpr const char* kMsgOpenError = "Error de Apertura";
inline constexpr const char* kMsgImportError = "Error de Importación";
inline constexpr const char* kMsgFinished = "Proceso Terminado";

// Asks for the file and reads all of it. On a cancel, an open failure or a read failure the
// message is shown here and nothing comes back; lines the reader could not split are left in
// `file.problems` for the caller to count as skipped.
std::optional<DelimitedFile> ChooseAndReadFile(Context& ctx, const std::string& title);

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

// "Proceso Terminado", then, when lines were skipped, a second message with their numbers.
void ReportFinished(Context& ctx, std::vector<int> skippedLines);

// The text of that second message.
std::string SkippedLinesText(const std::vector<int>& sortedLines);

}  // namespace tarvi::calendar_import
