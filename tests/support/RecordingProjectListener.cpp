/*
 * Writes each notification down as text and checks the thread it came on.
 */
#include "support/RecordingProjectListener.h"

#include <juce_events/juce_events.h>

namespace quillon::test
{
RecordingProjectListener::RecordingProjectListener(ProjectStateService& serviceToUse, bool registerNow)
    : service(serviceToUse)
{
    if (registerNow)
        service.addListener(this);
}

// Runs even when the constructor did not register, so a test that added the listener itself need
// not remove it.
RecordingProjectListener::~RecordingProjectListener() { service.removeListener(this); }

int RecordingProjectListener::count(const juce::String& call) const
{
    int n = 0;
    for (const auto& c : calls)
        if (c == call)
            ++n;
    return n;
}

void RecordingProjectListener::record(const juce::String& call)
{
    // Once false, the flag stays false for the listener's life, whatever arrives later.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        allOnMessageThread = false;
    calls.add(call);
}

void RecordingProjectListener::record(const char* name, int a, int b)
{
    record(juce::String(name) + "(" + juce::String(a) + "," + juce::String(b) + ")");
}
} // namespace quillon::test
