<CsoundSynthesizer>
<CsOptions>
-n -d -m0
</CsOptions>
<CsInstruments>
; The factory drum one-shots. Rendered by the build with the csound command, run in an output
; folder that already holds one sub-folder per track. Every sound is captured whole, then written
; as a 16-bit stereo WAV whose peak sits at giTargetDb. All noise comes from rand with fixed
; seeds, so every build writes the same bytes.

sr = 44100
ksmps = 1
nchnls = 2
0dbfs = 1
seed 20240611

giSine ftgen 0, 0, 16384, 10, 1
giTargetDb = -1

; ---- Capture and write-out ----------------------------------------------------------------

; Takes a finished sound, removes DC, opens with a short ramp and closes with a cosine fade of
; ifade seconds so no file starts or ends with a jump; writes it once it has been heard whole.
opcode Emit, 0, aaiSi
  aL, aR, idur, Sfile, ifade xin
  ilen = int(idur * sr + 0.5)
  iL ftgen 0, 0, -ilen, -2, 0
  iR ftgen 0, 0, -ilen, -2, 0
  iP ftgen 0, 0, -1, -2, 0
  aGate cosseg 0, 0.0004, 1, idur - 0.0004 - ifade, 1, ifade, 0
  aL dcblock2 aL
  aR dcblock2 aR
  kidx init 0
  kpk init 0
  kL = k(aL * aGate)
  kR = k(aR * aGate)
  if kidx < ilen then
    tabw (kidx == ilen - 1 ? 0 : kL), kidx, iL
    tabw (kidx == ilen - 1 ? 0 : kR), kidx, iR
    kpk max kpk, abs(kL), abs(kR)
    tabw kpk, 0, iP
  endif
  kidx += 1
  schedule "Write", idur + 0.01, idur + 0.01, iL, iR, iP, ilen, Sfile
endop

instr Write
  iL = p4
  iR = p5
  ilen = p7
  Sfile = p8
  ipk tab_i 0, p6
  igain = ampdb(giTargetDb) / (ipk > 0 ? ipk : 1)
  vmult_i iL, igain, ilen
  vmult_i iR, igain, ilen
  kidx init 0
  if kidx < ilen then
    fout Sfile, 14, a(tab:k(kidx, iL)), a(tab:k(kidx, iR))
  endif
  kidx += 1
endin

; ---- Building blocks --------------------------------------------------------------------

; White noise with its own seed (0 < iseed < 1).
opcode Noise, a, i
  iseed xin
  a1 rand 1, iseed, 1
  xout a1
endop

; Exponential decay from 1 that reaches -60 dB after idecay seconds and keeps falling.
opcode Decay, a, i
  idecay xin
  a1 expon 1, idecay, 0.001
  xout a1
endop

; Six detuned square oscillators in the ratios of the classic analogue metal circuit.
opcode Metal, a, i
  ibase xin
  a1 vco2 1, ibase, 10
  a2 vco2 1, ibase * 1.4827, 10
  a3 vco2 1, ibase * 1.8003, 10
  a4 vco2 1, ibase * 2.5460, 10
  a5 vco2 1, ibase * 2.6303, 10
  a6 vco2 1, ibase * 3.8968, 10
  xout (a1 + a2 + a3 + a4 + a5 + a6) / 6
endop

; Soft saturation that keeps unity gain for small signals.
opcode Drive, a, ai
  ain, idrive xin
  xout (idrive > 0 ? tanh(ain * (1 + idrive)) / tanh(1 + idrive) : ain)
endop

; ---- Kicks ------------------------------------------------------------------------------
; p5 start Hz, p6 end Hz, p7 pitch fall s, p8 decay s, p9 click, p10 drive, p11 low-pass Hz,
; p12 body curve (transeg shape: negative holds the body longer)
instr Kick
  Sfile = p4
  ipFall = p7
  aPitch expon 1, ipFall, 0.001
  aFreq = p6 + (p5 - p6) * aPitch
  aAmp transeg 1, p8, p12, 0
  aBody poscil3 aAmp, aFreq, giSine
  aSub poscil3 aAmp * aAmp, p6 * 0.5 + (p5 - p6) * 0.5 * aPitch, giSine
  aBody = aBody + aSub * 0.15

  ; Beater: a few milliseconds of bright noise and a short high thump.
  aClickEnv expon 1, 0.006, 0.001
  aClick butbp Noise(0.131) * aClickEnv, 3800, 3000
  aThump poscil3 expon:a(1, 0.012, 0.001), 900, giSine
  aMix = aBody + p9 * (aClick * 2.5 + aThump * 0.4)
  aMix Drive aMix, p10
  aMix butlp aMix, p11
  Emit aMix, aMix, p3, Sfile, 0.03
endin

; ---- Snares -----------------------------------------------------------------------------
; p5 body Hz, p6 body decay s, p7 noise decay s, p8 noise high-pass Hz, p9 noise low-pass Hz,
; p10 noise level, p11 rim click, p12 room, p13 noise attack s, p14 drive
instr Snare
  Sfile = p4
  aPitch expon 1, 0.02, 0.001
  aF = p5 * (1 + 0.6 * aPitch)
  aBodyEnv Decay p6
  aB1 poscil3 aBodyEnv, aF, giSine
  aB2 poscil3 aBodyEnv * aBodyEnv, aF * 1.59, giSine
  aB3 poscil3 aBodyEnv * aBodyEnv * aBodyEnv, aF * 2.14, giSine
  aBody = aB1 + aB2 * 0.5 + aB3 * 0.25

  aNoiseEnv transeg 0, p13, -2, 1, p7, -5, 0
  aWires buthp Noise(0.271) * aNoiseEnv, p8
  aWires butlp aWires, p9

  aImpulse mpulse 1, 0
  aRim1 mode aImpulse, 1750, 60
  aRim2 mode aImpulse, 3350, 80
  aRim3 mode aImpulse, 520, 25
  aRim = (aRim1 + aRim2 * 0.6 + aRim3 * 0.8) * 0.7

  aMix = aBody + p10 * aWires + p11 * aRim
  aMix Drive aMix, p14
  ; The shell and wires sit in the middle; only the room spreads.
  aRoomL, aRoomR reverbsc aMix, aMix, 0.55, 7000
  aL = aMix
  aR = aMix
  aL = aL + p12 * aRoomL
  aR = aR + p12 * aRoomR
  Emit aL, aR, p3, Sfile, 0.05
endin

; ---- Claps ------------------------------------------------------------------------------
; p5 band centre Hz, p6 burst spacing s, p7 tail decay s, p8 room, p9 number of bursts,
; p10 width (side level), p11 band width Hz
instr Clap
  Sfile = p4
  kt timeinsts
  ; Hands never meet at once: a few short bursts, then the last one rings out.
  kEnv = 0
  kb = 0
  while kb < p9 do
    kStart = kb * p6 * (1 + 0.17 * (kb % 2))
    kEnv += (kt >= kStart ? exp(-(kt - kStart) / 0.0045) : 0)
    kb += 1
  od
  kLast = (p9 - 1) * p6 * 1.1
  kTail = (kt >= kLast ? exp(-(kt - kLast) * 6.9 / p7) : 0)
  aEnv = a(kEnv + kTail * 0.7)
  aMid butbp Noise(0.317) * aEnv, p5, p11
  aSide butbp Noise(0.823) * aEnv, p5 * 1.1, p11
  aMid = aMid + 0.12 * buthp(Noise(0.557) * a(kEnv), 5000)
  aL = aMid + p10 * aSide
  aR = aMid - p10 * aSide
  aRoomL, aRoomR reverbsc aL, aR, 0.6, 6000
  aL = aL + p8 * aRoomL
  aR = aR + p8 * aRoomR
  Emit aL, aR, p3, Sfile, 0.08
endin

; ---- Rims -------------------------------------------------------------------------------
; p5 first mode Hz, p6 second mode Hz, p7 ring Q, p8 noise click, p9 body Hz (0 = none),
; p10 body decay s, p11 high-pass Hz
instr Rim
  Sfile = p4
  aImpulse mpulse 1, 0
  aBurst = Noise(0.547) * expon:a(1, 0.003, 0.001)
  aExcite = aImpulse + aBurst * 0.02
  aM1 mode aExcite, p5, p7
  aM2 mode aExcite, p6, p7 * 1.3
  aM3 mode aExcite, p6 * 1.71, p7 * 0.8
  aRing = aM1 + aM2 * 0.7 + aM3 * 0.3
  aClick buthp aBurst, 2500
  aBody = 0
  if p9 > 0 then
    aBody poscil3 Decay(p10), p9, giSine
  endif
  aMix = aRing * 0.05 + p8 * aClick + aBody * 0.2
  aMix buthp aMix, p11
  aMix Drive aMix, 1
  Emit aMix, aMix, p3, Sfile, 0.02
endin

; ---- Toms -------------------------------------------------------------------------------
; p5 Hz, p6 decay s, p7 pitch fall (start = p5 * (1 + p7)), p8 skin noise, p9 overtone level,
; p10 drive, p11 room
instr Tom
  Sfile = p4
  aPitch expon 1, 0.06, 0.001
  aF = p5 * (1 + p7 * aPitch)
  aEnv transeg 1, p6, -4.5, 0
  a1 poscil3 aEnv, aF, giSine
  a2 poscil3 aEnv * aEnv, aF * 1.593, giSine
  a3 poscil3 aEnv * aEnv * aEnv, aF * 2.135, giSine
  aSkin butbp Noise(0.419) * expon:a(1, 0.05, 0.001), p5 * 9, p5 * 8
  aMix = a1 + p9 * (a2 * 0.5 + a3 * 0.25) + p8 * aSkin
  aMix Drive aMix, p10
  aRoomL, aRoomR reverbsc aMix, aMix, 0.5, 5000
  aL = aMix + p11 * aRoomL
  aR = aMix + p11 * aRoomR
  Emit aL, aR, p3, Sfile, 0.05
endin

; ---- Hats -------------------------------------------------------------------------------
; p5 decay s, p6 metal level, p7 noise level, p8 high-pass Hz, p9 band centre Hz,
; p10 metal base Hz, p11 attack s, p12 width (side noise), p13 band width Hz
instr Hat
  Sfile = p4
  aEnv transeg 0, p11, 0, 1, p5, -6, 0
  aMetal Metal p10
  aMid = p6 * aMetal + p7 * Noise(0.611)
  aSide = p7 * p12 * Noise(0.157)
  aSrcL = aMid + aSide
  aSrcR = aMid - aSide
  aL butbp aSrcL * aEnv, p9, p13
  aR butbp aSrcR * aEnv, p9, p13
  aL buthp aL, p8
  aR buthp aR, p8
  aL buthp aL, p8
  aR buthp aR, p8
  Emit aL, aR, p3, Sfile, 0.02
endin

; ---- Cymbals ----------------------------------------------------------------------------
; p5 decay s, p6 metal base Hz, p7 noise level, p8 bell level, p9 high-pass Hz, p10 bell Hz,
; p11 width, p12 swell (0 ride ping .. 1 crash bloom), p13 low-pass Hz, p14 lowest ping partial Hz (0 = none)
instr Cymbal
  Sfile = p4
  ; Two metal clusters ring-modulated into a dense inharmonic spectrum; a slightly detuned copy
  ; on the side gives the shimmer of a real cymbal without pulling it apart.
  aMetalA Metal p6
  aMetalB Metal p6 * 1.37
  aMetalC Metal p6 * 1.0113
  aRing = aMetalA * aMetalB
  aShimmer = aMetalC * aMetalB
  aNoiseMid = Noise(0.733)
  aNoiseSide = Noise(0.291)
  ; A bright strike that settles into a long wash.
  aStrike expon 1, 0.12, 0.001
  aWash transeg 1, p5, -5, 0
  aBloom transeg 0, 0.02 + 0.06 * p12, 1, 1, 0.1, 0, 1
  aBody = aWash * (1 - 0.4 * p12 + 0.4 * p12 * aBloom)
  aMid = aRing + p7 * aNoiseMid
  aSide = p11 * (aShimmer + p7 * aNoiseSide)
  aSrcL = (aMid + aSide) * (aBody + 0.6 * aStrike)
  aSrcR = (aMid - aSide) * (aBody + 0.6 * aStrike)
  aL buthp aSrcL, p9
  aR buthp aSrcR, p9
  aL buthp aL, p9 * 0.8
  aR buthp aR, p9 * 0.8
  aL butlp aL, p13
  aR butlp aR, p13
  ; Bell: inharmonic partials of the cup, ringing longer than the ping of the stick.
  if p8 > 0 then
    aBellEnv transeg 1, p5 * 0.8, -6, 0
    ab1 poscil3 aBellEnv, p10, giSine
    ab2 poscil3 aBellEnv, p10 * 2.32, giSine
    ab3 poscil3 aBellEnv, p10 * 3.97, giSine
    ab4 poscil3 aBellEnv * aBellEnv, p10 * 5.43, giSine
    ab5 poscil3 aBellEnv * aBellEnv, p10 * 7.11, giSine
    aBell = (ab1 * 0.3 + ab2 * 0.7 + ab3 + ab4 * 0.8 + ab5 * 0.6) * 0.25
    aL = aL + p8 * aBell
    aR = aR + p8 * aBell
  endif
  ; Stick ping: a cluster of high inharmonic partials that carries the pitch of a ride.
  if p14 > 0 then
    aPingEnv transeg 1, p5 * 0.6, -5, 0
    ap1 poscil3 aPingEnv, p14, giSine
    ap2 poscil3 aPingEnv, p14 * 1.347, giSine
    ap3 poscil3 aPingEnv, p14 * 1.731, giSine
    ap4 poscil3 aPingEnv * aPingEnv, p14 * 2.213, giSine
    ap5 poscil3 aPingEnv * aPingEnv, p14 * 2.871, giSine
    aPartials = (ap1 + ap2 * 0.8 + ap3 * 0.7 + ap4 * 0.5 + ap5 * 0.4) * 0.1
    aL = aL + aPartials
    aR = aR + aPartials
  endif
  aTick butbp aNoiseMid * expon:a(1, 0.01, 0.001), 7000, 4000
  aL = aL + aTick * 0.4
  aR = aR + aTick * 0.4
  Emit aL, aR, p3, Sfile, 0.25
endin

; ---- Cabasa -----------------------------------------------------------------------------
; p5 stroke decay s, p6 high-pass Hz, p7 second stroke delay s (0 = one stroke),
; p8 attack s, p9 grain sharpness (1 = plain noise, higher = sparser beads), p10 width
instr Cabasa
  Sfile = p4
  kt timeinsts
  kEnv = (kt < p8 ? kt / p8 : exp(-(kt - p8) * 6.9 / p5))
  if p7 > 0 then
    kEnv += (kt < p7 ? 0 : (kt < p7 + p8 ? 0.6 * (kt - p7) / p8 : 0.6 * exp(-(kt - p7 - p8) * 6.9 / p5)))
  endif
  aN1 = Noise(0.373)
  aN2 = Noise(0.919)
  ; Beads: raising noise to a power leaves sparse sharp grains.
  aMid = aN1 * abs(aN1) ^ (p9 - 1)
  aSide = p10 * aN2 * abs(aN2) ^ (p9 - 1)
  aL = (aMid + aSide) * a(kEnv)
  aR = (aMid - aSide) * a(kEnv)
  aL buthp aL, p6
  aR buthp aR, p6
  aL buthp aL, p6
  aR buthp aR, p6
  aL butlp aL, 15000
  aR butlp aR, 15000
  Emit aL, aR, p3, Sfile, 0.02
endin

; ---- The sounds: instrument, start, length, file, then the instrument's own fields ----------
; (Events live here rather than in the score: the 6.18 score reader drops a number that follows
; a word ending in "m" inside a string, as in "Tom 01".)
; KICK: start Hz, end Hz, pitch fall, decay, click, drive, low-pass, body curve
schedule "Kick", 0, 0.70, "KICK/Kick 01 Punch.wav", 170, 54, 0.030, 0.55, 0.8, 0.8, 6000, -3
schedule "Kick", 0, 1.90, "KICK/Kick 02 808 Long.wav", 115, 46, 0.045, 1.75, 0.15, 0.5, 4000, -1.5
schedule "Kick", 0, 0.60, "KICK/Kick 03 808 Short.wav", 130, 55, 0.035, 0.45, 0.25, 0.6, 5000, -2.5
schedule "Kick", 0, 0.80, "KICK/Kick 04 Distorted.wav", 180, 45, 0.040, 0.70, 0.6, 3.0, 1600, -2

; RIM: first mode, second mode, ring Q, noise click, body Hz, body decay, high-pass
schedule "Rim", 0, 0.30, "RIM/Rimshot 01 Classic.wav", 455, 1680, 40, 0.0, 0, 0, 300
schedule "Rim", 0, 0.30, "RIM/Rimshot 02 Woody.wav", 820, 2150, 55, 0.1, 0, 0, 400
schedule "Rim", 0, 0.35, "RIM/Rimshot 03 Sidestick.wav", 620, 1900, 30, 0.4, 410, 0.06, 150
schedule "Rim", 0, 0.25, "RIM/Rimshot 04 Click.wav", 1650, 3300, 25, 0.8, 0, 0, 900

; SNARE: body Hz, body decay, noise decay, noise high-pass, noise low-pass, noise, rim, room,
; noise attack, drive
schedule "Snare", 0, 0.45, "SNARE/Snare 01 Tight.wav", 230, 0.10, 0.16, 1800, 11000, 0.9, 0.2, 0.05, 0.001, 0.6
schedule "Snare", 0, 0.75, "SNARE/Snare 02 Fat.wav", 185, 0.22, 0.34, 900, 8000, 1.1, 0.1, 0.25, 0.001, 1.0
schedule "Snare", 0, 0.55, "SNARE/Snare 03 Rimshot.wav", 250, 0.14, 0.22, 1500, 12000, 0.7, 1.6, 0.12, 0.001, 1.5
schedule "Snare", 0, 0.60, "SNARE/Snare 04 Brush.wav", 200, 0.05, 0.30, 2200, 7000, 1.4, 0.0, 0.15, 0.025, 0

; CLAP: band centre, burst spacing, tail decay, room, bursts, width, band width
schedule "Clap", 0, 0.70, "CLAP/Clap 01 Classic.wav", 1150, 0.011, 0.22, 0.25, 4, 0.25, 900
schedule "Clap", 0, 0.45, "CLAP/Clap 02 Tight.wav", 1500, 0.008, 0.10, 0.10, 3, 0.15, 1200
schedule "Clap", 0, 1.10, "CLAP/Clap 03 Big Room.wav", 1000, 0.013, 0.30, 0.60, 5, 0.30, 800
schedule "Clap", 0, 0.60, "CLAP/Clap 04 Layered.wav", 1800, 0.009, 0.18, 0.20, 6, 0.30, 2200

; HAT and O_HAT: decay, metal, noise, high-pass, band centre, metal base Hz, attack, width,
; band width
schedule "Hat", 0, 0.15, "HAT/Hat 01 Tight.wav", 0.045, 1.0, 0.5, 7500, 10000, 205, 0.0005, 0, 6000
schedule "Hat", 0, 0.22, "HAT/Hat 02 Crisp.wav", 0.090, 0.6, 1.0, 8000, 11000, 230, 0.0005, 0, 7000
schedule "Hat", 0, 0.20, "HAT/Hat 03 Metal.wav", 0.070, 1.4, 0.2, 6500, 9000, 190, 0.0005, 0, 5000
schedule "Hat", 0, 0.20, "HAT/Hat 04 Soft.wav", 0.080, 0.5, 0.8, 6000, 8500, 215, 0.006, 0, 5000

schedule "Hat", 0, 0.80, "O_HAT/Open Hat 01 Classic.wav", 0.45, 1.0, 0.6, 7000, 10000, 205, 0.001, 0.08, 6000
schedule "Hat", 0, 1.30, "O_HAT/Open Hat 02 Long.wav", 0.95, 0.9, 0.7, 7000, 10500, 220, 0.001, 0.08, 6500
schedule "Hat", 0, 0.90, "O_HAT/Open Hat 03 Sizzle.wav", 0.55, 0.4, 1.2, 8000, 11500, 240, 0.001, 0.08, 7000
schedule "Hat", 0, 0.60, "O_HAT/Open Hat 04 Short.wav", 0.28, 1.2, 0.4, 6800, 9500, 200, 0.001, 0.08, 5500

; L_TOM, M_TOM, H_TOM (each track higher than the last): Hz, decay, pitch fall, skin noise,
; overtones, drive, room
schedule "Tom", 0, 1.00, "L_TOM/Tom Low 01 Round.wav", 82, 0.80, 0.5, 0.3, 0.5, 0.3, 0.10
schedule "Tom", 0, 1.20, "L_TOM/Tom Low 02 Floor.wav", 72, 1.00, 0.4, 0.6, 0.9, 0.6, 0.15
schedule "Tom", 0, 0.70, "L_TOM/Tom Low 03 Electro.wav", 90, 0.55, 1.2, 0.1, 0.1, 0.2, 0.05
schedule "Tom", 0, 0.60, "L_TOM/Tom Low 04 Tight.wav", 96, 0.40, 0.3, 0.5, 0.7, 0.8, 0.08

schedule "Tom", 0, 0.85, "M_TOM/Tom Mid 01 Round.wav", 125, 0.65, 0.5, 0.3, 0.5, 0.3, 0.10
schedule "Tom", 0, 1.00, "M_TOM/Tom Mid 02 Rack.wav", 118, 0.80, 0.4, 0.6, 0.9, 0.6, 0.15
schedule "Tom", 0, 0.60, "M_TOM/Tom Mid 03 Electro.wav", 135, 0.45, 1.2, 0.1, 0.1, 0.2, 0.05
schedule "Tom", 0, 0.50, "M_TOM/Tom Mid 04 Tight.wav", 145, 0.33, 0.3, 0.5, 0.7, 0.8, 0.08

schedule "Tom", 0, 0.70, "H_TOM/Tom High 01 Round.wav", 185, 0.55, 0.5, 0.3, 0.5, 0.3, 0.10
schedule "Tom", 0, 0.85, "H_TOM/Tom High 02 Rack.wav", 175, 0.65, 0.4, 0.6, 0.9, 0.6, 0.15
schedule "Tom", 0, 0.50, "H_TOM/Tom High 03 Electro.wav", 205, 0.38, 1.2, 0.1, 0.1, 0.2, 0.05
schedule "Tom", 0, 0.45, "H_TOM/Tom High 04 Tight.wav", 225, 0.28, 0.3, 0.5, 0.7, 0.8, 0.08

; RIDE and CRASH: decay, metal base Hz, noise, bell, high-pass, bell Hz, width, swell,
; low-pass, lowest ping partial Hz
schedule "Cymbal", 0, 3.20, "RIDE/Ride 01 Classic.wav", 2.9, 410, 0.175, 0.25, 4200, 620, 0.10, 0.0, 14000, 3170
schedule "Cymbal", 0, 3.60, "RIDE/Ride 02 Bright.wav", 3.3, 520, 0.25, 0.10, 5200, 760, 0.10, 0.0, 16000, 3900
schedule "Cymbal", 0, 3.00, "RIDE/Ride 03 Bell.wav", 2.6, 450, 0.125, 0.5, 3800, 680, 0.10, 0.0, 13000, 3400
schedule "Cymbal", 0, 3.20, "RIDE/Ride 04 Dark.wav", 2.9, 330, 0.15, 0.15, 3500, 560, 0.10, 0.0, 9000, 2750

schedule "Cymbal", 0, 3.40, "CRASH/Crash 01 Bright.wav", 3.1, 480, 0.9, 0, 4200, 0, 0.15, 1.0, 16000, 0
schedule "Cymbal", 0, 4.20, "CRASH/Crash 02 Wide.wav", 3.9, 430, 1.0, 0, 3800, 0, 0.15, 1.0, 15000, 0
schedule "Cymbal", 0, 2.00, "CRASH/Crash 03 Short.wav", 1.7, 520, 0.8, 0, 4600, 0, 0.15, 0.8, 16000, 0
schedule "Cymbal", 0, 3.80, "CRASH/Crash 04 Dark.wav", 3.5, 370, 0.9, 0, 3300, 0, 0.15, 1.0, 10000, 0

; CABASA: stroke decay, high-pass, second stroke delay, attack, grain sharpness, width
schedule "Cabasa", 0, 0.25, "CABASA/Cabasa 01 Single.wav", 0.09, 5500, 0, 0.004, 2.0, 0.05
schedule "Cabasa", 0, 0.35, "CABASA/Cabasa 02 Shake.wav", 0.08, 5000, 0.075, 0.006, 2.0, 0.05
schedule "Cabasa", 0, 0.30, "CABASA/Cabasa 03 Soft.wav", 0.12, 4500, 0, 0.020, 1.5, 0.05
schedule "Cabasa", 0, 0.18, "CABASA/Cabasa 04 Tight.wav", 0.05, 6500, 0, 0.002, 3.0, 0.05

</CsInstruments>
<CsScore>
; Each sound is written out after it ends, so the score lasts twice the longest sound.
f 0 8.6
</CsScore>
</CsoundSynthesizer>
