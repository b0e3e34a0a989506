#pragma once

#include <string>

namespace quillon::test
{
// Sends this process's standard output and error into files for the object's lifetime (or until
// the first call of finish, out or err), so that a test can read what the code under test wrote
// with printf, fputs or std::cerr.
class CapturedOutput
{
public:
    CapturedOutput();
    ~CapturedOutput();

    // Restores the streams (once) and keeps what was written meanwhile.
    void finish();

    // What was written; both end the capture first.
    const std::string& out();
    const std::string& err();

    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

private:
    int savedOut = -1, savedErr = -1;
    std::string outPath, errPath, outText, errText;
    bool finished = false;
};
} // namespace quillon::test
