// What the operation benchmarks share: a fresh encrypted data file in the current schema with
// a context on it, and the wall-clock seconds of a measured stretch.
#pragma once

#include "common/Date.h"
#include "common/Dialogs.h"
#include "db/Context.h"
#include "db/Database.h"
#include "db/Pinicio.h"
#include "db/Schema.h"

#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace tarvi::bench {

using Clock = std::chrono::steady_clock;
inline double SecondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct BenchFile {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    ScriptedDialogs dialogs;
    NullStatus status;
    std::unique_ptr<Context> ctx;

    // The shipped schema brought up to date by the start-up upgrade; `today` fixes the date when given.
    explicit BenchFile(const char* name, Date today = EmptyDate) {
        auto r = db::Database::open(dir.filePath(name).toStdString(), "bench-key", true);
        if (!r.db || !db::CreateShippedSchema(*r.db))
            throw std::runtime_error("bench file");
        db = std::move(r.db);
        ctx = std::make_unique<Context>(Context{*db, dialogs, status});
        if (today != EmptyDate)
            ctx->today = [today] { return today; };
        if (!PINICIO(*ctx).ok())
            throw std::runtime_error("bench upgrade");
        db->invalidateSchema();
    }
    void exec(const std::string& sql) {
        if (!db->exec(sql))
            throw std::runtime_error(db->lastError());
    }
};

// One data file per argument of a benchmark (a size, a history), made on first use and kept for
// the run, so repetitions and the other arguments find it as it was made.
template <class File>
File& FileFor(int argument) {
    static std::map<int, std::unique_ptr<File>> files;
    auto& f = files[argument];
    if (!f)
        f = std::make_unique<File>(argument);
    return *f;
}

}  // namespace tarvi::bench
