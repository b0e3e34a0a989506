/*
 * Turns the input of one export job into an ordered list of Csound score statements. The tempo and
 * the first whole-length instruments lead, then comes one block of text for each rendered track
 * that has hits, then more whole-length instruments, the step FX and instrument 230. Start times
 * are in quarter-note beats, while hits arrive in units of 24 a step and are divided by 96 on the
 * way out. Nothing is kept between calls, so equal input gives equal text.
 */
#include "export/ExportScore.h"

#include <algorithm>
#include <cmath>

#include "engine/sequencer/EngineSync.h"
#include "engine/sequencer/ScoreEvents.h"
#include "export/ExportNaming.h"
#include "model/FXEffectTable.h"
#include "model/NumberText.h"

namespace quillon
{
namespace
{
constexpr double hitUnitsPerStep = 24.0;
constexpr double hitUnitsPerBeat = 96.0;
// The FX events go out this far ahead of their step, as the live sequencer sends them.
constexpr double fxLeadSeconds = 0.00798185941043084;

std::string D(double x) { return numbertext::formatFixed(x, 6).toStdString(); }

std::string G(double x) { return sixDigits(x); }

bool trackHasLocks(const locks::Lane* lane, int track)
{
    if (lane == nullptr)
        return false;
    for (int k = 0; k < kNumLockParameters; ++k)
        for (int s = 0; s < kNumSteps; ++s)
            if ((*lane)[track][k][s] != 0)
                return true;
    return false;
}

void addTrackNotes(const ExportScoreInput& in, int t, std::string& out)
{
    const auto ti = (size_t) t;
    const int layer = std::clamp(in.layers[ti], 0, kNumSampleLayers - 1);
    // Tables count from 1 and each track owns kNumSampleLayers of them in a row, so the clamp
    // above keeps a bad layer from pointing into another track's block.
    const int table = t * kNumSampleLayers + layer + 1;
    const int frames = std::max(0, in.tableFrames[ti][(size_t) layer]);
    const auto& region = in.regions[ti];
    const double Q = in.quarterNotes;
    const double B = in.tempo;

    const auto span = engine::noteSpan(region, frames, in.quarterNotes, B);
    const bool whole = span.startFrame == 0 && span.endFrame == 0;
    const double lengthBeats = span.seconds * B / 60.0;

    const bool hasLocks = trackHasLocks(in.locks, t);
    const bool extended = region.reverse || region.loop || ! (region.start == 0.0f && region.end == 1.0f) || hasLocks;

    const bool swingOn = in.swing.amount > 0.0 && in.swing.on[ti];
    // Swing delays by half a step at most: an amount of 0.5 gives 24 * 0.5 * 0.5 = 6 units, which
    // is 6 / 96 = 0.0625 beat.
    const double swingDelay = swingOn ? hitUnitsPerStep * 0.5 * std::min(in.swing.amount, 1.0) : 0.0;
    const auto hits = expandBeatEvents((*in.events)[ti], 0, in.quarterNotes * 4 - 1, swingDelay, swingOn);

    std::string extendedFields;
    if (extended)
        extendedFields = " " + G((double) span.startFrame) + " " + G((double) span.endFrame) + " "
                         + G(! whole && span.reverse ? 1.0 : 0.0) + " " + G(! whole && span.loop ? 1.0 : 0.0) + " "
                         + D(0.0);

    for (const auto& hit : hits)
    {
        const double b = hit.start / hitUnitsPerBeat;
        out += "i1 " + D(b) + " 0.01 " + D(t + 2) + "\n";

        const int group = in.chokeGroups[ti];
        if (group != 0)
            for (int k = 0; k < kNumTracks; ++k)
                if (k != t && in.chokeGroups[(size_t) k] == group)
                    out += "i1 " + D(b) + " 0.01 " + D(k + 2) + "\n";

        // The duration is cut at the end of the render: with Q = 8, a two-beat sample hit at beat
        // 7.5 gets 0.5. The floor of 0 matters because Csound takes a negative duration as a held
        // note.
        out += "i" + D(t + 2) + " " + D(b) + " " + D(std::max(0.0, std::min(lengthBeats, Q - b))) + " "
               + D(hit.velocity / 127.0) + " " + D(table);
        out += extendedFields;
        if (hasLocks)
            for (int k = 0; k < kNumLockParameters; ++k)
            {
                // A hit whose step lies outside the pad reads as cell 0, so each note of a locked
                // track still carries the same number of fields.
                const uint8_t c = hit.step >= 0 && hit.step < kNumSteps ? (*in.locks)[t][k][hit.step] : 0;
                out += " " + D(engine::lockPField(k, c));
            }
        out += "\n";
    }
}

std::string fxLine(int instrument, double start, int run, int continued, int value, const FXPreset& preset,
                   double shift)
{
    std::string line = "i" + std::to_string(instrument) + " " + D(start) + " " + D(0.25) + " " + std::to_string(run)
                       + " " + std::to_string(continued) + " " + std::to_string(value);
    for (const float v : preset)
        line += " " + D(v);
    line += " " + D(shift) + "\n";
    return line;
}

std::string stepFX(const BeatFXBlock& fx, double tempo)
{
    std::string out;
    const int L = std::clamp((int) fx.length, 0, kNumSteps);
    if (fx.rack.muted || L == 0)
        return out;

    // Seconds become beats here: at tempo 120 the lead is 120 * 0.007982 / 60, about 0.016 beat.
    const double lead = tempo > 0.0 ? tempo * fxLeadSeconds / 60.0 : 0.0;
    for (int s = 0; s < L; ++s)
        for (int r = 0; r < kNumFXRows; ++r)
        {
            const auto& row = fx.steps[(size_t) r];
            const int c = row[(size_t) s];
            if (! fx.rack.rowOn[(size_t) r] || c == 0 || c > kNumFXPresets)
                continue;

            const int type = std::clamp((int) fx.rack.rowEffect[(size_t) r], 0, kNumFXEffects - 1);
            // Each step of a run gets its own statement: cells 3 3 3 0 give run 3, 2, 1 and
            // continued 0, 1, 1. The count stops at L and does not wrap to step 0.
            int run = 0;
            while (s + run < L && row[(size_t) (s + run)] == c)
                ++run;
            const int continued = s > 0 && row[(size_t) (s - 1)] == c ? 1 : 0;

            double start = s * 0.25, shift = 0.0;
            // Step 0 has no room for the lead, so it starts at 0 with shift 0; at tempo 120 step 1
            // starts at 0.25 - 0.016 = 0.234 and passes the lead on, in seconds, as shift.
            if (lead > 0.0 && lead <= start)
            {
                start -= lead;
                shift = fxLeadSeconds;
            }
            out += fxLine(engine::kStepFXInstruments[(size_t) type], start, run, continued, c,
                          fx.rack.presets[(size_t) type][(size_t) (c - 1)], shift);
        }
    return out;
}
} // namespace

std::vector<std::string> buildExportScore(const ExportScoreInput& in)
{
    std::vector<std::string> score;
    const std::string length = D(in.quarterNotes);

    score.push_back("t 0 " + D(in.tempo) + "\n");
    score.push_back("i99  0.0 " + length + "\n");
    score.push_back("i100 0.0 " + length + "\n");
    score.push_back("i20  0.0 " + length + "\n");

    if (in.events != nullptr)
        for (int t = 0; t < kNumTracks; ++t)
            if (std::find(in.tracks.begin(), in.tracks.end(), t) != in.tracks.end())
            {
                std::string notes;
                addTrackNotes(in, t, notes);
                if (! notes.empty())
                    score.push_back(std::move(notes));
            }

    for (const int n : { 201, 202, 203, 211, 212, 213, 214, 221, 222, 223, 224, 225 })
        score.push_back("i" + std::to_string(n) + " 0.0 " + length + "\n");

    if (in.fx != nullptr)
    {
        auto fx = stepFX(*in.fx, in.tempo);
        if (! fx.empty())
            score.push_back(std::move(fx));
    }

    score.push_back("i230 0.0 " + length + "\n");
    return score;
}
} // namespace quillon
