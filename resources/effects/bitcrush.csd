<CsoundSynthesizer>
<CsOptions>
-d -m0
</CsOptions>
<CsInstruments>
; Bit crusher: fewer bits and a lower sample rate, from a light grit to a broken toy.
; Score: i 1 0 <beats> <p4>
;   p4  amount 0..1 (0 leaves the audio clean; 1 gives 3 bits at about 2.8 kHz)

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
    iAmount limit p4, 0, 1
    iLevels = 2 ^ (16 - 13 * iAmount) / 2
    iHold = 1 + 15 * iAmount
    aL, aR Source
    aL fold aL, iHold
    aR fold aR, iHold
    aL = round(aL * iLevels) / iLevels
    aR = round(aR * iLevels) / iLevels
    outs aL, aR
endin

</CsInstruments>
<CsScore>
</CsScore>
</CsoundSynthesizer>
