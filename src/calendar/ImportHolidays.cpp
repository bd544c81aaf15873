/*
 * Works in two passes. First a read-only pass over FERIADO checks each record's date and drops
 * dates already stored, pacing window events while it skips them. That recordset is closed at the
 * end of its block. Then WriteAndReport adds the remaining dates in one transaction, looking each
 * one up again before adding it.
 */
#include "calendar/ImportHolidays.h"

#include "calendar/ImportSupport.h"
#include "db/CalendarRecords.h"
#include "db/Recordset.h"

#include <chrono>

namespace tarvi::calendar {

namespace {

struct HolidayLine {
    Date date;
    std::string description;
};

// FERIADO is sought by the date in ISO form, the same key isStored and the write pass use.
db::Value dateKey(Date d) { return db::Value{d.toIso()}; }

bool isStored(db::Recordset& holidays, Date d) {
    // Comparing the stored date as well as seeking means a found row must hold exactly that date.
    return holidays.seek("=", {dateKey(d)}) && holidays.date("FeriadoFecha") == d;
}

// Lets window messages run at most every 10 ms while known dates are passed over.
class EventPacer {
public:
    explicit EventPacer(Context& ctx) : ctx_(ctx) {}
    void maybePump() {
        const auto now = std::chrono::steady_clock::now();
        // The first call always pumps because pumped_ starts false; later calls pump only once
        // more than 10 ms have passed since the last pump.
        if (!pumped_ || now - last_ > std::chrono::milliseconds(10)) {
            ctx_.pumpEvents();
            last_ = now;
            pumped_ = true;
        }
    }

private:
    Context& ctx_;
    std::chrono::steady_clock::time_point last_;
    bool pumped_ = false;
};

}  // namespace

void PIMPORTAFERIADOS(Context& ctx) {
    auto file = ChooseAndReadFile(ctx, kHolidayImportTitle);
    if (!file)
        return;

    std::vector<HolidayLine> lines;
    std::vector<int> skipped = std::move(file->skippedLines);
    {
        // Scoped to this block, so the read-only recordset is gone before the write transaction
        // opens the table.
        db::Recordset holidays(ctx.db, "FERIADO", "IFERIADO", db::Recordset::Mode::ReadOnly);
        EventPacer pacer(ctx);
        for (const auto& record : file->records) {
            const auto date = DateField(record, 0);
            if (!date) {
                skipped.push_back(record.line());
                continue;
            }
            // If FERIADO cannot be opened for reading, every dated line moves on to the write
            // pass, where the second lookup still skips stored dates.
            if (holidays.isOpen() && isStored(holidays, *date)) {
                pacer.maybePump();
                continue;
            }
            // The description is cut to kHolidayDescChars (40).
            lines.push_back({*date, TextField(record, 1, kHolidayDescChars)});
        }
    }

    // The result is not used; WriteAndReport has already shown the closing message.
    WriteAndReport(ctx, "FERIADO", "IFERIADO", [&](db::Recordset& holidays) {
        for (const auto& line : lines) {
            // Looked up again under the write lock: another workstation, or an earlier line
            // of the same file, may have added the date since the check.
            if (isStored(holidays, line.date))
                continue;
            if (holidays.addNew() != db::WriteResult::Done)
                return false;
            db::FeriadoMap().write(db::FeriadoRecord{line.date, line.description}, holidays);
            if (holidays.update() != db::WriteResult::Done)
                return false;
        }
        return true;
    }, std::move(skipped));
}

}  // namespace tarvi::calendar
