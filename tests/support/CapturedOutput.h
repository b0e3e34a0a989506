#pragma once

#include <string>

namespace testsupport
{
// Sends this process's standard output and error to files for the object's lifetime, so that a test
// can read what the code under test wrote with printf, fputs or std::cerr.
class CapturedOutput
{
public:
    CapturedOutput();
    ~CapturedOutput();

    // Restores the streams (once) and returns what was written meanwhile.
    void finish();
    const std::string& out() const { return outText; }
    const std::string& err() const { return errText; }

private:
    int savedOut = -1, savedErr = -1;
    std::string outPath, errPath, outText, errText;
    bool finished = false;
};
} // namespace testsupport
