<CsoundSynthesizer>
<CsOptions>
-d -m0
</CsOptions>
<CsInstruments>
; Rearranger with variations: slices in a new order, some of them reversed or at half speed.
; Score: i 1 <start> <slice length> <p4> <p5>
;   p4  where the slice starts in the pad audio, in seconds
;   p5  playback rate: 1 as recorded, -1 backwards (ending at p4), 0.5 half speed and an octave down

sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 1

; The pad audio as it is (not normalised), one table per channel; a mono file plays on both sides.
giChannels filenchnls "{{INPUT}}"
giL ftgen 0, 0, 0, -1, "{{INPUT}}", 0, 0, 1
giR = giL
if giChannels > 1 then
    giR ftgen 0, 0, 0, -1, "{{INPUT}}", 0, 0, 2
endif
giFrames = ftlen(giL)
giFileRate = ftsr(giL) > 0 ? ftsr(giL) : sr

; Both channels at a frame position; silence outside the file.
opcode SourceAt, aa, a
    aFrame xin
    aInside = limit(aFrame + 1, 0, 1) * limit(giFrames - 1 - aFrame, 0, 1)
    aL table3 aFrame, giL, 0, 0, 0
    aR table3 aFrame, giR, 0, 0, 0
    xout aL * aInside, aR * aInside
endop

; The file from its start, at its own speed.
opcode Source, aa, 0
    aFrame line 0, 1, giFileRate
    aL, aR SourceAt aFrame
    xout aL, aR
endop

instr 1
    iSource = p4 * giFileRate
    iRate = p5 == 0 ? 1 : p5
    iFade = min(0.002, p3 / 4)
    aEnv linseg 0, iFade, 1, p3 - 2 * iFade, 1, iFade, 0
    aStep line 0, 1, giFileRate * abs(iRate)
    if iRate > 0 then
        aFrame = iSource + aStep
    else
        aFrame = iSource - aStep
    endif
    aL, aR SourceAt aFrame
    outs aL * aEnv, aR * aEnv
endin

</CsInstruments>
<CsScore>
</CsScore>
</CsoundSynthesizer>
