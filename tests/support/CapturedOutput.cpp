#include "CapturedOutput.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace testsupport
{
namespace
{
    std::string makeTempFile()
    {
        char name[] = "/tmp/korvanta-capture-XXXXXX";
        const int fd = mkstemp (name);
        if (fd >= 0)
            close (fd);
        return name;
    }

    int redirect (int fd, const std::string& path)
    {
        const int saved = dup (fd);
        const int target = open (path.c_str(), O_WRONLY | O_TRUNC);
        dup2 (target, fd);
        close (target);
        return saved;
    }

    std::string readAndRemove (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        std::string text ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        std::remove (path.c_str());
        return text;
    }
} // namespace

CapturedOutput::CapturedOutput() : outPath (makeTempFile()), errPath (makeTempFile())
{
    std::fflush (stdout);
    std::fflush (stderr);
    savedOut = redirect (STDOUT_FILENO, outPath);
    savedErr = redirect (STDERR_FILENO, errPath);
}

CapturedOutput::~CapturedOutput()
{
    finish();
}

void CapturedOutput::finish()
{
    if (finished)
        return;
    finished = true;

    std::fflush (stdout);
    std::fflush (stderr);
    dup2 (savedOut, STDOUT_FILENO);
    dup2 (savedErr, STDERR_FILENO);
    close (savedOut);
    close (savedErr);
    outText = readAndRemove (outPath);
    errText = readAndRemove (errPath);
}
} // namespace testsupport
