#pragma once

#include <cmath>

namespace quillon::dsp
{
// A send slot's Delay, or its Tape echo (wow on the time; each repeat through a soft curve, tanh's
// rational fit x (27 + x^2) / (27 + 9 x^2) flat from |x| = 3 on, and a 3.5 kHz one-pole), both
// sides: what the orchestra built from portk, interp, oscili, delayr, deltapi, tone and delayw,
// to the bit (the same operations in the same order per sample). Plain data (the engine allocates it without
// constructors): lay it over memory of memoryNeeded() doubles with reset() before use. The memory may
// hold anything: until the lines first wrap, what was not written since the reset reads as zeros,
// so a restart clears nothing (megabytes on the audio thread).
struct SlotDelay
{
    // The engine's own sine table as its oscillators read it (table -1).
    struct Sine
    {
        // The oscillators' phase: 28 bits a turn.
        static constexpr double turn = 268435456.0;
        static constexpr int mask = 0x0fffffff;

        const double* table;
        int lobits, lomask;
        double lodiv;

        // The table's value at `phase`, read between its two nearest points.
        double at(int phase) const noexcept
        {
            const double* point = table + (phase >> lobits);
            const double fraction = (double) (phase & lomask) * lodiv;
            return point[0] + (point[1] - point[0]) * fraction;
        }

        // The phase step a frame of an oscillator at `hz`.
        static int stepFor(double hz, double sampleRate) noexcept { return (int) std::lrint(hz * (turn / sampleRate)); }

        // `frames` of an oscillator at `amplitude` (oscili), its phase moved by `step` a frame.
        void run(int& phase, int step, double amplitude, double* out, int frames) const noexcept
        {
            int p = phase;
            for (int i = 0; i < frames; ++i)
            {
                out[i] = at(p) * amplitude;
                p = (p + step) & mask;
            }
            phase = p;
        }
    };

    static constexpr double maxSeconds = 4.0;
    static constexpr int maxFrames = 64; // a period's frames at most (the opcodes refuse longer periods)

    double* line[2]; // each side's ring of `length` frames
    int length, writeAt;
    int written; // frames from the ring's start written since the reset (`length` once it wrapped)
    bool tape;
    double sampleRate;
    double timeGlide, timeKeep, timeTake; // portk 0.05 s on the delay time
    double timeBefore; // interp's last value
    Sine sine;
    int wowPhase, wowStep;
    double toneKeep, toneTake, toned[2];

    // Doubles of memory both sides need at this rate.
    static int memoryNeeded(double sampleRate) noexcept;
    void reset(bool tapeEcho, double sampleRate, double controlRate, const Sine& engineSine, double* memory) noexcept;
    // `frames` (at most 64) of both sides: feedback and time as the slot's two values give them
    // (feedback 0..0.95, time = quarter notes x seconds per beat, 0.01..3.9 s).
    void process(const double* inL, const double* inR, double* outL, double* outR, int frames, double feedbackValue,
                 double quarterNotes, double secondsPerBeat) noexcept;

private:
    template <bool avx2>
    void run(const double* inL, const double* inR, double* outL, double* outR, int frames, double feedbackValue,
             double quarterNotes, double secondsPerBeat) noexcept;
    void runAvx2(const double* inL, const double* inR, double* outL, double* outR, int frames, double feedbackValue,
                 double quarterNotes, double secondsPerBeat) noexcept;
};
} // namespace quillon::dsp
