#pragma once

#include <string>

#include <juce_core/juce_core.h>

namespace quillon::test
{
// A JACK server of its own for one test: `jackd` on its dummy driver (no sound card) under a name
// no other process uses, made the default server of this process's JACK clients while it lives,
// then stopped and the previous default put back. It also ends when this process dies.
class JackDummyServer
{
public:
    JackDummyServer(int sampleRate = 44100, int periodFrames = 256);
    ~JackDummyServer();

    // True once a client could connect. Otherwise `failure` says why the server cannot run here:
    // no jackd to start, or what jackd wrote before it gave up.
    bool running() const noexcept { return isRunning; }
    const juce::String& failure() const noexcept { return whyNot; }
    const std::string& name() const noexcept { return serverName; }

    JackDummyServer(const JackDummyServer&) = delete;
    JackDummyServer& operator=(const JackDummyServer&) = delete;

private:
    bool waitUntilClientsConnect();
    void stop();

    std::string serverName;
    juce::TemporaryFile log;
    int pid = -1;
    bool isRunning = false;
    juce::String whyNot;
    bool hadDefault = false;
    std::string previousDefault;
};
} // namespace quillon::test
