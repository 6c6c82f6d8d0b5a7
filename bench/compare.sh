#!/usr/bin/env bash
# Side by side: renders inputs through Orv Morix and through LSP Limiter Stereo (Debian's
# lsp-plugins-vst) in the same host, orvmorix-render, with settings as close as the two allow:
# output ceiling, input gain, release, and three pairs of modes:
#   "Default" (oversampling off)                       against LSP without oversampling
#   "Default" with "Oversample" on                     against LSP "Half x4"
#   "Oversample", "MeterOvs", 16 bits, noise type C    against LSP "Full x4"
# Two signals: the renderer's demo programme at GAIN_DB, and a dense mix (low-passed noise and
# a kick, made here) at DENSE_GAIN_DB, which keeps both limiters working all the time.
# Prints each render's realtime factor (median of RUNS), the ratio per mode and signal (the median
# of the RUNS pairs of renders, one plug-in right after the other), and each output's true peak and
# loudness.
#
#   bench/compare.sh [INPUT]      INPUT replaces the demo programme
#   RUNS=9 CEILING_DB=-1 GAIN_DB=0 DENSE_GAIN_DB=6 RELEASE_MS=20 bench/compare.sh
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${BUILD:-build/linux}
RUNS=${RUNS:-5}
CEILING_DB=${CEILING_DB:--1}
GAIN_DB=${GAIN_DB:-0}
RELEASE_MS=${RELEASE_MS:-20}   # the longest release LSP Limiter offers
DENSE_GAIN_DB=${DENSE_GAIN_DB:-6}
DENSE_SECONDS=${DENSE_SECONDS:-16}
RENDER=$BUILD/host/orvmorix-render
OURS=$BUILD/plugin/OrvMorix.so
LSP=/usr/lib/vst/lsp-plugins/limiter-stereo.so

source scripts/lib/apt.sh
apt_install lsp-plugins-vst
if [ ! -x "$RENDER" ] || [ ! -f "$OURS" ]; then
  scripts/install-deps.sh
  cmake --preset linux >/dev/null
  cmake --build "$BUILD" --target orvmorix-render OrvMorix
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

demo=${1:-}
if [ -z "$demo" ]; then
  "$RENDER" --demo "$work/demo" --quiet
  demo=$work/demo/demo-input.wav
fi

# The dense mix: stereo noise through two one-pole low-passes (about 1.5 kHz), with a kick (a
# falling sine with a fast decay) on every beat at 128 bpm, peaking near full scale. Fixed seed.
dense=$work/dense.wav
/usr/bin/python3 - "$dense" "$DENSE_SECONDS" <<'PY'
import math, random, struct, sys, wave
path, seconds, rate = sys.argv[1], float(sys.argv[2]), 44100
rng = random.Random(17)
a = 1.0 - math.exp(-2.0 * math.pi * 1500.0 / rate)
beat = int(rate * 60 / 128)
state = [[0.0, 0.0], [0.0, 0.0]]
frames = bytearray()
for n in range(int(seconds * rate)):
    t = (n % beat) / rate
    kick = 0.55 * math.exp(-t / 0.09) * math.sin(2.0 * math.pi * (45.0 * t + 90.0 * 0.03 * (1.0 - math.exp(-t / 0.03))))
    common = rng.gauss(0.0, 1.0)
    out = []
    for c in range(2):
        x = 0.7 * common + 0.7 * rng.gauss(0.0, 1.0)
        for stage in range(2):
            state[c][stage] += (x - state[c][stage]) * a
            x = state[c][stage]
        out.append(max(-1.0, min(1.0, 0.9 * x + kick)))
    frames += struct.pack("<hh", *(int(round(v * 32767)) for v in out))
with wave.open(path, "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(bytes(frames))
PY

# The display text of PARAM at normalised VALUE (everything after the value column).
display() {
  "$RENDER" --plugin "$1" --set "$2=$3" --list-params |
    awk -v p="$2" '$2 == p { s = $4; for (i = 5; i <= NF; i++) s = s " " $i; print s; exit }'
}

# The normalised value whose displayed number is TARGET, for a parameter that rises with its value.
solve() {
  local plugin=$1 param=$2 target=$3 low=0 high=1 mid shown i
  for ((i = 0; i < 24; i++)); do
    mid=$(awk -v a="$low" -v b="$high" 'BEGIN { printf "%.8f", (a + b) / 2 }')
    shown=$(display "$plugin" "$param" "$mid" | awk '{ print $1 + 0 }')
    if awk -v s="$shown" -v t="$target" 'BEGIN { exit !(s < t) }'; then low=$mid; else high=$mid; fi
  done
  echo "$mid"
}

# The first normalised value (in steps of 1/40) whose display reads TEXT.
choice() {
  local plugin=$1 param=$2 text=$3 i value
  for ((i = 0; i <= 40; i++)); do
    value=$(awk -v i="$i" 'BEGIN { printf "%.4f", i / 40 }')
    if [ "$(display "$plugin" "$param" "$value")" = "$text" ]; then echo "$value"; return; fi
  done
  echo "no value of $param reads '$text'" >&2
  exit 1
}

echo "Finding comparable settings: ceiling ${CEILING_DB} dB, release ${RELEASE_MS} ms," \
  "gain ${GAIN_DB} dB (demo) and ${DENSE_GAIN_DB} dB (dense)" >&2
ours_common=(--set "Output=$(solve "$OURS" Output "$CEILING_DB")" --set "Release=$(solve "$OURS" Release "$RELEASE_MS")"
             --set "Leveller=1" --set "AutoOut=0")
ours_plain=(--set "Quantize=0" --set "MeterOvs=0")
ours_modes=(
  "${ours_plain[*]@Q} --set Oversample=$(choice "$OURS" Oversample off)"
  "${ours_plain[*]@Q} --set Oversample=$(choice "$OURS" Oversample on)"
  "--set Oversample=$(choice "$OURS" Oversample on) --set MeterOvs=$(choice "$OURS" MeterOvs on)
   --set Quantize=$(choice "$OURS" Quantize on) --set Bits=$(choice "$OURS" Bits 16)
   --set NoiseShape=$(choice "$OURS" NoiseShape 'type C')")
lsp_common=(--set "th=$(solve "$LSP" th "$CEILING_DB")" --set "g_out=$(solve "$LSP" g_out 0)"
            --set "rt=$(solve "$LSP" rt "$RELEASE_MS")" --set "boost=$(choice "$LSP" boost off)"
            --set "alr=$(choice "$LSP" alr off)" --set "dith=$(choice "$LSP" dith None)")
lsp_modes=("--set ovs=$(choice "$LSP" ovs None)" "--set ovs=$(choice "$LSP" ovs 'Half x4')"
           "--set ovs=$(choice "$LSP" ovs 'Full x4')")
ours_gain=("--set Drive=$(solve "$OURS" Drive "$GAIN_DB")" "--set Drive=$(solve "$OURS" Drive "$DENSE_GAIN_DB")")
lsp_gain=("--set g_in=$(solve "$LSP" g_in "$GAIN_DB")" "--set g_in=$(solve "$LSP" g_in "$DENSE_GAIN_DB")")
inputs=("$demo" "$dense")

# One render; its report is kept as NAME-RUN.json.
render() {
  local name=$1 run=$2 plugin=$3 input=$4
  shift 4
  "$RENDER" --plugin "$plugin" "$@" --quiet --json "$work/$name-$run.json" "$input" "$work/$name.wav"
}

echo "Orv Morix:          ${ours_common[*]}" >&2
echo "LSP Limiter Stereo: ${lsp_common[*]}" >&2
echo "Rendering the demo and the dense mix in 3 modes, $RUNS runs each, the two plug-ins in turn" \
  "(so a machine that slows down slows both); latency as each plug-in reports it, compensated" >&2
for signal in 0 1; do
  for mode in 0 1 2; do
    eval "ours_mode=(${ours_modes[$mode]})"
    eval "lsp_mode=(${lsp_modes[$mode]})"
    eval "ours_drive=(${ours_gain[$signal]})"
    eval "lsp_drive=(${lsp_gain[$signal]})"
    for ((run = 0; run < RUNS; run++)); do
      render "ours-$signal-$mode" "$run" "$OURS" "${inputs[$signal]}" "${ours_common[@]}" "${ours_drive[@]}" \
        "${ours_mode[@]}"
      render "lsp-$signal-$mode" "$run" "$LSP" "${inputs[$signal]}" "${lsp_common[@]}" "${lsp_drive[@]}" "${lsp_mode[@]}"
    done
  done
done

/usr/bin/python3 - "$work" "$RUNS" <<'PY'
import json, statistics, sys
work, runs = sys.argv[1], int(sys.argv[2])

def load(name):
    reports = [json.load(open(f"{work}/{name}-{i}.json")) for i in range(runs)]
    last = reports[-1]
    return {
        "speeds": [r["realtime_factor"] for r in reports],
        "speed": statistics.median(r["realtime_factor"] for r in reports),
        "tp": last["output"]["true_peak_dbtp"],
        "lufs": last["output"]["integrated_lufs"],
        "latency": last["latency_samples"],
        "input": last["input"],
        "duration": last["duration_seconds"],
    }

def level(v):
    return "    -inf" if v is None else f"{v:+8.2f}"

ours_modes = ['"Default"', '"Default", "Oversample" on', '"Oversample", "MeterOvs", 16 bits, type C']
lsp_modes = ["oversampling off", "Half x4", "Full x4"]
signals = ["demo", "dense"]
results = {(who, s, m): load(f"{who}-{s}-{m}") for who in ("ours", "lsp") for s in (0, 1) for m in (0, 1, 2)}

for s, signal in enumerate(signals):
    first = results[("ours", s, 0)]
    print(f"{signal}: {first['duration']:.2f} s, true peak {level(first['input']['true_peak_dbtp'])} dBTP, "
          f"loudness {level(first['input']['integrated_lufs'])} LUFS")
    print(f"  {'plug-in':20} {'mode':44} {'realtime':>10} {'latency':>8} {'true peak':>14} {'loudness':>14}")
    for who, name, modes in (("ours", "Orv Morix", ours_modes), ("lsp", "LSP Limiter Stereo", lsp_modes)):
        for m, mode in enumerate(modes):
            r = results[(who, s, m)]
            print(f"  {name:20} {mode:44} {r['speed']:9.1f}x {r['latency']:8d} {level(r['tp'])} dBTP "
                  f"{level(r['lufs'])} LUFS")
print()
print("| Orv Morix | LSP Limiter | demo: us / LSP (ratio) | dense: us / LSP (ratio) |")
print("|---|---|---|---|")
for m in range(3):
    cells = []
    for s in (0, 1):
        ours, lsp = results[("ours", s, m)], results[("lsp", s, m)]
        # The ratio is the median of each run's pair, rendered one after the other.
        ratio = statistics.median(a / b for a, b in zip(ours["speeds"], lsp["speeds"]))
        cells.append(f"{ours['speed']:.0f} × / {lsp['speed']:.0f} × ({ratio:.2f})")
    print(f"| {ours_modes[m]} | {lsp_modes[m]} | {cells[0]} | {cells[1]} |")
PY
