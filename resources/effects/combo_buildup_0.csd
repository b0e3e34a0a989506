<CsoundSynthesizer>
<CsOptions>
-d -m0
</CsOptions>
<CsInstruments>
; Slice player for stutters, build-ups and combos: each event replays a piece of the pad audio.
; Score: i 1 <start> <duration> <p4> <p5> <p6> <p7>
;   p4  level (1 = unchanged)
;   p5  playback rate (1 = as recorded; below 1 slower and lower, like a tape slowing)
;   p6  where the slice starts in the pad audio, in seconds
;   p7  1 plays the slice backwards, 0 forwards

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

; One slice of the pad audio, faded in and out over 2 ms so that cuts never click.
instr 1
    iLevel = p4
    iRate = p5 == 0 ? 1 : p5
    iSource = p6 * giFileRate
    iReverse = p7
    iFade = min(0.002, p3 / 4)
    aEnv linseg 0, iFade, 1, p3 - 2 * iFade, 1, iFade, 0
    aStep line 0, 1, giFileRate * abs(iRate)
    if iReverse == 0 && iRate > 0 then
        aFrame = iSource + aStep
    else
        aFrame = iSource + p3 * giFileRate * abs(iRate) - aStep
    endif
    aL, aR SourceAt aFrame
    outs aL * aEnv * iLevel, aR * aEnv * iLevel
endin

</CsInstruments>
<CsScore>
</CsScore>
</CsoundSynthesizer>
