#include "engine/csound/opcodes/OpcodeSupport.h"
#include "engine/csound/opcodes/OrchestraArithmetic.h"

#include <algorithm>
#include <cmath>

namespace quillon::opcodes
{
namespace
{
// stepeffect iInstr, iLead, iStep, iRuns, iContinued, iSetting1, iSetting2, iSetting3, iSetting4,
//     iLevelDb, iKr, kElapsed, kLastCycle, giFxOn, giFxOwner, giFxStart, giFxRun, giFxSet, giFxLevel,
//     giFxSerial, gkNow
// A step-effect event (instrument 205..208 for kinds 0..3, 215..219 for 4..8): at its start it
// takes the next serial; from the period in which the note is `iLead` seconds old (kElapsed, the
// note's time) it owns its effect's state in the effect tables: a new run (or a continued one
// that finds nothing running) starts the effect afresh, and the settings and level are written;
// in its last period (kLastCycle) it switches the effect off unless a later event owns it. One
// opcode in place of the some forty small ones the orchestra needs for it, each of which every
// preallocated instance carries; the values written are the orchestra's own.
struct StepEffectOpcode : csnd::InPlug<21>
{
    enum : int
    {
        instrument,
        lead,
        step,
        runs,
        continued,
        setting1,
        levelDb = setting1 + 4,
        controlRate,
        elapsed,
        lastCycle,
        onTable,
        ownerTable,
        startTable,
        runTable,
        settingTable,
        levelTable,
        serialTable,
        now
    };
    static constexpr int settingsPerKind = 4;

    MYFLT* on;
    MYFLT* owner;
    MYFLT* start;
    MYFLT* run;
    MYFLT* settings;
    MYFLT* level;
    int kind;
    double serial, startsAt;
    bool started;

    MYFLT* table(int argument, int size)
    {
        FUNC* f = tableOfSize(csound, args(argument), size);
        return f != nullptr ? f->ftable : nullptr;
    }

    int init()
    {
        const double p1 = args[instrument];
        kind = (int) (p1 < 210 ? p1 - 205 : p1 - 211);
        if (kind < 0)
            return csound->init_error("stepeffect: no such step effect");
        on = table(onTable, kind + 1);
        owner = table(ownerTable, kind + 1);
        start = table(startTable, kind + 1);
        run = table(runTable, kind + 1);
        settings = table(settingTable, (kind + 1) * settingsPerKind);
        level = table(levelTable, kind + 1);
        MYFLT* serials = table(serialTable, 1);
        if (on == nullptr || owner == nullptr || start == nullptr || run == nullptr || settings == nullptr
            || level == nullptr || serials == nullptr)
            return csound->init_error("stepeffect: no effect tables");

        serial = serials[0] + 1;
        serials[0] = serial;
        startsAt = args[lead] - 0.5 / args[controlRate];
        started = false;
        return OK;
    }

    int kperf()
    {
        if (! started && args[elapsed] >= startsAt)
        {
            started = true;
            // A continued step keeps the running effect.
            if (args[continued] < 0.5 || on[kind] < 0.5)
            {
                start[kind] = args[now];
                run[kind] = std::max(args[runs], 1.0) * args[step];
            }
            on[kind] = 1;
            owner[kind] = serial;
            for (int s = 0; s < settingsPerKind; ++s)
                settings[kind * settingsPerKind + s] = args[setting1 + s];
            level[kind] = orchestraAmpdb(orchestraLimit(args[levelDb], -60, 12));
        }
        if (args[lastCycle] == 1 && owner[kind] == serial)
            on[kind] = 0;
        return OK;
    }
};

// kAwake stepfxawake giFxOn
// Whether the step-effect stage runs: a glide (half-time 50 ms) towards 1 while any effect is on
// in giFxOn (the sum of its first sixteen entries above 0), towards 0 while none is; the stage
// sleeps once it falls below 0.0001. The same sums as the orchestra's lines for it.
struct StepEffectAwakeOpcode : csnd::Plugin<1, 1>
{
    static constexpr int kinds = 16;
    static constexpr double halfTime = 0.05;

    const MYFLT* on;
    int count;
    double awake, keep, take;

    int init()
    {
        FUNC* table = tableOfSize(csound, inargs(0), 1);
        if (table == nullptr)
            return csound->init_error("stepfxawake: no effect table");
        on = table->ftable;
        count = std::min((int) table->flen, kinds);
        keep = std::pow(0.5, insdshead->onedkr / halfTime);
        take = 1.0 - keep;
        awake = 0.0;
        return OK;
    }

    int kperf()
    {
        double sum = on[0];
        for (int k = 1; k < count; ++k)
            sum += on[k];
        awake = take * (sum > 0 ? 1.0 : 0.0) + keep * awake;
        outargs[0] = awake;
        return OK;
    }
};
} // namespace

bool addStepEffect(csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<StepEffectOpcode>(csound, "stepeffect", "", "iiiiiiiiiiikkiiiiiiik", csnd::thread::ik) == 0
           && csnd::plugin<StepEffectAwakeOpcode>(csound, "stepfxawake", "k", "i", csnd::thread::ik) == 0;
}
} // namespace quillon::opcodes
