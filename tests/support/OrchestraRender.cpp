/*
 * Starts the engine, feeds it tables and notes, and collects its output one control cycle at a
 * time for measuring. OrchestraRender queues events that sound only once renderInto performs
 * cycles, so loadTable and hit come before render. Rendered then works on the collected samples:
 * its ranged measurements turn seconds into sample indexes through rangeOf.
 */
#include "support/OrchestraRender.h"

#include <cmath>
#include <cstdlib>

#include "engine/csound/EngineStarter.h"
#include "support/CapturedOutput.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
// Tells the starter the render rate and ignores every other callback.
struct SilentClient : quillon::EngineStarter::Client
{
    double hostSampleRate() const override { return OrchestraRender::rate; }
    void engineStopping() override {}
    void reloadTrackSamples() override {}
    void pushEngineCommand(quillon::EngineCommand&) override {}
    void onEngineReady() override {}
};

// Half-open and clamped to the signal: 0.5 to 1.0 s of a long enough render is [22050, 44100). A
// negative end means the end of the signal, and an end before the start gives an empty range.
std::pair<std::size_t, std::size_t> rangeOf(std::size_t size, double from, double to)
{
    const auto first = std::min(size, (std::size_t) std::max(0.0, from * OrchestraRender::rate));
    const auto last = to < 0.0 ? size : std::min(size, (std::size_t)(to * OrchestraRender::rate));
    return { first, std::max(first, last) };
}
} // namespace

double Rendered::channelEnergy(bool rightChannel, double from, double to) const
{
    const auto& v = rightChannel ? right : left;
    const auto [first, last] = rangeOf(v.size(), from, to);
    double sum = 0.0;
    for (auto i = first; i < last; ++i)
        sum += (double) v[i] * v[i];
    return last > first ? sum / (double) (last - first) : 0.0;
}

// The mean of the two channels, so a sound in only one of them gets half that channel's energy.
double Rendered::energy(double from, double to) const
{
    return 0.5 * (channelEnergy(false, from, to) + channelEnergy(true, from, to));
}

double Rendered::powerAt(double hz, double from, double to) const
{
    const auto [first, last] = rangeOf(size(), from, to);
    // Goertzel recurrence: s1 and s2 carry the filter state, and after the last sample they give
    // the squared magnitude at hz without a full transform.
    const double coefficient = 2.0 * std::cos(2.0 * juce::MathConstants<double>::pi * hz / OrchestraRender::rate);
    double total = 0.0;
    for (const auto* v : { &left, &right })
    {
        double s1 = 0.0, s2 = 0.0;
        for (auto i = first; i < last; ++i)
        {
            const double s0 = (*v)[i] + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        // Dividing by n * n makes the result independent of length: a sine of amplitude 0.5 at hz,
        // over whole periods, gives 0.5 * 0.5 / 4 = 0.0625. The minimum of 1 avoids dividing by
        // zero on an empty range.
        const auto n = (double) std::max<std::size_t>(1, last - first);
        total += (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / (n * n);
    }
    return total * 0.5;
}

double Rendered::highEnergy(double from, double to) const
{
    const auto [first, last] = rangeOf(size(), from, to);
    double sum = 0.0;
    // Sample 0 has no predecessor. With a later start, the first difference reaches back to the
    // sample just before the range.
    for (auto i = std::max<std::size_t>(first, 1); i < last; ++i)
        for (const auto* v : { &left, &right })
        {
            const double d = (double) (*v)[i] - (*v)[i - 1];
            sum += d * d;
        }
    return last > first ? sum / (2.0 * (double) (last - first)) : 0.0;
}

double Rendered::centroid(double from, double to) const
{
    const auto e = energy(from, to);
    // Silence has no centroid, and the division below needs energy above 0.
    if (e <= 0.0)
        return 0.0;
    // For a sine the ratio is 2 * sin(w / 2), with w the phase step per sample, so the arcsine
    // recovers w. At 11025 Hz w is pi / 2, the ratio is about 1.414, and the formula returns
    // 11025. The limit of 1 keeps rounding from leaving the range of asin.
    const double ratio = std::sqrt(highEnergy(from, to) / e);
    return 2.0 * std::asin(std::min(1.0, ratio / 2.0)) * OrchestraRender::rate
           / (2.0 * juce::MathConstants<double>::pi);
}

float Rendered::peak(double from, double to) const
{
    const auto [first, last] = rangeOf(size(), from, to);
    float p = 0.0f;
    for (auto i = first; i < last; ++i)
        p = std::max({ p, std::abs(left[i]), std::abs(right[i]) });
    return p;
}

float Rendered::largestStep(double from, double to) const
{
    const auto [first, last] = rangeOf(size(), from, to);
    float step = 0.0f;
    for (auto i = std::max<std::size_t>(first, 1); i < last; ++i)
        step = std::max({ step, std::abs(left[i] - left[i - 1]), std::abs(right[i] - right[i - 1]) });
    return step;
}

bool Rendered::allFinite() const
{
    for (std::size_t i = 0; i < size(); ++i)
        if (! std::isfinite(left[i]) || ! std::isfinite(right[i]))
            return false;
    return true;
}

double Rendered::timeOfPeak(double from, double to) const
{
    const auto [first, last] = rangeOf(size(), from, to);
    std::size_t at = first;
    // Starting below 0 lets the first sample win even in silence, which then reports the start of
    // the range. Of equal peaks the earliest is kept.
    float p = -1.0f;
    for (auto i = first; i < last; ++i)
    {
        const auto a = std::max(std::abs(left[i]), std::abs(right[i]));
        if (a > p)
        {
            p = a;
            at = i;
        }
    }
    return (double) at / OrchestraRender::rate;
}

void Rendered::writeWav(const juce::File& file) const
{
    juce::AudioBuffer<float> buffer(2, (int) size());
    for (std::size_t i = 0; i < size(); ++i)
    {
        buffer.setSample(0, (int) i, left[i]);
        buffer.setSample(1, (int) i, right[i]);
    }
    writeAudioFile(file, buffer, OrchestraRender::rate, 24);
}

OrchestraRender::OrchestraRender(EngineStarter::TemplateLoader loader)
{
    SilentClient client;
    quillon::EngineStarter starter(csound, client, std::move(loader));
    {
        CapturedOutput quiet;
        isStarted = starter.startEngine();
    }
    csound.running = isStarted;
}

OrchestraRender::~OrchestraRender()
{
    // The WAV files are kept until here because the tables are loaded from them by path.
    for (auto& f : files)
        f.deleteFile();
}

void OrchestraRender::loadTable(int table, int channels, int frames, const std::function<float(int, int)>& generator)
{
    auto file = juce::File::createTempFile(".wav");
    files.push_back(file);
    juce::AudioBuffer<float> buffer(channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample(c, i, generator(i, c));
    writeAudioFile(file, buffer, rate, 24);
    // Size 0 takes the length from the file and the last 0 reads all its channels. A positive GEN
    // number makes Csound rescale the table to a peak of 1, so the generator's overall level is
    // not kept.
    score(juce::String::formatted("f %d 0 0 1 \"%s\" 0 0 0", table, file.getFullPathName().toRawUTF8()).toStdString());
    Rendered ignored;
    // The event takes effect only when a cycle is performed. One millisecond may round to no cycle
    // at all, but renderInto performs at least one.
    renderInto(ignored, 1.0 / 1000.0);
}

void OrchestraRender::set(const std::string& channel, double value)
{
    csound.setControlChannel(channel.c_str(), value);
}

void OrchestraRender::score(const std::string& text) { csound.queueScoreEvent(text.c_str()); }

void OrchestraRender::hit(int track, int table, double seconds, double velocity, const std::vector<double>& locks,
                          int startFrame, int endFrame, bool reverse, bool loop)
{
    // As the sequencer sends them: p-fields straight to the engine (the note cuts its track itself).
    // Times, velocity and locks keep the six decimals of the score lines the renders were made with.
    const auto decimals = [](double v) { return std::strtod(juce::String(v, 6).toRawUTF8(), nullptr); };
    // Ten fixed fields, then fifteen locks, make the 25 fields. Instrument numbers start at 2 for
    // track 0, so track 4 plays instrument 6. The second field, 0, starts the note without delay.
    std::vector<double> note { (double) (track + 2), 0,
                               decimals(seconds),    decimals(velocity),
                               (double) table,       (double) startFrame,
                               (double) endFrame,    reverse ? 1.0 : 0.0,
                               loop ? 1.0 : 0.0,     0 };
    // Missing locks are filled with 0, which means not locked; entries past the fifteenth are
    // ignored.
    for (std::size_t k = 0; k < 15; ++k)
        note.push_back(decimals(k < locks.size() ? locks[k] : 0.0));
    csound.sendScoreEvent(note.data(), (int) note.size());
}

void OrchestraRender::renderInto(Rendered& into, double seconds)
{
    // Rounds to whole cycles, so the length can differ slightly from the request: with a ksmps of
    // 64, 0.1 s is 4410 / 64 = 68.9, giving 69 cycles or 4416 frames.
    const int cycles = std::max(1, (int) std::lround(seconds * rate / csound.ksmps));
    for (int c = 0; c < cycles; ++c)
    {
        // The samples of a cycle are read before the next one is performed.
        csound.performControlCycle();
        for (int f = 0; f < csound.ksmps; ++f)
        {
            into.left.push_back(csound.outputSample(f, 0));
            into.right.push_back(csound.outputSample(f, 1));
        }
    }
}

// The engine keeps its state between calls, so a second render continues where the first stopped,
// with notes still sounding.
Rendered OrchestraRender::render(double seconds)
{
    Rendered r;
    renderInto(r, seconds);
    return r;
}

float sineAt(double hz, int frame, float amplitude)
{
    return amplitude * (float) std::sin(2.0 * juce::MathConstants<double>::pi * hz * frame / OrchestraRender::rate);
}
} // namespace quillon::test
