/*
 * Generates FX gestures by one of three strategies, chosen by tension and genre: fills and accents
 * at Low tension, stutters and pickups for Drum'n'Bass, and recurring motifs with fills for the
 * rest. The strategies decide on spans, while a shared FXGenContext finds rows, draws presets and
 * refuses what does not fit. What is placed early takes room from what comes later, so the order
 * of the steps shapes the result. Draws share one engine, so adding, dropping or reordering one
 * changes what follows for the same seed.
 */
#include "generator/FXSequenceGenerator.h"

#include <algorithm>

#include "generator/FXGenContext.h"
#include "patterns/FXRecurrencePeriod.h"
#include "patterns/Shuffles.h"

namespace quillon
{
namespace
{
// The single-precision values the chance tests compare against.
constexpr double kOneThird = (double) (1.0f / 3.0f);

struct Range
{
    // Both ends can be drawn.
    int first, last;
};

int drawInRange(FXGenContext& ctx, const Range& range) { return ctx.uniformInt(range.first, range.last); }

// Gestures per eight bars, drawn from a range that grows with density and tension.
int drawGestureRate(FXGenContext& ctx)
{
    // Rows are chosen by density and columns by tension, so Mid density with High tension gives 4
    // or 5.
    static constexpr Range ranges[3][3] = {
        { { 1, 1 }, { 1, 2 }, { 2, 2 } },
        { { 2, 3 }, { 3, 4 }, { 4, 5 } },
        { { 4, 6 }, { 6, 8 }, { 6, 8 } },
    };
    return drawInRange(ctx, ranges[ctx.densityLevel][ctx.tensionLevel]);
}

// Rounds to the nearest count with halves going up: 4 bars at rate 3 give 16 / 8 = 2, but 2 bars
// at rate 1 give 6 / 8 = 0. Callers that need at least one gesture raise the result themselves.
int perEightBars(int bars, int rate) noexcept { return (bars * rate + 4) / 8; }

//==============================================================================
// Tension Low: fills at the end of bars and accents on the second beat, the same gesture on the
// same row for bars of equal importance.
void placeFillsAndAccents(FXGenContext& ctx)
{
    constexpr int fillKind = 1;
    constexpr int accentKind = 0;

    struct Candidate
    {
        int bar, kind;
    };

    // Bars are used here as counted from 1, so kStepsPerBar * bar is the line that ends the bar.
    // All fills are listed before the accents, so accents are taken only once each bar has its
    // fill.
    const auto order = shuffledSequence(ctx.bars, ctx.gen);
    std::vector<Candidate> candidates;
    for (const int bar : order)
        candidates.push_back({ bar, fillKind });
    for (const int bar : order)
        candidates.push_back({ bar, accentKind });

    static constexpr int rates[3][3] = { { 1, 1, 2 }, { 4, 4, 4 }, { 8, 10, 12 } };
    const int rate = rates[ctx.densityLevel][ctx.uniformInt(0, 2)];
    // Small products would round to 0, so they give one gesture; the cap is one fill and one
    // accent per bar. Four bars at rate 10 give 44 / 8 = 5, which is four fills and one accent.
    const int count = ctx.bars * rate < 4 ? 1 : std::min(perEightBars(ctx.bars, rate), 2 * ctx.bars);

    std::vector<Candidate> taken(candidates.begin(), candidates.begin() + std::min(count, (int) candidates.size()));
    // At Mid density the count never goes beyond the fills, so this accent cannot repeat one
    // already taken.
    if (ctx.densityLevel == 1 && ctx.canonical() < 0.05 && ! order.empty())
        taken.push_back({ order.front(), accentKind });

    struct Shape
    {
        // Set even when no row was found, so later bars with the same key skip the gesture instead
        // of drawing a new shape.
        bool made = false;
        int length = 0, row = -1, preset = 1;
    };
    // Keyed by kind + 2 * importance.
    std::array<Shape, 2 * kLastBarImportance + 2> shapes {};

    for (const auto& candidate : taken)
    {
        const bool isFill = candidate.kind == fillKind;
        const int importance = barImportance(candidate.bar, ctx.bars);
        // Fills get odd keys and accents even ones: at importance 2 a fill has key 5 and an accent
        // key 4.
        const int key = candidate.kind + 2 * importance;
        const int end = ctx.start + kStepsPerBar * candidate.bar;
        // An accent starts 12 steps before the bar line, which is step 4 of a 16-step bar.
        const int fourStepPos = isFill ? end - 4 : end - 12;

        auto& shape = shapes[(size_t) key];
        if (! shape.made)
        {
            int len = 4;
            int pos = fourStepPos;
            if (! ctx.drumAndBass)
            {
                if (isFill)
                {
                    len = ctx.uniformInt(0, 1) == 1 ? 2 : 4;
                    pos = end - len;
                }
                else
                {
                    // Four is listed twice, so it comes up in half of the draws.
                    static constexpr int accentLengths[] = { 1, 2, 4, 4 };
                    len = accentLengths[ctx.uniformInt(0, 3)];
                }
            }

            // Prefer a row not used yet, then a four-step shape on one, then any row.
            int row = ctx.pickRow(pos, len, isFill, true);
            if (row < 0 && len != 4)
            {
                // This call only tests whether four steps would find an unused row. The row is
                // then picked again for the shape that was settled on.
                if (ctx.pickRow(fourStepPos, 4, isFill, true) >= 0)
                {
                    len = 4;
                    pos = fourStepPos;
                }
                row = ctx.pickRow(pos, len, isFill, true);
            }
            if (row < 0)
            {
                row = ctx.pickRow(pos, len, isFill, false);
                if (row < 0 && len != 4)
                {
                    // pos need not follow, because the start is worked out again from the length
                    // when the gesture is placed.
                    len = 4;
                    row = ctx.pickRow(fourStepPos, 4, isFill, false);
                }
            }

            const int preset = ctx.drawPreset();
            shape = { true, len, row, preset };
        }

        if (shape.row < 0)
            continue;

        // The shape is shared between bars but its start belongs to this bar. The row was chosen
        // for the first bar with this key, so commit can still refuse it here.
        const int first = isFill ? end - shape.length : end - 12;
        if (! ctx.commit(first, shape.length, shape.row, shape.preset))
            continue;

        // The chance is drawn only after a fill in an important bar was really placed, so a
        // refused fill uses no draw and gets no partner.
        if (! isFill || importance < 2 || ! ctx.chance(ctx.stackChance))
            continue;

        // The partner ends on the same bar line but differs in length: a fill of 2 gets 4, and a
        // fill of 4 gets 8, or possibly 2 outside Drum'n'Bass. The fill already occupies its own
        // row, so the partner lands on another.
        int stacked = 4;
        if (ctx.drumAndBass)
            stacked = shape.length == 4 ? 8 : 4;
        else if (shape.length == 4)
            stacked = ctx.uniformInt(0, 1) == 1 ? 8 : 2;

        ctx.tryPlace(end - stacked, stacked, true);
    }
}

//==============================================================================
// Drum'n'Bass with some tension: stutters and pickups on free positions of the bar.
void placeStuttersAndPickups(FXGenContext& ctx)
{
    const int T = ctx.tensionLevel;

    if (ctx.bothHigh)
    {
        const int rate = ctx.uniformInt(2, 3);
        const auto order = shuffledSequence(ctx.bars, ctx.gen);
        // At least one fill, and at most one per bar since order names each bar once.
        const int fills = std::min(std::max(1, perEightBars(ctx.bars, rate)), (int) order.size());
        static constexpr int fillLengths[] = { 4, 4, 8 };
        for (int i = 0; i < fills; ++i)
        {
            const int len = fillLengths[ctx.uniformInt(0, 2)];
            ctx.tryPlace(ctx.start + kStepsPerBar * order[(size_t) i] - len, len, true);
        }
    }

    if (T == 2 && ctx.canonical() < (ctx.densityLevel == 2 ? kOneThird : 0.25))
    {
        // One long pickup from an off-beat into the next beats.
        const int position = ctx.pickStep(false);
        // Drawn before the position is checked, so the draw is used up even when no position was
        // found.
        const int extra = ctx.uniformInt(0, 2);
        if (position >= 0)
        {
            // Gives 10, 12 or 14 steps, cut to half the window; a window of 16 steps leaves 8.
            const int len = std::min(ctx.length / 2, 10 + 2 * extra);
            const int bar = ctx.uniformInt(0, ctx.bars - 1);
            if (ctx.tryPlace(ctx.start + kStepsPerBar * bar + position, len, false))
                ++ctx.positionHits[(size_t) position];
        }
    }

    const int count = std::max(1, perEightBars(ctx.bars, drawGestureRate(ctx)));
    const int extra = ctx.densityLevel > 0 ? 1 : 0;
    // With both settings High half as many again are added: a count of 4 gives 4 + 1 + 5 / 2 = 7.
    const int target = count + extra + (ctx.bothHigh ? (count + extra) / 2 : 0);

    int placed = 0;
    // Many attempts fail on a crowded window, so they are bounded at 16 for each gesture wanted.
    for (int attempt = 0; attempt < 16 * target && placed < target; ++attempt)
    {
        const bool shortOne = T == 1 && ctx.canonical() < 0.2;
        const double u = ctx.canonical();
        const bool stutter = u < 0.35;

        int len = 0;
        if (stutter)
        {
            // Mid tension repeats gestures of 4 steps, or 2 for a short one; High tension repeats
            // 1 or 2.
            len = T == 1 ? (shortOne ? 2 : 4) : ctx.uniformInt(1, 2);
        }
        else if (ctx.bothHigh)
        {
            static constexpr int lengths[] = { 1, 2, 4, 6, 8, 8 };
            len = lengths[ctx.uniformInt(0, 5)];
        }
        else if (T == 2)
        {
            static constexpr int lengths[] = { 1, 2, 4, 6 };
            len = lengths[ctx.uniformInt(0, 3)];
        }
        else
        {
            len = shortOne ? 2 : 4 + 2 * ctx.uniformInt(0, 1);
        }

        const int position = ctx.pickStep(len == 1);
        if (position < 0)
            continue;

        const int bar = ctx.uniformInt(0, ctx.bars - 1);
        const int first = ctx.start + kStepsPerBar * bar + position;
        bool didPlace = false;

        if (stutter)
        {
            const int reps = T == 2 ? ctx.uniformInt(3, 5) : shortOne ? ctx.uniformInt(3, 4) : ctx.uniformInt(2, 3);
            // Measured from start to start, so repeats never touch on their row: single steps
            // leave two free between them, and a length of 4 leaves two as well. Three repeats of
            // length 2 from step 2 start at 2, 8 and 14.
            const int spacing = len == 1 ? 3 : 6;

            // fitsWindow looks at one repeat at a time, so the group's total is held against the
            // coverage limit here. With 2 quarters of 128 steps, covered steps and repeats
            // together may reach 64.
            bool fits = (ctx.covered + reps * len) * 4 <= ctx.coverQuarters * ctx.length;
            for (int j = 0; j < reps && fits; ++j)
                fits = ctx.fitsWindow(first + j * spacing, len);

            int row = -1;
            // The row is picked for the first repeat alone and then tested for the others. If one
            // is blocked the whole stutter is dropped, not shortened.
            if (fits)
                row = ctx.pickRow(first, len, false, false);
            fits = fits && row >= 0;
            for (int j = 0; j < reps && fits; ++j)
                fits = ctx.isRowFree(row, first + j * spacing, len);

            if (fits)
            {
                const int preset = ctx.drawPreset();
                // commit stands on the left of the || so that it runs for each repeat; the other
                // way round the first success would skip the rest.
                for (int j = 0; j < reps; ++j)
                    didPlace = ctx.commit(first + j * spacing, len, row, preset) || didPlace;
            }
        }
        else if ((position + len) % kStepsPerBar != 0)
        {
            // A span that ends on a bar line is left out: position 12 with length 4 gives 16 % 16
            // = 0 in a 16-step bar.
            didPlace = ctx.tryPlace(first, len, false);
        }

        if (didPlace)
        {
            // Only gestures that were placed count against a position, and pickStep relies on this
            // tally to spread the starts over the bar.
            ++ctx.positionHits[(size_t) position];
            ++placed;
        }
    }
}

//==============================================================================
// Tension above Low, other genres: motifs that recur every period of bars, then fills.
void placeMotifsAndFills(FXGenContext& ctx)
{
    const int D = ctx.densityLevel;
    const int T = ctx.tensionLevel;

    if (T == 2 && ctx.canonical() < (D == 2 ? kOneThird : 0.25))
    {
        const int importantBars = std::min(ctx.bars, 2);
        if (ctx.canonical() < 0.5)
        {
            // An opener at the start of an important bar.
            const auto order = shuffledIndexSequence(ctx.bars, ctx.gen);
            // This order is used as counted from 0, so the product is the start of the bar. The
            // branch below uses numbers from 1 and steps back from the end of the bar.
            const int bar = order[(size_t) ctx.uniformInt(0, importantBars - 1)];
            static constexpr int lengths[] = { 1, 2, 4 };
            const int len = lengths[ctx.uniformInt(0, 2)];
            ctx.tryPlace(ctx.start + kStepsPerBar * bar, len, true);
        }
        else
        {
            const auto order = shuffledSequence(ctx.bars, ctx.gen);
            const int bar = order[(size_t) ctx.uniformInt(0, importantBars - 1)];
            static constexpr int lengths[] = { 8, 12, 16 };
            // Half the window is the upper limit, so a window of 16 steps gets 8 whichever length
            // is drawn.
            const int len = std::min(ctx.length / 2, lengths[ctx.uniformInt(0, 2)]);
            ctx.tryPlace(ctx.start + kStepsPerBar * bar - len, len, false);
        }
    }

    const int period = fxRecurrencePeriod(D, ctx.bars, ctx.gen, 0.3);
    if (period == 0)
    {
        // A period of 0 means no motif recurs, and ordinary bar gestures, at least one, make up
        // the whole result.
        ctx.placeBarGestures(std::max(1, perEightBars(ctx.bars, drawGestureRate(ctx))));
        return;
    }

    const int periodSteps = kStepsPerBar * period;
    const int repeats = ctx.bars / period;

    int motifs = 1;
    if (ctx.bothHigh)
    {
        motifs = ctx.uniformInt(2, 3);
    }
    else if (period != 1)
    {
        // A period needs density above Low, so the Low row is never read.
        static constexpr Range ranges[3][3] = {
            { { 1, 1 }, { 1, 1 }, { 1, 1 } },
            { { 1, 1 }, { 1, 2 }, { 2, 2 } },
            { { 1, 2 }, { 1, 2 }, { 2, 2 } },
        };
        motifs = drawInRange(ctx, ranges[D][T]);
    }

    const auto order = shuffledSequence(period, ctx.gen);
    int placedMotifs = 0;
    int used = 0;

    for (const int bar : order)
    {
        if (placedMotifs >= motifs)
            break;

        // The numbers run from 1, so one is taken off to get the start of the bar within the first
        // period.
        auto c = ctx.proposeBarGesture(ctx.start + kStepsPerBar * (bar - 1));
        // Motifs share half of the period when both settings are High and a quarter otherwise. A
        // period of 2 bars has 32 steps, so they share 16 or 8.
        const int budget = (ctx.bothHigh ? periodSteps / 2 : periodSteps / 4) - used;
        if (budget <= 0)
            break;

        // Trimming keeps the end, so a fill still lands on its bar line.
        const auto keepLast = [&c](int steps) {
            // The start must move before the length is overwritten. Keeping 4 of a gesture at 8
            // with length 8 moves it to 12, and it still ends at 16.
            c.first += c.length - steps;
            c.length = steps;
        };
        if (c.length > 8)
            keepLast(8);
        // An odd budget is rounded down to an even length, 5 to 4, except that a budget of 1
        // leaves a single step.
        if (c.length > budget)
            keepLast(budget == 1 ? 1 : budget - budget % 2);

        // A motif that cannot be placed costs no budget, and the next bar of the period gets its
        // turn.
        if (! ctx.placeMotif(c, period, repeats))
            continue;

        ++placedMotifs;
        used += c.length;

        if (c.length < 2 || ctx.stackChance <= 0.0f || ! ctx.chance(ctx.stackChance))
            continue;

        // The partner shares the motif's last step. Lengths below 4 are doubled, 6 stays 6, 8
        // becomes 4, and 4 becomes 8 or 2. Its steps are not charged to the budget.
        int stacked = 0;
        if (c.length < 4 || c.length % 4 != 0)
            stacked = c.length < 5 ? 2 * c.length : c.length;
        else if (c.length > 4)
            stacked = c.length / 2;
        else
            stacked = ctx.uniformInt(0, 1) == 0 ? 8 : 2;

        ctx.placeMotif({ c.first + c.length - stacked, stacked, c.tapeStopAllowed }, period, repeats);
    }

    int fillRate = 0;
    if (ctx.bothHigh)
    {
        fillRate = ctx.uniformInt(2, 4);
    }
    else
    {
        static constexpr Range ranges[3][3] = {
            { { 0, 0 }, { 0, 0 }, { 0, 0 } },
            { { 0, 0 }, { 0, 1 }, { 1, 1 } },
            { { 0, 1 }, { 1, 1 }, { 1, 2 } },
        };
        fillRate = drawInRange(ctx, ranges[D][T]);
    }
    // No minimum is applied here, so a low rate on a short window can add nothing: rate 1 on 2
    // bars rounds to 0.
    ctx.placeBarGestures(perEightBars(ctx.bars, fillRate));
}
} // namespace

void generateFXSequence(std::vector<FXGesture>& out, int start, int length, int seed,
                        const std::array<int, kNumFXRows>& rowEffect, const std::array<bool, kNumFXRows>& held,
                        float density, float tension, const BeatFXRows& rows, bool drumAndBass)
{
    // Cleared before the early return, so a caller that reuses its vector never sees gestures of
    // an earlier run.
    out.clear();
    if (length < kStepsPerBar || start < 0)
        return;

    FXGenContext ctx(out, start, length, seed, rowEffect, held, density, tension, rows, drumAndBass);

    // Low tension is tested first, so Drum'n'Bass also gets fills and accents there, in its own
    // fixed four-step form.
    if (ctx.tensionLevel == 0)
        placeFillsAndAccents(ctx);
    else if (drumAndBass)
        placeStuttersAndPickups(ctx);
    else
        placeMotifsAndFills(ctx);
}
} // namespace quillon
