#include "engine/csound/opcodes/OpcodeSupport.h"
#include "engine/csound/opcodes/OrchestraArithmetic.h"

#include <algorithm>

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
        instrument, lead, step, runs, continued, setting1, levelDb = setting1 + 4, controlRate, elapsed, lastCycle,
        onTable, ownerTable, startTable, runTable, settingTable, levelTable, serialTable, now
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

    MYFLT* table (int argument, int size)
    {
        FUNC* f = tableOfSize (csound, args (argument), size);
        return f != nullptr ? f->ftable : nullptr;
    }

    int init()
    {
        const double p1 = args[instrument];
        kind = (int) (p1 < 210 ? p1 - 205 : p1 - 211);
        if (kind < 0)
            return csound->init_error ("stepeffect: no such step effect");
        on = table (onTable, kind + 1);
        owner = table (ownerTable, kind + 1);
        start = table (startTable, kind + 1);
        run = table (runTable, kind + 1);
        settings = table (settingTable, (kind + 1) * settingsPerKind);
        level = table (levelTable, kind + 1);
        MYFLT* serials = table (serialTable, 1);
        if (on == nullptr || owner == nullptr || start == nullptr || run == nullptr || settings == nullptr
            || level == nullptr || serials == nullptr)
            return csound->init_error ("stepeffect: no effect tables");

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
                run[kind] = std::max (args[runs], 1.0) * args[step];
            }
            on[kind] = 1;
            owner[kind] = serial;
            for (int s = 0; s < settingsPerKind; ++s)
                settings[kind * settingsPerKind + s] = args[setting1 + s];
            level[kind] = orchestraAmpdb (orchestraLimit (args[levelDb], -60, 12));
        }
        if (args[lastCycle] == 1 && owner[kind] == serial)
            on[kind] = 0;
        return OK;
    }
};
} // namespace

bool addStepEffect (csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<StepEffectOpcode> (csound, "stepeffect", "", "iiiiiiiiiiikkiiiiiiik", csnd::thread::ik)
        == 0;
}
} // namespace quillon::opcodes
