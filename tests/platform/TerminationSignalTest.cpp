/*
 * Raises a real SIGTERM in the test process and checks that it becomes one later callback on the
 * message thread.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <juce_events/juce_events.h>

#include "platform/TerminationSignal.h"
#include "support/MessageLoop.h"

namespace quillon::test
{
TEST(TerminationSignal, SigtermBecomesOneCallOnTheMessageThreadAndTheOldHandlerComesBack)
{
    // What this process did on SIGTERM before: kept, and put back after each object.
    struct sigaction outer
    {};
    // Ignoring the signal is easy to recognise afterwards, and a SIGTERM that nobody catches does
    // not end the test run.
    outer.sa_handler = SIG_IGN;
    struct sigaction saved
    {};
    ASSERT_EQ(::sigaction(SIGTERM, &outer, &saved), 0);

    {
        int calls = 0;
        bool onMessageThread = false;
        platform::TerminationSignal signal([&] {
            ++calls;
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        });
        ASSERT_TRUE(signal.isInstalled());

        platform::TerminationSignal second([] {});
        EXPECT_FALSE(second.isInstalled()) << "one handler per process";

        // raise() returns only after the handler has run on this thread, so zero calls here proves
        // that the callback was deferred.
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_EQ(calls, 0) << "nothing runs inside the handler";
        EXPECT_TRUE(runMessageLoopUntil([&] { return calls > 0; }, 10000));
        // Gives a wrongly queued second call the chance to show.
        drainMessages();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMessageThread);
    }

    struct sigaction now
    {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    ::sigaction(SIGTERM, &saved, nullptr);
}
} // namespace quillon::test
