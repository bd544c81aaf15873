// Files a run of the program writes under a name of its own beside their final name, and renames
// or removes once they are whole. A run killed half-way leaves them behind; the next run of the
// same kind removes them. A file still being written, by this or another workstation, is told
// from a leftover by the lock its writer holds on it for as long as it writes.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tarvi {

// The writer's lock on a file it is writing: taken at once (the file is its own), released with
// the object, or by the system when the process ends however it ends.
class WriterLock {
public:
    // Locks the open file `fd` (the writer keeps it open meanwhile).
    static WriterLock onOpenFile(int fd);
    // Creates `path`, which must not exist yet, and locks it; held() is false when it existed or
    // could not be made.
    static WriterLock creating(const std::string& path);

    WriterLock(WriterLock&& other) noexcept;
    WriterLock& operator=(WriterLock&&) = delete;
    WriterLock(const WriterLock&) = delete;
    ~WriterLock();
    bool held() const { return held_; }

private:
    WriterLock(int fd, bool owned, bool held) : fd_(fd), owned_(owned), held_(held) {}
    int fd_ = -1;
    bool owned_ = false;  // the descriptor was opened here and is closed here
    bool held_ = false;
};

// A file a run writes under a name of its own beside `file`: "<file>.<process><suffix>" (or
// "<file>.<process>-<n><suffix>" when another workstation's process of the same number has that
// one), made new and held by this run's writer lock until `lock` goes.
struct OwnFile {
    std::string path;
    std::optional<WriterLock> lock;  // empty when no name could be made
    int error = 0;                   // then the system's error number
    bool made() const { return lock.has_value(); }
};
OwnFile MakeOwnFile(const std::string& file, const std::string& suffix);

// For each file of `folder`, `ownerOf` says whether it is a leftover of the kind asked for and,
// if so, which file's writer lock decides (the file itself, or the file it belongs to, as a
// journal belongs to its database). Each such file whose deciding file no writer holds (or no
// longer exists) is removed. Returns how many were removed; the folder's other files are never
// touched, and a folder that cannot be read removes nothing.
int RemoveLeftovers(const std::string& folder,
                    const std::function<std::optional<std::string>(const std::string& name)>& ownerOf);

}  // namespace tarvi
