// A child process whose system calls a filter answers as a file system without some feature
// does (no second names, no open-file-description locks), and whose files may be bounded in
// size: a test runs the program's file handling there and reads back what it said.
#pragma once

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvi::test {

// Runs `work` in a forked child under `filter` (a seccomp program) with files of at most
// `largest` bytes (0: no bound), and gives back what it returned ("pipe" when no pipe could be
// made; empty when the child could not set itself up).
inline std::string InConfinedChild(std::vector<sock_filter> filter, std::uintmax_t largest,
                                   const std::function<std::string()>& work) {
    int out[2];
    if (::pipe(out) != 0)
        return "pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        struct sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            ::_exit(3);
        if (largest > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit bound = {static_cast<rlim_t>(largest), static_cast<rlim_t>(largest)};
            if (::setrlimit(RLIMIT_FSIZE, &bound) != 0)
                ::_exit(4);
        }
        const std::string said = work();
        (void)!::write(out[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return said;
}

}  // namespace tarvi::test
