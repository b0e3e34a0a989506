<CsoundSynthesizer>
<CsOptions>
-d -m0
</CsOptions>
<CsInstruments>
; Pitch: the pad audio moved up or down in pitch while keeping its timing.
; Score: i 1 0 <beats> <p4>
;   p4  amount in semitones, -12..12 (0 leaves the pitch as it is)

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

giFFT = 1024
instr 1
    iSemitones limit p4, -12, 12
    iRatio = 2 ^ (iSemitones / 12)
    ; The analysis and resynthesis delay the sound by one window: read that much ahead.
    aFrame line giFFT, 1, giFFT + giFileRate
    aL, aR SourceAt aFrame
    fL pvsanal aL, giFFT, giFFT / 4, giFFT, 1
    fR pvsanal aR, giFFT, giFFT / 4, giFFT, 1
    fL2 pvscale fL, iRatio, 0
    fR2 pvscale fR, iRatio, 0
    aOutL pvsynth fL2
    aOutR pvsynth fR2
    outs aOutL, aOutR
endin

</CsInstruments>
<CsScore>
</CsScore>
</CsoundSynthesizer>
