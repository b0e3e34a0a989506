#pragma once

#include <string>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include "engine/csound/Csound.h"
#include "engine/csound/EngineStarter.h"

namespace quillon::test
{
// Stereo audio rendered by the engine, with the measurements the sound tests use.
struct Rendered
{
    std::vector<float> left, right;

    std::size_t size() const { return left.size(); }
    // Mean square of both channels over [from, to) seconds (to < 0: the end).
    double energy(double from = 0.0, double to = -1.0) const;
    double channelEnergy(bool rightChannel, double from = 0.0, double to = -1.0) const;
    // Power of the Goertzel bin at `hz`, both channels, over [from, to) seconds.
    double powerAt(double hz, double from, double to) const;
    // Spectral centroid estimate: sqrt(E[diff^2] / E[x^2]) * sr / (2 pi); exact for a sine.
    double centroid(double from, double to) const;
    // Mean square of the first difference: weighs the highs.
    double highEnergy(double from, double to) const;
    float peak(double from = 0.0, double to = -1.0) const;
    // Largest sample-to-sample step of either channel.
    float largestStep(double from = 0.0, double to = -1.0) const;
    bool allFinite() const;
    // Time (s) of the largest absolute sample in [from, to).
    double timeOfPeak(double from, double to) const;
    void writeWav(const juce::File& file) const;
};

// The live orchestra started through the real engine starter, with synthetic samples in its tables,
// for rendering one hit or a short pattern offline.
class OrchestraRender
{
public:
    static constexpr double rate = 44100.0;

    // `loader` gives the orchestra text; a test may hand in an edited copy of the real one.
    explicit OrchestraRender(EngineStarter::TemplateLoader loader = EngineStarter::loadEmbeddedTemplate);
    ~OrchestraRender();

    bool started() const { return isStarted; }
    Csound& engine() { return csound; }

    // Writes `channels` x `frames` of `generator(frame, channel)` into a WAV file and loads it into
    // table `table`. Runs one control period so the table exists.
    void loadTable(int table, int channels, int frames, const std::function<float(int, int)>& generator);
    void set(const std::string& channel, double value);
    // Track t (0..11) hit: the 25-field note, which cuts the track's sounding notes. `locks` lists up to 15 lock
    // p-fields in lock order (0 = not locked).
    void hit(int track, int table, double seconds, double velocity = 1.0, const std::vector<double>& locks = {},
             int startFrame = 0, int endFrame = 0, bool reverse = false, bool loop = false);
    void score(const std::string& text);
    // Performs whole control periods for `seconds` and appends them.
    Rendered render(double seconds);
    void renderInto(Rendered& into, double seconds);

private:
    Csound csound;
    bool isStarted = false;
    std::vector<juce::File> files;
};

// A pure tone, a tone burst and white noise at the engine rate.
float sineAt(double hz, int frame, float amplitude = 0.5f);
} // namespace quillon::test
