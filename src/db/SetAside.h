// The damaged data file's bytes, kept beside it when a restore puts a copy in its place: the
// rows entered after the backup are still in them, as far as they read. They are kept as
// "GX_DATA.MDB.dañado" ("GX_DATA.MDB.dañado.2", ... when that name is taken: a kept file is
// never written over), by a second name of the same file where the file system has them (no
// disk space), else by a copy made whole under a name of its own first. The copy keeps what
// the disk gives of the file: a sector it cannot read is kept as zeros, and said.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvi::db {

// A copy under way is "GX_DATA.MDB.<process>.apartando"; one left by a run killed meanwhile is
// removed by the next start.
inline constexpr const char* kSetAsideCopySuffix = ".apartando";

// The name of the n-th kept file of `dataFile` (n from 1).
std::string KeptFileName(const std::string& dataFile, int n);

// The kept file set aside last beside `dataFile` (the highest number); empty when none.
std::string LastKeptFile(const std::string& dataFile);

// A restore stopped between keeping the data file by a second name and putting its copy in
// place leaves that name on the live file itself, where every later write would change it:
// removes each kept name of `dataFile` that is the data file itself (its own name still holds
// the bytes) and answers them. For a start that holds the file's mark, so no restore is under
// way.
std::vector<std::string> TakeBackSecondNames(const std::string& dataFile);

class SetAsideFile {
public:
    // Keeps the bytes now under the name `dataFile` under the first free kept name, the new
    // name written through to the disk. The process's record locks on the data file stay as
    // they are as long as this object lives (a copy reads through a descriptor of its own,
    // closed with it). A copy runs `between` between its pieces (the program paints there).
    explicit SetAsideFile(const std::string& dataFile, const std::function<void()>& between = {});
    ~SetAsideFile();
    SetAsideFile(const SetAsideFile&) = delete;
    SetAsideFile& operator=(const SetAsideFile&) = delete;

    bool ok() const { return failure_.empty(); }
    // The kept file's name.
    const std::string& kept() const { return kept_; }
    // How many bytes of the data file the disk would not give to the copy (zeros in the kept
    // file); 0 when it gave them all, or the file was kept by a second name.
    std::uintmax_t unreadable() const { return unreadable_; }
    // Why it could not be kept (the system's words); nothing is left half-written.
    const std::string& failure() const { return failure_; }
    // Takes the kept name away again (the data file's name still holds the same bytes).
    void undo();

private:
    bool copy(const std::string& dataFile, const std::function<void()>& between);
    std::string kept_;
    std::string failure_;
    std::uintmax_t unreadable_ = 0;
    int source_ = -1;
};

}  // namespace tarvi::db
