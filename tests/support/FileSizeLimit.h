#pragma once

#include <csignal>
#include <sys/resource.h>

namespace quillon::test
{
// Lowers this process's file size limit for its lifetime, so that writes past it fail as on a full
// disk (root included).
struct FileSizeLimit
{
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    rlimit previous {};
    void (*previousHandler)(int) = nullptr;
};
} // namespace quillon::test
