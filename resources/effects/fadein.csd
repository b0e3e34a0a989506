<CsoundSynthesizer>
<CsOptions>
-d -m0
</CsOptions>
<CsInstruments>
; Fade in: the pad rises from silence over the first part of its length.
; Score: i 1 0 <beats> <p4>
;   p4  amount 0..0.999: the share of the length that the fade takes (0 no fade)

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
    iShare limit p4, 0, 0.999
    iFade = max(iShare * p3, 0.0001)
    ; A power curve: a straight line sounds as if it jumps at the end.
    kRamp linseg 0, iFade, 1, p3 - iFade, 1
    kGain = iShare > 0 ? kRamp * kRamp : 1
    aL, aR Source
    outs aL * a(kGain), aR * a(kGain)
endin

</CsInstruments>
<CsScore>
</CsScore>
</CsoundSynthesizer>
