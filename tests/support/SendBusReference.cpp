/*
 * Holds two blocks of Csound text, a bus instrument and the slot opcode it calls, and swaps them
 * into an orchestra passed as a string. withCsoundSendBuses() finds the places by exact text
 * match: the busLine constant gives way to the whole instrument, and the opcode goes in front of a
 * marker comment. In the resulting instrument the sends run through one or two slots, then the
 * cuts, the clip and the volume, and are added to gaMixL and gaMixR. Nothing is compiled or kept
 * here, so the strings must stay in step with the orchestra's own wording and with each other.
 */
#include "support/SendBusReference.h"

namespace quillon::test
{
namespace
{
// The send bus instrument the engine's sendbus opcode replaced.
const char* const busInstrument = R"csd(    iBus = p4
    if iBus == 1 then
        aInL = gaSend1L
        aInR = gaSend1R
        clear gaSend1L, gaSend1R
    elseif iBus == 2 then
        aInL = gaSend2L
        aInR = gaSend2R
        clear gaSend2L, gaSend2R
    else
        aInL = gaSend3L
        aInR = gaSend3R
        clear gaSend3L, gaSend3R
    endif
    kQuiet init 0
    kIn rms aInL + aInR, 20
    if kIn < 0.00001 then
        kQuiet += 1
    else
        kQuiet = 0
    endif
    kAsleep init 0
    kRead init 1
    if kQuiet > kr && kAsleep == 1 then
        kRead = 1
        kgoto sleep
    endif

    ; Settings are read every fourth control period and on waking.
    if gkSlow == 0 && kRead == 0 then
        kgoto run
    endif
    kRead = 0
    kType chnget sprintf("sendtype%d", iBus)
    kA chnget sprintf("senda%d", iBus)
    kB chnget sprintf("sendb%d", iBus)
    kTypeB chnget sprintf("sendtypeb%d", iBus)
    kAB chnget sprintf("sendab%d", iBus)
    kBB chnget sprintf("sendbb%d", iBus)
    kKeep chnget sprintf("sendkeepb%d", iBus)
    kLowCut chnget sprintf("sendlc%d", iBus)
    kHighCut chnget sprintf("sendhc%d", iBus)
    kVolume chnget sprintf("sendvol%d", iBus)
    kVolumeB chnget sprintf("sendvolb%d", iBus)
    kSlotB = round(kTypeB)
    kGainBTo = ampdb(limit(kVolumeB, -60, 12))
    kKeepGain = kKeep > 0.5 ? 1 : 0
    kGainTo = ampdb(limit(kVolume, -60, 12))
    kLowCutHz limit kLowCut, 10, 2000
    kHighCutHz limit kHighCut, 200, 20000
run:
    aAL, aAR SendSlot aInL, aInR, kType, kA, kB, round(chnget:i(sprintf("sendtype%d", iBus)))
    aOutL = aAL
    aOutR = aAR
    if kSlotB >= 1 then
        aBL, aBR SendSlot aAL, aAR, kSlotB - 1, kAB, kBB, round(chnget:i(sprintf("sendtypeb%d", iBus))) - 1
        kGainB portk kGainBTo, 0.002
        aOutL = aBL * kGainB + aAL * kKeepGain
        aOutR = aBR * kGainB + aAR * kKeepGain
    endif
    ; Low cut while kLowCut >= 10, high cut while kHighCut >= 200: buthp and butlp on each side.
    if kLowCut >= 10 then
        aOutL buthp aOutL, kLowCutHz
        aOutR buthp aOutR, kLowCutHz
    endif
    if kHighCut >= 200 then
        aOutL butlp aOutL, kHighCutHz
        aOutR butlp aOutR, kHighCutHz
    endif
    ; Into the mix: a guard clip far above the normal level (linear up to 2, soft towards 3), then
    ; the volume gliding over about 2 ms; kOut is the level of what the bus added.
    kGain portk kGainTo, 0.002
    aOutL clip aOutL, 0, 4
    aOutR clip aOutR, 0, 4
    aOutL *= kGain
    aOutR *= kGain
    gaMixL += aOutL
    gaMixR += aOutR
    kOut rms aOutL + aOutR, 20
    kAsleep = kQuiet > kr && kOut < 0.00001 ? 1 : 0
sleep:
)csd";

// The slot opcode the bus instrument runs each slot through: what the engine's slot replaced.
const char* const slotOpcode = R"csd(
opcode SendSlot, aa, aakkki
    aL, aR, kWanted, kA, kB, iFirst xin
    kType init iFirst
    kGain init iFirst < 0 ? 0 : -ksmps / (0.01 * sr)
    kWanted = round(kWanted)
    if kType != kWanted then
        kGain -= ksmps / (0.01 * sr)
        if kGain <= 0 || kType < 0 then
            kGain = 0
            kType = kWanted
            reinit fresh
        endif
    elseif kGain < 1 then
        kGain = min(1, kGain + ksmps / (0.01 * sr))
    endif
fresh:
    ; Room and Gated run the room's four-line network below, Reverb, Plate and Ducked reverb the
    ; hall's eight lines; Gated and Ducked reverb shape its output with aGate. Every branch sets
    ; aOutL and aOutR, the network's through the lines after them. Which type runs the network is
    ; known at the start: the test below stays a k-rate one, so the network is made (its memory
    ; taken) whatever the type, and a restart to another type never allocates it.
    iType = i(kType)
    iHall = (iType > 0.5 && iType < 1.5) || (iType > 12.5 && iType < 14.5) ? 1 : 0
    kNetwork init iType < 1.5 || (iType > 4.5 && iType < 5.5) || (iType > 12.5 && iType < 14.5) ? 1 : 0
    kShaped init (iType > 4.5 && iType < 5.5) || (iType > 13.5 && iType < 14.5) ? 1 : 0
    if iType < 0.5 then
        ; Room: darker as the damping grows.
        aNetL = aL
        aNetR = aR
        kFeedback = 0.5 + kA * 0.42
        kDamp = 2500 + (1 - kB) * 9000
    elseif iType < 1.5 then
        aNetL = aL
        aNetR = aR
        kFeedback limit kA, 0, 0.97
        kDamp limit kB, 500, 18000
    elseif iType < 2.5 || (iType >= 3.5 && iType < 4.5) then
        kTape = kType > 3 ? 1 : 0
        kTime limit kB * (60 / gkTempo), 0.01, 3.9
        kTime portk kTime, 0.05
        aTime interp kTime
        kFeedback limit kA, 0, 0.95
        if kTape == 1 then
            aWow oscili 0.0015, 0.7
            aTime = aTime + aWow + 0.0015
        endif
        aDumpL delayr 4
        aTapL deltapi aTime
        aBackL = aTapL * kFeedback
        if kTape == 1 then
            aX limit aBackL * 1, -3, 3
            aX2 = aX * aX
            aBackL = aX * (27 + aX2) / (27 + 9 * aX2)
            aBackL tone aBackL, 3500
        endif
        delayw aL + aBackL
        aDumpR delayr 4
        aTapR deltapi aTime
        aBackR = aTapR * kFeedback
        if kTape == 1 then
            aX limit aBackR * 1, -3, 3
            aX2 = aX * aX
            aBackR = aX * (27 + aX2) / (27 + 9 * aX2)
            aBackR tone aBackR, 3500
        endif
        delayw aR + aBackR
        aOutL = aTapL
        aOutR = aTapR
    elseif iType < 3.5 then
        kPre = 1 + kA * 30
        aOutL = tanh(aL * kPre) / sqrt(kPre)
        aOutR = tanh(aR * kPre) / sqrt(kPre)
        aOutL butlp aOutL, limit(kB, 200, 18000)
        aOutR butlp aOutR, limit(kB, 200, 18000)
    elseif iType < 5.5 then
        ; Gated: a bright network shut off a set time after each attack of its input.
        aNetL = aL
        aNetR = aR
        kFeedback limit kA, 0, 0.97
        kDamp = 12000
        kIn rms aL + aR, 50
        kOpen init 0
        kHold init 0
        if kIn > 0.003 then
            kHold = kB
        endif
        kHold -= ksmps / sr
        kOpen = kHold > 0 ? 1 : 0
        aGate interp portk(kOpen, 0.01)
    elseif iType < 6.5 then
        kSteps = 2 ^ (12 - kA * 9)
        aOutL fold aL, 1 + kA * 12
        aOutR fold aR, 1 + kA * 12
        aOutL = round(aOutL * kSteps) / kSteps
        aOutR = round(aOutR * kSteps) / kSteps
        aOutL butlp aOutL, limit(kB, 200, 18000)
        aOutR butlp aOutR, limit(kB, 200, 18000)
    elseif iType < 7.5 then
        kFreq limit kA, 20, 5000
        kFeedback limit kB, 0, 0.999
        aOutL wguide1 aL * 0.3, kFreq, 9000, kFeedback
        aOutR wguide1 aR * 0.3, kFreq * 1.003, 9000, kFeedback
        aOutL = tanh(aOutL)
        aOutR = tanh(aOutR)
    elseif iType < 8.5 || (iType >= 11.5 && iType < 12.5) then
        if iType < 8.5 then
            kRate = limit(kA, 0.05, 5)
            kDepth = 0.0005 + limit(kB, 0, 1) * 0.004
        else
            kRate = 0.6
            kDepth = 0.001 + limit(kA, 0, 1) * 0.004
        endif
        aMod1 oscili kDepth, kRate
        aMod2 oscili kDepth, kRate * 1.31, -1, 0.33
        aMod3 oscili kDepth, kRate * 0.77, -1, 0.66
        aOutL vdelay3 aL, (0.012 + aMod1) * 1000, 40
        aOutR vdelay3 aR, (0.012 - aMod1) * 1000, 40
        if iType > 8.5 then
            aExL vdelay3 aL, (0.017 + aMod2) * 1000, 40
            aExR vdelay3 aR, (0.021 + aMod3) * 1000, 40
            aOutL = (aOutL + aExR) * 0.7
            aOutR = (aOutR + aExL) * 0.7
            aOutL butlp aOutL, limit(kB, 500, 18000)
            aOutR butlp aOutR, limit(kB, 500, 18000)
        endif
    elseif iType < 9.5 then
        aMod oscili 0.0035, limit(kA, 0.01, 5)
        aDelay = aMod + 0.0045
        aOutL flanger aL, aDelay, limit(kB, 0, 0.9)
        aOutR flanger aR, 0.009 - aDelay, limit(kB, 0, 0.9)
    elseif iType < 10.5 then
        ; Reverse: two read heads sweep back through the last slice, crossfaded.
        kLen limit kB * (60 / gkTempo), 0.05, 1.9
        kFeedback limit kA, 0, 0.85
        aPhase phasor 1 / kLen
        aPhase2 = frac(aPhase + 0.5)
        aWindow1 = sin(aPhase * $M_PI)
        aWindow2 = sin(aPhase2 * $M_PI)
        aDumpL delayr 4
        aBack1L deltapi aPhase * 2 * kLen
        aBack2L deltapi aPhase2 * 2 * kLen
        aRevL = aBack1L * aWindow1 + aBack2L * aWindow2
        delayw aL + aRevL * kFeedback * 0.7
        aDumpR delayr 4
        aBack1R deltapi aPhase * 2 * kLen
        aBack2R deltapi aPhase2 * 2 * kLen
        aRevR = aBack1R * aWindow1 + aBack2R * aWindow2
        delayw aR + aRevR * kFeedback * 0.7
        aOutL = aRevL
        aOutR = aRevR
    elseif iType < 11.5 then
        ; Wider: the side grows and a short delay opens the image.
        aMid = (aL + aR) * 0.5
        aSide = (aL - aR) * 0.5
        aHaasR delay aMid, 0.013
        aSide = (aSide * (1 + kA) + (aMid - aHaasR) * kA * 0.5) / (1 + kA * 0.5)
        aOutL butlp aMid + aSide, limit(kB, 500, 18000)
        aOutR butlp aMid - aSide, limit(kB, 500, 18000)
    elseif iType < 13.5 then
        ; Plate: a bright, dense tail after diffusion. The all-passes only smear the attack: one
        ; that rang longer than about 0.1 s would sound its loop as a metallic pitch under the tail.
        aNetL alpass aL, 0.1, 0.0047
        aNetR alpass aR, 0.1, 0.0061
        kFeedback limit kA, 0, 0.97
        kDamp limit kB, 1000, 18000
    elseif iType < 14.5 then
        ; Ducked reverb: the tail dips under the input and comes back over kB beats.
        aNetL = aL
        aNetR = aR
        kFeedback limit kA, 0, 0.98
        kDamp = 9000
        kIn rms aL + aR, 30
        kDuck init 1
        kTarget = 1 / (1 + kIn * 40)
        kRelease = limit(kB * (60 / gkTempo), 0.05, 8)
        kDuck = kTarget < kDuck ? kTarget : kDuck + (1 - kDuck) * (1 - exp(-ksmps / (sr * kRelease * 0.3)))
        aGate interp kDuck
    else
        aCar oscili 1, limit(kA, 1, 10000)
        kMix limit kB, 0, 1
        aOutL = aL * (aCar * kMix + 1 - kMix)
        aOutR = aR * (aCar * kMix + 1 - kMix)
    endif
    if kNetwork == 1 then
        aOutL, aOutR fdnreverb aNetL, aNetR, kFeedback, kDamp, iHall
        if kShaped == 1 then
            aOutL *= aGate
            aOutR *= aGate
        endif
    endif
    rireturn
    kGainBefore init 0
    if kGain < 1 || kGainBefore < 1 then
        aGain interp kGain
        aOutL *= aGain
        aOutR *= aGain
    endif
    kGainBefore = kGain
    xout aOutL, aOutR
endop
)csd";
} // namespace

// Matched character for character, with the four leading spaces, the single spaces after the
// commas and the final newline; the two literals join into one line. The globals named here are
// the ones the Csound text above reads or writes by name, so renaming one in the orchestra means
// changing both. The extern declaration in the header gives this constant external linkage;
// without it a const at namespace scope would be private to this source.
const char* const busLine =
    "    kOut sendbus gaSend1L, gaSend1R, gaSend2L, gaSend2R, gaSend3L, gaSend3R, gaMixL, gaMixR, gkSlow, "
    "gkTempo, p4\n";
// Must stay identical to the line near the end of busInstrument, because the probe is placed by
// searching for it and a mismatch would drop the probe without any sign. The bus sleeps only when
// its input has been quiet for more than kr control periods, which is one second, and its output
// has died away too, so a long tail keeps it running. With kr at 1500 and a silent output, kAsleep
// becomes 1 in the 1501st quiet period and the 1502nd is the first one skipped.
const char* const busLevelLine = "    kAsleep = kQuiet > kr && kOut < 0.00001 ? 1 : 0\n";
// Has no indent and no newline, so it matches inside the indented line of slotOpcode, where it
// occurs once. That line runs for types 0, 1, 5, 13 and 14, with iHall at 1 for 1, 13 and 14. Type
// 5, for example, has kNetwork 1, iHall 0 and kShaped 1. Text put in its place has to set aOutL
// and aOutR, since the lines after it multiply them by aGate for types 5 and 14 and then apply the
// slot's fade.
const char* const slotNetworkLine = "aOutL, aOutR fdnreverb aNetL, aNetR, kFeedback, kDamp, iHall";

// The probe is Csound code that runs inside the bus instrument, once kOut is known and aOutL and
// aOutR have been clipped and scaled by the volume. It has to end with a newline, or its last line
// would run into the kAsleep line. Its k-rate statements are skipped while the bus sleeps, because
// kgoto sleep jumps over them. The result still calls fdnreverb, so it needs a Csound that has the
// engine's opcode.
juce::String withCsoundSendBuses(const juce::String& orchestra, const juce::String& probe)
{
    // Start of a Csound comment line, used as the insertion point for SendSlot. An opcode has to
    // be defined outside any instrument and before the one that calls it, so the marker must stand
    // between instruments, ahead of the bus. Both markers are tested before anything is replaced,
    // because String::replace() returns its text unchanged when nothing matches: the result could
    // then still hold the sendbus line, or call a SendSlot that is not defined.
    const juce::String busStart = "; ---- 40: send bus";
    if (! orchestra.contains(busLine) || ! orchestra.contains(busStart))
        return {};
    // In this text p4 picks the sends: 1 and 2 their own pair, any other value the third. The
    // second slot's type is stored one higher than the number SendSlot takes, so 0 means no second
    // slot and 14 runs type 13. It processes the first slot's output, which is mixed back in when
    // kKeep is above 0.5. Volumes are held to -60 to 12 dB, so the lowest setting is a gain of
    // 0.001 and not silence.
    const auto instrument = juce::String(busInstrument).replace(busLevelLine, probe + busLevelLine);
    // The marker is put back behind the opcode, so the orchestra's own comment line stays whole.
    // SendSlot changes type by fading out over 10 ms, rerunning its init code from the label fresh
    // so that iType picks the new branch, and fading in again. At 48000 Hz with ksmps 32 a step is
    // 32 / 480, about 15 periods each way. A slot that starts with a type begins one step below
    // zero, so its first period has gain 0.
    return orchestra.replace(busLine, instrument).replace(busStart, slotOpcode + busStart);
}
} // namespace quillon::test
