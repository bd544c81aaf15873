#include "calendar/ImportHolidays.h"

#include "calendar/ImportSupport.h"
#include "db/Recordset.h"

#include <chrono>

namespace tarvi {

namespace {

using namespace calendar_import;

struct HolidayLine {
    Date date;
    std::string description;
};

db::Value dateKey(Date d) { return db::Value{d.toIso()}; }

bool isStored(db::Recordset& holidays, Date d) {
    return holidays.seek("=", {dateKey(d)}) && holidays.date("FeriadoFecha") == d;
}

// Lets window messages run at most every 10 ms while known dates are passed over.
class EventPacer {
public:
    explicit EventPacer(Context& ctx) : ctx_(ctx) {}
    void maybePump() {
        const auto now = std::chrono::steady_clock::now();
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
    std::vector<int> skipped;
    for (const auto& problem : file->problems)
        skipped.push_back(problem.line);
    {
        db::Recordset holidays(ctx.db, "FERIADO", "IFERIADO", db::Recordset::Mode::ReadOnly);
        EventPacer pacer(ctx);
        for (const auto& record : file->records) {
            const auto date = DateField(record, 0);
            if (!date) {
                skipped.push_back(record.line());
                continue;
            }
            if (holidays.isOpen() && isStored(holidays, *date)) {
                pacer.maybePump();
                continue;
            }
            lines.push_back({*date, TextField(record, 1, kHolidayDescChars)});
        }
    }

    db::Transaction tx(ctx.db);
    bool written = tx.ok();
    if (written) {
        db::Recordset holidays(ctx.db, "FERIADO", "IFERIADO", db::Recordset::Mode::ReadWrite);
        written = holidays.isOpen();
        for (std::size_t i = 0; written && i < lines.size(); ++i) {
            // Looked up again under the write lock: another workstation, or an earlier line
            // of the same file, may have added the date since the check.
            if (isStored(holidays, lines[i].date))
                continue;
            written = holidays.addNew() == db::WriteResult::Done;
            if (!written)
                break;
            holidays.setDate("FeriadoFecha", lines[i].date);
            holidays.setText("FeriadoDesc", lines[i].description);
            written = holidays.update() == db::WriteResult::Done;
        }
    }
    if (!written || !tx.commit()) {
        tx.rollback();
        ctx.dialogs.message(kMsgImportError, BoxIcon::Information);
        return;
    }
    ReportFinished(ctx, std::move(skipped));
}

}  // namespace tarvi
