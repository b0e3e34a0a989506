#include "engine/csound/Csound.h"

#include "engine/csound/CsoundPluginFolder.h"
#include "engine/csound/opcodes/EngineOpcodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

namespace
{
// The engine's own messages never appear anywhere.
void silentMessageCallback(CSOUND*, int, const char*, va_list) {}

void initialiseCsoundOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // A plug-in must not take over the host's signal handlers or exit hooks.
        csoundInitialize(CSOUNDINIT_NO_SIGNAL_HANDLER | CSOUNDINIT_NO_ATEXIT);
    });
}
} // namespace

void Csound::Resampler::reset(double hostRate) noexcept
{
    step = hostRate > 0.0 ? engineRate / hostRate : 1.0;
    resampling = std::abs(step - 1.0) > 1e-9;
    frac = 0.0;
    needFrame = true;
    previousFrame[0] = previousFrame[1] = 0.0f;
    currentFrame[0] = currentFrame[1] = 0.0f;
}

Csound::Csound() = default;

bool Csound::createEngineIfNone()
{
    if (cs != nullptr)
        return true;

    // Made on first use, so that an engine nobody runs (the offline one of an instance that never
    // exports) costs nothing at start.
    initialiseCsoundOnce();
    cs = quillon::createCsoundWithoutPluginLibraries(silentMessageCallback);
    if (cs == nullptr)
        return false;
    csoundSetMessageCallback(cs, silentMessageCallback);
    quillon::opcodes::registerEngineOpcodes(cs, &tableSlots);
    if (eventSender == nullptr)
        eventSender = std::make_unique<quillon::opcodes::ScoreEventSender>();
    return true;
}

CSOUND* Csound::instance()
{
    createEngineIfNone();
    changedSinceReset.store(true);
    return cs;
}

Csound::~Csound()
{
    running.store(false);
    if (cs != nullptr)
        csoundDestroy(cs);

    ScoreString s;
    while (scoreQueue.tryDequeue(s))
        delete s.table;
    freeHeldSampleTables();
    freeRetiredSampleTables();
}

bool Csound::enqueueScoreString(const ScoreString& s)
{
    const juce::ScopedLock lock(engineMutex);
    if (! scoreQueue.tryEnqueue(s))
        return false;
    scoreStringsQueued.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

bool Csound::queueScoreEvent(const char* text)
{
    ScoreString s;
    const auto n = text != nullptr ? std::min(std::strlen(text), (std::size_t) scoreStringSize - 1) : 0;
    if (n > 0)
        std::memcpy(s.text, text, n);
    s.text[n] = 0;
    return enqueueScoreString(s);
}

bool Csound::queueSampleTable(int number, std::unique_ptr<quillon::SampleTable>& table)
{
    if (! quillon::SampleTableSlots::isTableNumber(number))
        return false;

    freeRetiredSampleTables();
    ScoreString s;
    s.text[0] = 0;
    s.table = table.get();
    s.tableNumber = number;
    if (! enqueueScoreString(s))
        return false;
    table.release();
    return true;
}

bool Csound::freeRetiredSampleTables()
{
    if (retiredTables.sizeApprox() == 0)
        return false;
    const juce::ScopedLock lock(retiredTablesLock);
    quillon::SampleTable* table = nullptr;
    while (retiredTables.tryDequeue(table))
        delete table;
    return true;
}

void Csound::freeHeldSampleTables() noexcept
{
    for (int n = 1; n <= quillon::SampleTableSlots::numSlots; ++n)
        delete tableSlots.swap(n, nullptr);
}

void Csound::applyScoreString(const ScoreString& s) noexcept
{
    ++engineInputs;
    if (s.tableNumber == 0)
    {
        csoundInputMessage(cs, s.text);
        return;
    }

    auto* replaced = tableSlots.swap(s.tableNumber, s.table);
    // The queue cannot fill (see retiredTables); were it full, a table would leak rather than be
    // freed here.
    if (replaced != nullptr)
        retiredTables.tryEnqueue(replaced);
}

void Csound::reset()
{
    started.store(false, std::memory_order_release);
    // A new engine is as a reset leaves it: a reset of its own would only make it all again.
    if (createEngineIfNone() && changedSinceReset.exchange(false))
    {
        quillon::resetCsoundWithoutPluginLibraries(cs, silentMessageCallback);
        // The reset brings back the default message callback and drops the engine's own opcodes.
        csoundSetMessageCallback(cs, silentMessageCallback);
        quillon::opcodes::registerEngineOpcodes(cs, &tableSlots);
    }
    // The next start hands every track's table again.
    freeHeldSampleTables();
    freeRetiredSampleTables();
}

void Csound::discard()
{
    started.store(false, std::memory_order_release);
    if (cs != nullptr)
        csoundDestroy(cs);
    cs = nullptr;
    changedSinceReset.store(false);
    freeHeldSampleTables();
    freeRetiredSampleTables();
}

bool Csound::compile(const juce::String& document)
{
    started.store(false, std::memory_order_release);
    if (! createEngineIfNone())
        return false;
    changedSinceReset.store(true);
    compiles.fetch_add(1);
    idleRest.wake();
    // The engine would otherwise pace itself to real time inside every control period.
    csoundSetHostImplementedAudioIO(cs, 1, 0);
    // Nobody reads its notes on every event and new instance, so it need not make them on the
    // audio thread; errors and warnings still come.
    csoundSetMessageLevel(cs, 0);
    return csoundCompileCsdText(cs, document.toRawUTF8()) == 0;
}

bool Csound::start()
{
    if (cs == nullptr)
        return false;
    changedSinceReset.store(true);
    if (csoundStart(cs) != 0)
        return false;

    ksmps = (int32_t) csoundGetKsmps(cs);
    started.store(true, std::memory_order_release);
    return true;
}

void Csound::sendScoreText(const char* text) noexcept
{
    if (isStarted() && text != nullptr && text[0] != 0)
    {
        ++engineInputs;
        csoundInputMessage(cs, text);
    }
}

void Csound::sendScoreEvent(const double* pfields, int count) noexcept
{
    if (isStarted() && pfields != nullptr && count > 0)
    {
        ++engineInputs;
        eventSender->insert(cs, pfields, count);
    }
}

void Csound::setControlChannel(const char* name, double value) noexcept
{
    if (! isStarted())
        return;
    // Only a new value counts as input: the audio thread sends some channels every block. Bit for
    // bit, as the channel senders compare.
    MYFLT* channel = nullptr;
    const auto newValue = (MYFLT) value;
    const int type = CSOUND_CONTROL_CHANNEL | CSOUND_INPUT_CHANNEL;
    if (csoundGetChannelPtr(cs, &channel, name, type) == CSOUND_SUCCESS && channel != nullptr
        && std::memcmp(channel, &newValue, sizeof(MYFLT)) == 0)
        return;
    ++engineInputs;
    csoundSetControlChannel(cs, name, value);
}

float Csound::outputSample(int frame, int channel) const noexcept
{
    if (! isStarted() || frame < 0 || frame >= std::min((int) ksmps, maxPeriodFrames) || channel < 0 || channel > 1)
        return 0.0f;
    return periodOutput[channel][frame];
}

bool Csound::periodOutputSilent() const noexcept
{
    const auto frames = std::min((int) ksmps, maxPeriodFrames);
    for (int f = 0; f < frames; ++f)
        if (periodOutput[0][f] != 0.0f || periodOutput[1][f] != 0.0f)
            return false;
    return true;
}

void Csound::copyPeriodOutput() noexcept
{
    const auto* spout = csoundGetSpout(cs);
    const auto channels = (int) csoundGetNchnls(cs);
    const auto frames = std::min((int) ksmps, maxPeriodFrames);
    const auto scale = 1.0 / csoundGet0dBFS(cs);

    if (spout != nullptr && channels == 2)
    {
        // The engine's usual shape, with a stride the compiler knows: several frames at a time.
        for (int f = 0; f < frames; ++f)
        {
            periodOutput[0][f] = (float) (spout[2 * f] * scale);
            periodOutput[1][f] = (float) (spout[2 * f + 1] * scale);
        }
        return;
    }
    for (int ch = 0; ch < 2; ++ch)
        for (int f = 0; f < frames; ++f)
            periodOutput[ch][f] = spout != nullptr && ch < channels ? (float) (spout[f * channels + ch] * scale) : 0.0f;
}

int Csound::performControlCycle(bool mayRest) noexcept
{
    insideCycle.store(true, std::memory_order_release);

    // Never perform an engine that did not compile and start: it would crash.
    if (! running.load(std::memory_order_acquire) || ! isStarted())
    {
        insideCycle.store(false, std::memory_order_release);
        return 0;
    }

    inputWaitingScoreStrings();

    mayRest = mayRest && restWhenIdle.load(std::memory_order_relaxed);
    if (mayRest && idleRest.mayRest(engineInputs))
    {
        // The last period performed was silent: its output stands for this one.
        framesPerformed.fetch_add(ksmps, std::memory_order_acq_rel);
        insideCycle.store(false, std::memory_order_release);
        return 0;
    }

    const int status = csoundPerformKsmps(cs);
    copyPeriodOutput();

    if (eqTapTrack.load(std::memory_order_relaxed) >= 0 && ksmps <= 64)
        writeEqTap();

    if (mayRest)
        idleRest.performed(engineInputs, periodOutputSilent() && quillon::onlyAlwaysOnInstrumentsActive(cs), ksmps);
    else
        idleRest.wake();

    periodsPerformed.fetch_add(1, std::memory_order_relaxed);
    framesPerformed.fetch_add(ksmps, std::memory_order_acq_rel);
    insideCycle.store(false, std::memory_order_release);
    return status;
}

void Csound::sendWaitingScoreStrings() noexcept
{
    // Marked like a control period, so that a restart on another thread waits for it.
    insideCycle.store(true, std::memory_order_release);
    if (running.load(std::memory_order_acquire) && isStarted())
        inputWaitingScoreStrings();
    insideCycle.store(false, std::memory_order_release);
}

void Csound::inputWaitingScoreStrings() noexcept
{
    ScoreString s;
    for (int i = 0; i < maxScoreStringsPerCycle && takeScoreString(s); ++i)
        applyScoreString(s);
}

int Csound::performUnheard() noexcept
{
    if (! isStarted() || running.load(std::memory_order_acquire))
        return -1;
    return csoundPerformKsmps(cs);
}

bool Csound::makeEqTapStorage() noexcept
{
    if (eqTapBuffer == nullptr)
    {
        // Zeroed here, so that the audio thread never takes a page fault on it.
        eqTapBuffer.reset(new (std::nothrow) float[eqTapCapacity]());
        eqTapStorage.store(eqTapBuffer.get(), std::memory_order_release);
    }
    return eqTapBuffer != nullptr;
}

void Csound::writeEqTap() noexcept
{
    auto* const storage = eqTapStorage.load(std::memory_order_acquire);
    if (storage == nullptr || eqTapFifo.getFreeSpace() < ksmps)
        return;

    MYFLT tap[64];
    csoundGetAudioChannel(cs, "eqtapout", tap);

    int start1, size1, start2, size2;
    eqTapFifo.prepareToWrite(ksmps, start1, size1, start2, size2);
    for (int i = 0; i < size1; ++i)
        storage[start1 + i] = (float) tap[i];
    for (int i = 0; i < size2; ++i)
        storage[start2 + i] = (float) tap[size1 + i];
    eqTapFifo.finishedWrite(size1 + size2);
}

int Csound::readEqTap(float* dest, int max) noexcept
{
    const auto* const storage = eqTapStorage.load(std::memory_order_acquire);
    if (storage == nullptr)
        return 0;
    int start1, size1, start2, size2;
    eqTapFifo.prepareToRead(max, start1, size1, start2, size2);
    for (int i = 0; i < size1; ++i)
        dest[i] = storage[start1 + i];
    for (int i = 0; i < size2; ++i)
        dest[size1 + i] = storage[start2 + i];
    eqTapFifo.finishedRead(size1 + size2);
    return size1 + size2;
}
