// The mark a running program keeps on its data file: a shared lock on the file
// "<data file>.lock" beside it, held for the whole run and let go by the system however the
// process ends. A restore replaces the file only under the exclusive lock, which it gets only
// while no other program holds the shared one: no workstation has the file swapped under it.
// The lock is the system's advisory lock of the open lock file (not of the data file, whose
// locks are the engine's own), so two marks taken in one process see each other too.
#pragma once

#include <string>

namespace tarvi::db {

class DataFileUse {
public:
    enum class Hold { None, Shared, Exclusive };

    // Opens (making it when missing) the lock file of `dataFile`; holds nothing yet.
    explicit DataFileUse(const std::string& dataFile);
    ~DataFileUse();  // lets go of the lock
    DataFileUse(const DataFileUse&) = delete;
    DataFileUse& operator=(const DataFileUse&) = delete;

    static std::string lockFileFor(const std::string& dataFile);

    // Each asks without waiting and answers whether the lock is now held that way. A lock
    // already held changes from one way to the other in one step: a refused change keeps the
    // lock held as it was, and going back to shared from exclusive is never refused.
    bool takeShared();
    bool takeExclusive();
    Hold hold() const { return hold_; }
    // The last refusal was another holder's lock (not a lock file that could not be made or
    // locked at all).
    bool refusedByAnother() const { return byAnother_; }
    // The system's words for the last refusal that was not another holder's lock.
    const std::string& failure() const { return failure_; }

private:
    bool take(short type, Hold hold);
    int fd_ = -1;
    Hold hold_ = Hold::None;
    bool byAnother_ = false;
    std::string failure_;
};

}  // namespace tarvi::db
