// The mark a running program keeps on its data file: a shared lock on a byte of the data file
// itself that the engine never locks, held for the whole run and let go by the system however
// the process ends. A restore copies into the file only under the exclusive lock, which it gets
// only while no other program holds the shared one: no workstation has the file changed under it.
// Being the data file's own lock, it is there for every user who can open the file, and no
// other file (its removal, its permissions, a link in its place) can let a restore past it.
// The lock belongs to the open descriptor, not to the process, so two marks taken in one
// process see each other too.
//
// The descriptor must stay open while any connection of this process has the file open:
// closing any descriptor of a file drops every record lock the process holds on it the classic
// way, and those are the engine's. Database keeps the mark and closes it after the connection
// (Database::holdUse); a restore in the same program changes the program's own mark.
#pragma once

#include <string>

namespace tarvi::db {

class DataFileUse {
public:
    enum class Hold { None, Shared, Exclusive };

    // Opens `dataFile` for reading and writing (the exclusive lock needs it; a data file this
    // user may not write is refused before its mark is taken, db::OpenDataFile); holds nothing
    // yet. A file that cannot be opened leaves failure() set.
    explicit DataFileUse(const std::string& dataFile);
    ~DataFileUse();  // lets go of the lock
    DataFileUse(const DataFileUse&) = delete;
    DataFileUse& operator=(const DataFileUse&) = delete;

    // Each asks without waiting and answers whether the lock is now held that way. A lock
    // already held changes from one way to the other in one step: a refused change keeps the
    // lock held as it was, and going back to shared from exclusive is never refused.
    bool takeShared();
    bool takeExclusive();
    void letGo();
    Hold hold() const { return hold_; }
    // The file this mark is on is still the one under its name: a restore puts a new file in
    // the place of the old one (Backup.h), and a mark taken on the old one after that (a start
    // that waited for the restore with the old file open) marks nothing anyone else opens.
    bool namesTheFile() const;
    // The last refusal was another holder's lock (not a file that could not be opened or
    // locked at all).
    bool refusedByAnother() const { return byAnother_; }
    // The system's words for the last refusal that was not another holder's lock, naming the file.
    const std::string& failure() const { return failure_; }

private:
    bool take(short type, Hold hold);
    std::string file_;
    int fd_ = -1;
    Hold hold_ = Hold::None;
    bool byAnother_ = false;
    std::string failure_;
};

}  // namespace tarvi::db
