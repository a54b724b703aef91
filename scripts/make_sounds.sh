#!/usr/bin/env bash
# Regenerates the game's sound effects and music loop with sox. The results are committed under
# resources/Audio/, so the build never needs sox; rerun this only to change a sound.
# Everything is synthesised (no samples), mono 22.05 kHz Ogg Vorbis, peak-normalised.
set -euo pipefail
cd "$(dirname "$0")/.."
out=resources/Audio
fx=$out/SoundEffects
mkdir -p "$fx" "$out/Music"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rate=22050

# One effect: the synth/effect chain of sox, normalised to -1 dBFS, with a 5 ms fade-in against clicks.
effect() {
  local name=$1; shift
  sox -n -r $rate -c 1 -b 16 "$tmp/$name.wav" "$@"
  sox "$tmp/$name.wav" -C 3 "$fx/$name.ogg" fade t 0.005 norm -1
}

# Shot: a bright square "pew" falling an octave and a half.
effect weird_16 synth 0.14 square 1400-420 synth 0.14 sine amod 30 40 fade q 0 0.14 0.09 gain -6
# Bump: a soft low thud with a little noise on top.
sox -n -r $rate -c 1 -b 16 "$tmp/thud.wav" synth 0.18 sine 170-70 fade q 0 0.18 0.15
sox -n -r $rate -c 1 -b 16 "$tmp/grit.wav" synth 0.18 brownnoise fade q 0 0.18 0.16 gain -14
sox -m "$tmp/thud.wav" "$tmp/grit.wav" -C 3 "$fx/weird_12.ogg" norm -1
# Death: a wobbling sawtooth sliding down.
effect weird_28 synth 0.55 sawtooth 700-90 tremolo 14 60 fade q 0 0.55 0.3 lowpass 2500 gain -6
# Boost: a two-partial bell with a fast decay.
sox -n -r $rate -c 1 -b 16 "$tmp/b1.wav" synth 0.5 sine 1318.5 fade p 0 0.5 0.48
sox -n -r $rate -c 1 -b 16 "$tmp/b2.wav" synth 0.5 sine 3296 fade p 0 0.5 0.49 gain -9
sox -m "$tmp/b1.wav" "$tmp/b2.wav" -C 3 "$fx/bell_01.ogg" norm -1
# Super attack: a rising charge with noise, ending on a crack.
sox -n -r $rate -c 1 -b 16 "$tmp/rise.wav" synth 0.5 square 180-1500 fade q 0.02 0.5 0.05 gain -8
sox -n -r $rate -c 1 -b 16 "$tmp/crack.wav" synth 0.3 whitenoise lowpass 3000 fade q 0 0.3 0.28 gain -4
sox "$tmp/rise.wav" "$tmp/crack.wav" -C 3 "$fx/super_attack.ogg" norm -1
# Click: a very short tick.
effect switch_01 synth 0.045 sine 2100-1500 fade q 0 0.045 0.035
# Fanfare: C major arpeggio and a held chord, triangle voices.
notes=""
for n in C5 E5 G5; do
  sox -n -r $rate -c 1 -b 16 "$tmp/f_$n.wav" synth 0.14 triangle $n fade q 0.005 0.14 0.03
  notes="$notes $tmp/f_$n.wav"
done
sox -n -r $rate -c 1 -b 16 "$tmp/f_chord.wav" synth 0.9 triangle C6 triangle E5 triangle G5 fade q 0.005 0.9 0.5
sox $notes "$tmp/f_chord.wav" -C 3 "$fx/fanfare.ogg" norm -1
# Stars: sparkles (birth), a rising swish (rise) and a ding (fall); the "high" ones for large grants.
effect starbirth synth 0.3 sine 1800-2600 tremolo 28 70 fade q 0 0.3 0.22
effect starbirth_high synth 0.34 sine 2400-3600 tremolo 34 70 fade q 0 0.34 0.25
effect starrise synth 0.45 sine 500-1900 synth 0.45 sine amod 9 30 fade q 0.03 0.45 0.2
sox -n -r $rate -c 1 -b 16 "$tmp/d1.wav" synth 0.35 sine 1568 sine 2349 fade p 0 0.35 0.33
sox "$tmp/d1.wav" -C 3 "$fx/starfall.ogg" norm -1
sox -n -r $rate -c 1 -b 16 "$tmp/d2.wav" synth 0.4 sine 2093 sine 3136 fade p 0 0.4 0.38
sox "$tmp/d2.wav" -C 3 "$fx/starfall_high.ogg" norm -1

# Music: a cheerful 16-bar loop at 132 bpm — plucked melody over a bass line and soft chords.
beat=$(awk 'BEGIN{printf "%.6f", 60/132}')
half=$(awk -v b="$beat" 'BEGIN{printf "%.6f", b/2}')
# Melody in eighth notes; "-" is a rest.
melody="E5 G5 C6 G5 E5 G5 A5 G5  F5 A5 C6 A5 G5 E5 D5 -  E5 G5 C6 G5 A5 C6 D6 C6  B5 G5 D5 G5 C6 - - -"
i=0; parts=""
for n in $melody $melody; do
  f=$tmp/m_$i.wav
  if [ "$n" = "-" ]; then
    sox -n -r $rate -c 1 -b 16 "$f" trim 0 "$half"
  else
    sox -n -r $rate -c 1 -b 16 "$f" synth "$half" pluck $n fade q 0.003 "$half" 0.06
  fi
  parts="$parts $f"; i=$((i+1))
done
sox $parts "$tmp/melody.wav"
# Bass and chords: one bar (four beats) per chord, I - IV - V - I, twice per melody pass.
i=0; bparts=""; cparts=""
for c in "C3 C4 E4 G4" "F2 F3 A3 C4" "G2 G3 B3 D4" "C3 C4 E4 G4" "A2 A3 C4 E4" "F2 F3 A3 C4" "G2 G3 B3 D4" "C3 C4 E4 G4" \
         "C3 C4 E4 G4" "F2 F3 A3 C4" "G2 G3 B3 D4" "C3 C4 E4 G4" "A2 A3 C4 E4" "F2 F3 A3 C4" "G2 G3 B3 D4" "C3 C4 E4 G4"; do
  set -- $c
  for k in 1 2 3 4; do
    sox -n -r $rate -c 1 -b 16 "$tmp/b_$i.wav" synth "$beat" pluck $1 fade q 0.003 "$beat" 0.1
    bparts="$bparts $tmp/b_$i.wav"; i=$((i+1))
  done
  sox -n -r $rate -c 1 -b 16 "$tmp/c_$i.wav" synth "$(awk -v b="$beat" 'BEGIN{printf "%.6f", 4*b}')" \
    triangle $2 triangle $3 triangle $4 fade q 0.05 "$(awk -v b="$beat" 'BEGIN{printf "%.6f", 4*b}')" 0.4 gain -16
  cparts="$cparts $tmp/c_$i.wav"
done
sox $bparts "$tmp/bass.wav" gain -5
sox $cparts "$tmp/chords.wav"
sox -m "$tmp/melody.wav" "$tmp/bass.wav" "$tmp/chords.wav" "$tmp/mix.wav"
sox "$tmp/mix.wav" -C 2 "$out/Music/home_theme.ogg" norm -2
ls -l "$fx" "$out/Music"
