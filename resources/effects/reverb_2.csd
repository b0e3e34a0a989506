<CsoundSynthesizer>
<CsOptions>
-d -m0
</CsOptions>
<CsInstruments>
; Reverb 2: a larger, darker hall with a 16th-note pre-delay.
; Score: i 1 0 <beats> <p4> <p5>
;   p4  amount 0..1: the hall's share of the mix (0 dry)
;   p5  tempo in BPM: sets the pre-delay to a 16th note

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
    iWet limit p4, 0, 1
    iPre = 60 / (p5 > 0 ? p5 : 120) / 4
    aL, aR Source
    aPreL delay aL, iPre
    aPreR delay aR, iPre
    aRevL, aRevR freeverb aPreL, aPreR, 0.92, 0.45
    aRevL butterlp aRevL, 6000
    aRevR butterlp aRevR, 6000
    outs aL * (1 - 0.5 * iWet) + aRevL * iWet * 1.5, aR * (1 - 0.5 * iWet) + aRevR * iWet * 1.5
endin

</CsInstruments>
<CsScore>
</CsScore>
</CsoundSynthesizer>
