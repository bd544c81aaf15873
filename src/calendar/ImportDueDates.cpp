/*
 * Reads the chosen file through ChooseAndReadFile, turns each record into a checked DueDateLine
 * held in memory, and adds the numbers of failing lines to those the reader already rejected. Only
 * after the whole file is checked does WriteAndReport open VENAGENTE on IVENAGENTE in one
 * transaction and run writeLine for each kept line. writeLine looks the row up by its period and
 * group, and either changes only its date or adds a complete row.
 */
#include "calendar/ImportDueDates.h"

#include "calendar/ImportSupport.h"
#include "db/CalendarRecords.h"
#include "db/Recordset.h"

namespace tarvi::calendar {

namespace {

struct DueDateLine {
    int year = 0;
    int month = 0;
    int group = 0;
    Date due;
    std::string description;
};

std::optional<DueDateLine> checkLine(const DelimitedRecord& record) {
    // Year must be 1-9999 and the group must be within kFirstDayGroup-kLastDayGroup; any one field
    // failing drops the whole line.
    const auto year = WholeNumberField(record, 0, 1, 9999);
    const auto month = WholeNumberField(record, 1, 1, 12);
    const auto group = WholeNumberField(record, 2, kFirstDayGroup, kLastDayGroup);
    const auto due = DateField(record, 3);
    if (!year || !month || !group || !due)
        return std::nullopt;
    // The description is cut to kDueDateDescChars (16); a blank or missing field gives an empty
    // description.
    return DueDateLine{*year, *month, *group, *due, TextField(record, 4, kDueDateDescChars)};
}

bool writeLine(db::Recordset& dues, const DueDateLine& line) {
    const db::VenagenteRecord row{line.year, line.month, line.group, line.due, line.description};
    // The key comes from the same record map that writes the row, so the exact seek finds the
    // stored row for this year, month and group.
    if (dues.seek("=", db::VenagenteMap().key(row))) {
        // A stored period keeps its description: only the date comes from the file.
        if (dues.edit() != db::WriteResult::Done)
            return false;
        db::VenagenteMap().writeOnly(row, dues, {"VenFecha"});
        return dues.update() == db::WriteResult::Done;
    }
    if (dues.addNew() != db::WriteResult::Done)
        return false;
    db::VenagenteMap().write(row, dues);
    return dues.update() == db::WriteResult::Done;
}

}  // namespace

int PIMPORTAVENC(Context& ctx) {
    auto file = ChooseAndReadFile(ctx, kDueDateImportTitle);
    if (!file)
        return 1;

    std::vector<DueDateLine> lines;
    std::vector<int> skipped = std::move(file->skippedLines);
    for (const auto& record : file->records) {
        auto line = checkLine(record);
        if (!line) {
            skipped.push_back(record.line());
            continue;
        }
        // Only lines that pass the check show their description on the status panel.
        ctx.status.setPanel(3, "Texto " + line->description);
        lines.push_back(std::move(*line));
    }

    // A single false from the lambda makes WriteAndReport roll back the transaction, so either
    // every checked line is written or none is.
    const bool written = WriteAndReport(ctx, "VENAGENTE", "IVENAGENTE", [&](db::Recordset& dues) {
        for (const auto& line : lines)
            if (!writeLine(dues, line))
                return false;
        return true;
    }, std::move(skipped));
    // Skipped lines still give 0 when the write succeeded.
    return written ? 0 : 1;
}

}  // namespace tarvi::calendar
