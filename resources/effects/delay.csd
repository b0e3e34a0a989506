<CsoundSynthesizer>
<CsOptions>
-d -m0
</CsOptions>
<CsInstruments>
; Delay: dotted-eighth ping-pong echoes, each repeat a little softer at the top.
; Score: i 1 0 <beats> <p4> <p5>
;   p4  amount 0..1: the echoes' level and how long they ring (0 dry)
;   p5  tempo in BPM: the echo time is a dotted eighth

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
    iTime = 60 / (p5 > 0 ? p5 : 120) * 0.75
    iFeedback = 0.25 + 0.45 * iAmount
    aL, aR Source
    aFeedL init 0
    aFeedR init 0
    ; Ping-pong: each side feeds the other, and every pass goes through the filter again.
    aEchoL delay aL + aFeedR * iFeedback, iTime
    aEchoR delay aFeedL * iFeedback, iTime
    aEchoL butterlp aEchoL, 7000
    aEchoR butterlp aEchoR, 7000
    aFeedL = aEchoL
    aFeedR = aEchoR
    outs aL + aEchoL * iAmount, aR + aEchoR * iAmount
endin

</CsInstruments>
<CsScore>
</CsScore>
</CsoundSynthesizer>
