// A confined child (ConfinedChild.h) that tells the calls by which the program puts its files on
// the disk, in their order: every fsync, fdatasync, rename, link and unlink is stopped by the
// filter, written down ("fsync <path>", "rename <from> <to>", "link <from> <to>", "unlink
// <path>"; a folder's fsync names the folder) and then made as asked. Its file system may also
// refuse some calls with an error, give no second names, or fail the reads of one sector.
// x86-64 only: the stopped call is made again from its registers.
#pragma once

#include "support/ConfinedChild.h"

#include <sys/syscall.h>
#include <sys/ucontext.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#if !defined(__x86_64__)
#error "TracedChild.h reads the registers of an x86-64 system call"
#endif

namespace tarvi::test {

struct ChildDisk {
    bool secondNames = true;                      // false: link answers EPERM, as a FAT disk does
    std::vector<std::pair<long, int>> refused;    // system call numbers answered with an error number
    long unreadableAt = -1;                       // a file offset whose reads answer EIO (a failing sector)
    std::uintmax_t largest = 0;                   // the largest file the child may write (0: no bound)
    // Run in the child just before a traced call is made, with its line.
    void (*before)(const std::string& line) = nullptr;
};

struct Traced {
    std::string said;                // what the work gave back
    std::vector<std::string> calls;  // the traced calls in order; the child's number as "<pid>"
};

namespace traced_detail {

// A call the handler makes again carries this as its sixth argument, which none of them uses:
// the filter lets it through.
constexpr unsigned long kAgain = 0x5eccab1e;

inline std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}
inline void (*&Before())(const std::string&) {
    static void (*before)(const std::string&) = nullptr;
    return before;
}

inline std::string FdPath(long fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%ld", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string("?");
}

inline std::string Path(long p) { return std::string(reinterpret_cast<const char*>(p)); }

inline void OnStopped(int, siginfo_t* info, void* context) {
    const int saved = errno;
    greg_t* r = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    const long nr = info->si_syscall;
    const long a[5] = {r[REG_RDI], r[REG_RSI], r[REG_RDX], r[REG_R10], r[REG_R8]};
    std::string line;
    switch (nr) {
    case SYS_fsync: line = "fsync " + FdPath(a[0]); break;
    case SYS_fdatasync: line = "fdatasync " + FdPath(a[0]); break;
    case SYS_rename: line = "rename " + Path(a[0]) + " " + Path(a[1]); break;
    case SYS_renameat2: line = "rename " + Path(a[1]) + " " + Path(a[3]) + (a[4] & 1 ? " sin reemplazar" : ""); break;
    case SYS_link: line = "link " + Path(a[0]) + " " + Path(a[1]); break;
    case SYS_linkat: line = "link " + Path(a[1]) + " " + Path(a[3]); break;
    case SYS_unlink: line = "unlink " + Path(a[0]); break;
    case SYS_unlinkat: line = "unlink " + Path(a[1]); break;
    default: line = "call " + std::to_string(nr); break;
    }
    if (Before())
        Before()(line);
    const long rc = ::syscall(nr, a[0], a[1], a[2], a[3], a[4], kAgain);
    const int error = errno;
    Lines().push_back(rc == -1 ? line + " = error " + std::to_string(error) : line);
    r[REG_RAX] = rc == -1 ? -error : rc;
    errno = saved;
}

inline std::vector<sock_filter> Filter(const ChildDisk& disk) {
    constexpr unsigned kNr = offsetof(struct seccomp_data, nr);
    const auto arg = [](int n) { return static_cast<unsigned>(offsetof(struct seccomp_data, args) + 8 * n); };
    std::vector<sock_filter> f = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arg(5)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(kAgain), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kNr),
    };
    const auto answer = [&](long nr, unsigned ret) {
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(nr), 0, 1));
        f.push_back(BPF_STMT(BPF_RET | BPF_K, ret));
    };
    for (const auto& [nr, error] : disk.refused)
        answer(nr, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA));
    if (!disk.secondNames) {
        answer(SYS_link, SECCOMP_RET_ERRNO | EPERM);
        answer(SYS_linkat, SECCOMP_RET_ERRNO | EPERM);
    }
    if (disk.unreadableAt >= 0) {
        // A read whose span [offset, offset + count) holds the sector fails.
        const auto at = static_cast<unsigned>(disk.unreadableAt);
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pread64, 0, 8));
        f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arg(3)));
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, at, 5, 0));
        f.push_back(BPF_STMT(BPF_MISC | BPF_TAX, 0));
        f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arg(2)));
        f.push_back(BPF_STMT(BPF_ALU | BPF_ADD | BPF_X, 0));
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, at, 0, 1));
        f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO));
        f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    }
    for (const long nr : {SYS_fsync, SYS_fdatasync, SYS_rename, SYS_renameat2, SYS_link, SYS_linkat, SYS_unlink,
                          SYS_unlinkat})
        answer(nr, SECCOMP_RET_TRAP);
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return f;
}

}  // namespace traced_detail

// Runs `work` in a child on `disk` and gives back what it said and the calls it made.
inline Traced InTracedChild(const ChildDisk& disk, const std::function<std::string()>& work) {
    const std::string out = InConfinedChild(traced_detail::Filter(disk), disk.largest, [&] {
        // The handler is in place before the first stopped call: nothing between the filter and
        // the work makes one.
        struct sigaction on {};
        on.sa_sigaction = &traced_detail::OnStopped;
        on.sa_flags = SA_SIGINFO;
        sigemptyset(&on.sa_mask);
        if (::sigaction(SIGSYS, &on, nullptr) != 0)
            return std::string("sigaction");
        traced_detail::Before() = disk.before;
        std::string said = work();
        std::string all = std::to_string(::getpid()) + "\n" + std::to_string(said.size()) + "\n" + said;
        for (const std::string& line : traced_detail::Lines())
            all += line + "\n";
        return all;
    });
    Traced traced;
    const std::size_t pidEnd = out.find('\n');
    const std::size_t sizeEnd = pidEnd == std::string::npos ? pidEnd : out.find('\n', pidEnd + 1);
    if (sizeEnd == std::string::npos) {
        traced.said = "el proceso no respondió: " + out;
        return traced;
    }
    const std::string pid = "." + out.substr(0, pidEnd) + ".";
    const std::size_t size = std::stoul(out.substr(pidEnd + 1, sizeEnd - pidEnd - 1));
    traced.said = out.substr(sizeEnd + 1, size);
    std::string rest = out.substr(sizeEnd + 1 + size);
    for (std::size_t at; (at = rest.find(pid)) != std::string::npos;)
        rest.replace(at, pid.size(), ".<pid>.");
    for (std::size_t begin = 0, end; (end = rest.find('\n', begin)) != std::string::npos; begin = end + 1)
        traced.calls.push_back(rest.substr(begin, end - begin));
    return traced;
}

// Whether `expected` are among `calls` in that order (other calls may come between them).
inline bool InThatOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (const std::string& line : expected) {
        while (at < calls.size() && calls[at] != line)
            ++at;
        if (at == calls.size())
            return false;
        ++at;
    }
    return true;
}

}  // namespace tarvi::test
