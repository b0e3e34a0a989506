/*
 * Captures output at the level of file descriptors: the constructor points 1 and 2 at temporary
 * files, and finish points them back and reads the files into strings. The out and err accessors
 * and the destructor all go through finish, whose flag lets the work happen once.
 */
#include "support/CapturedOutput.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace quillon::test
{
namespace
{
std::string makeTempFile()
{
    // A writable array, because mkstemp replaces the six X characters in place with the name it
    // created.
    char name[] = "/tmp/korvanta-capture-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return {};
    close(fd);
    return name;
}

// Points `fd` at the file; returns the saved original, or -1 when nothing was redirected.
int redirect(int fd, const std::string& path)
{
    if (path.empty())
        return -1;
    const int target = open(path.c_str(), O_WRONLY | O_TRUNC);
    if (target < 0)
        return -1;
    // The copy keeps the original stream open, since dup2 closes whatever fd referred to.
    const int saved = dup(fd);
    dup2(target, fd);
    close(target);
    return saved;
}

void restore(int fd, int saved)
{
    if (saved < 0)
        return;
    dup2(saved, fd);
    close(saved);
}

std::string readAndRemove(const std::string& path)
{
    if (path.empty())
        return {};
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return text;
}
} // namespace

CapturedOutput::CapturedOutput() : outPath(makeTempFile()), errPath(makeTempFile())
{
    // Text buffered before the capture must still go to the original streams, not into the files.
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut = redirect(STDOUT_FILENO, outPath);
    savedErr = redirect(STDERR_FILENO, errPath);
}

CapturedOutput::~CapturedOutput() { finish(); }

void CapturedOutput::finish()
{
    if (finished)
        return;
    finished = true;

    // Text still in the stdio buffers must reach the files before the descriptors point back.
    std::fflush(stdout);
    std::fflush(stderr);
    restore(STDOUT_FILENO, savedOut);
    restore(STDERR_FILENO, savedErr);
    outText = readAndRemove(outPath);
    errText = readAndRemove(errPath);
}

const std::string& CapturedOutput::out()
{
    finish();
    return outText;
}

const std::string& CapturedOutput::err()
{
    finish();
    return errText;
}
} // namespace quillon::test
