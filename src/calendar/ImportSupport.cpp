/*
 * ChooseAndReadFile and the field helpers turn a chosen file into checked values. WriteAndReport
 * runs the caller's write on a read-write recordset inside one transaction and picks the closing
 * message. SkippedLinesText builds the text listing the skipped line numbers. The imports check
 * every line first and then call WriteAndReport once.
 */
#include "calendar/ImportSupport.h"

#include "db/BusyRefusal.h"

#include <algorithm>
#include <cmath>

namespace tarvi::calendar {

namespace {
// A file of garbage could skip thousands of lines; the message names the first ones only.
constexpr std::size_t kMaxListedLines = 40;
}  // namespace

std::optional<ImportFile> ChooseAndReadFile(Context& ctx, const std::string& title) {
    const auto chosen = ChooseImportFile(ctx.dialogs, title, ctx.db.path());
    if (!chosen)
        return std::nullopt;
    auto file = ReadImportFile(ctx.dialogs, *chosen, kSeparator);
    if (!file)
        return std::nullopt;
    // Lines the reader reported as problems carry over as skipped line numbers, and the caller
    // adds its own to them.
    ImportFile result{std::move(file->records), {}};
    for (const auto& problem : file->problems)
        result.skippedLines.push_back(problem.line);
    return result;
}

std::optional<int> WholeNumberField(const DelimitedRecord& record, std::size_t index, int low,
                                    int high) {
    double value = 0;
    if (record.number(index, value) != FieldStatus::Ok)
        return std::nullopt;
    // For example, "3.5" fails the whole-number test and a month of "13" fails the upper bound.
    if (value != std::floor(value) || value < low || value > high)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<Date> DateField(const DelimitedRecord& record, std::size_t index) {
    YearMonthDay parts;
    if (record.date(index, parts, "dmy", '/') != FieldStatus::Ok)
        return std::nullopt;
    // An impossible date such as 31/04 passes the split but comes back as an empty Date, and the
    // line is rejected.
    const Date date = ImportedDate(parts);
    if (date.isEmpty())
        return std::nullopt;
    return date;
}

std::string TextField(const DelimitedRecord& record, std::size_t index, std::size_t maxChars) {
    std::string text;
    // The field status is not checked, so a blank or missing field leaves the text empty.
    record.text(index, text, maxChars);
    return text;
}

std::string SkippedLinesText(const std::vector<int>& sortedLines) {
    // The word "línea" beside the numbers, so one number is not read as a count.
    std::string text = sortedLines.size() == 1 ? "No se importó por errores la línea " : "No se importaron por errores las líneas ";
    // For {2, 5, 9} the text ends "líneas 2, 5 y 9."; for 45 lines the first 40 are joined by
    // commas and " y 5 más." follows.
    const std::size_t listed = std::min(sortedLines.size(), kMaxListedLines);
    for (std::size_t i = 0; i < listed; ++i) {
        if (i > 0)
            text += i + 1 == listed && sortedLines.size() == listed ? " y " : ", ";
        text += std::to_string(sortedLines[i]);
    }
    if (sortedLines.size() > listed)
        text += " y " + std::to_string(sortedLines.size() - listed) + " más";
    return text + ".";
}

bool WriteAndReport(Context& ctx, const std::string& table, const std::string& index,
                    const std::function<bool(db::Recordset&)>& write, std::vector<int> skippedLines) {
    db::Transaction tx(ctx.db);
    bool written = tx.ok();
    if (written) {
        db::Recordset rs(ctx.db, table, index, db::Recordset::Mode::ReadWrite);
        written = rs.isOpen() && write(rs);
    }
    if (!written || !tx.commit()) {
        // When the transaction could not begin, only a Locked begin counts as busy; otherwise the
        // database's last error code decides.
        const bool busy = !tx.ok() ? tx.beginFailure() == db::WriteResult::Locked : db::IsBusyCode(ctx.db.lastErrorCode());
        // The rollback comes before any message, so nothing written stays while the dialog is
        // open.
        tx.rollback();
        if (busy)
            db::SayDataFileBusy(ctx.dialogs);
        else
            ctx.dialogs.message(kMsgImportError, BoxIcon::Information);
        return false;
    }
    // The finish message is shown even when lines were skipped; the list follows in a second
    // message.
    ctx.dialogs.message(kMsgFinished, BoxIcon::Information);
    if (skippedLines.empty())
        return true;
    // Sorting and removing duplicates gives SkippedLinesText an ascending list with each number
    // once, e.g. {9, 2, 9} becomes {2, 9}.
    std::sort(skippedLines.begin(), skippedLines.end());
    skippedLines.erase(std::unique(skippedLines.begin(), skippedLines.end()), skippedLines.end());
    ctx.dialogs.message(SkippedLinesText(skippedLines), BoxIcon::Information);
    return true;
}

}  // namespace tarvi::calendar
