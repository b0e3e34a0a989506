#include "engine/csound/opcodes/EngineOpcodes.h"

#include "engine/csound/opcodes/OpcodeSupport.h"

#include <cstring>

namespace quillon::opcodes
{
bool registerEngineOpcodes(CSOUND* cs, const SampleTableSlots* slots)
{
    auto* csound = (csnd::Csound*) cs;
    bool ok = addTrackBus(csound);
    ok = addLfos(csound) && ok;
    ok = addTrackVoice(csound) && ok;
    ok = addFdnReverb(csound) && ok;
    ok = addTrackNote(csound) && ok;
    ok = addStepEffect(csound) && ok;
    ok = addSendBus(csound) && ok;
    ok = attachSampleTableSlots(cs, slots) && ok;
    return ok;
}

struct ScoreEventSender::Block
{
    EVTBLK event;
};

ScoreEventSender::ScoreEventSender() : block(std::make_unique<Block>())
{
    std::memset(&block->event, 0, sizeof(block->event));
    block->event.opcod = 'i';
}

ScoreEventSender::~ScoreEventSender() = default;

bool ScoreEventSender::insert(CSOUND* csound, const double* pfields, int count) noexcept
{
    if (count < 1 || count > PMAX)
        return false;
    // The engine copies p1..pcount and the fields set here (no string, no instance) into an event
    // of its own, so the block's other fields and its p-fields past COUNT are never read.
    static_assert(sizeof(MYFLT) == sizeof(double), "p-fields are copied as they come");
    EVTBLK& e = block->event;
    e.strarg = nullptr;
    e.scnt = 0;
    e.pinstance = nullptr;
    e.opcod = 'i';
    e.pcnt = (int16) count;
    std::memcpy(e.p + 1, pfields, (std::size_t) count * sizeof(MYFLT));
    return csound->insert_score_event_at_sample(csound, &e, csoundGetCurrentTimeSamples(csound)) == 0;
}
} // namespace quillon::opcodes
