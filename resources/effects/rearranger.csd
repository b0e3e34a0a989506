<CsoundSynthesizer>
<CsOptions>
-d -m0
</CsOptions>
<CsInstruments>
; Rearranger: the pad audio cut into equal slices that the score plays in a new order.
; Score: i 1 <start> <slice length> <p4>
;   p4  where the slice starts in the pad audio, in seconds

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
    iFade = min(0.002, p3 / 4)
    aEnv linseg 0, iFade, 1, p3 - 2 * iFade, 1, iFade, 0
    aStep line 0, 1, giFileRate
    aL, aR SourceAt iSource + aStep
    outs aL * aEnv, aR * aEnv
endin

</CsInstruments>
<CsScore>
</CsScore>
</CsoundSynthesizer>
