/*
 * Points the standard error descriptor itself at a temporary file, so writes that bypass stdio are
 * caught too.
 */
#include "support/StderrCapture.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quillon::test
{
StderrCapture::StderrCapture()
{
    std::fflush(stderr);
    const auto target = ::open(file.getFile().getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (target < 0)
        return;
    // Stays -1 when the file could not be opened, which makes restore() do nothing.
    savedFd = ::dup(STDERR_FILENO);
    ::dup2(target, STDERR_FILENO);
    ::close(target);
}

StderrCapture::~StderrCapture() { restore(); }

void StderrCapture::restore()
{
    if (savedFd < 0)
        return;
    std::fflush(stderr);
    ::dup2(savedFd, STDERR_FILENO);
    ::close(savedFd);
    // Makes a second restore(), as from the destructor after text(), do nothing.
    savedFd = -1;
    captured = file.getFile().loadFileAsString();
}

juce::String StderrCapture::text()
{
    restore();
    return captured;
}
} // namespace quillon::test
