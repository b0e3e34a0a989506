<CsoundSynthesizer>
<CsOptions>
-d -m0
</CsOptions>
<CsInstruments>
; High-pass sweep: the low end drains away as the cutoff rises, reaching its top one beat before
; the end so that the last beat lands thin, like a riser before a drop.
; Score: i 1 0 <beats> <p4> <p5>
;   p4  amount 0..1: the top of the sweep (0 stays at 20 Hz, 1 reaches about 10 kHz)
;   p5  tempo in BPM: one beat of hold at the top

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
    iBeat = 60 / (p5 > 0 ? p5 : 120)
    iTop = 20 * 2 ^ (9 * iAmount)
    iRise = max(p3 - iBeat, p3 * 0.5)
    kCut expseg 20, iRise, iTop, p3 - iRise, iTop
    aL, aR Source
    aL butterhp aL, kCut
    aR butterhp aR, kCut
    aL butterhp aL, kCut
    aR butterhp aR, kCut
    outs aL, aR
endin

</CsInstruments>
<CsScore>
</CsScore>
</CsoundSynthesizer>
