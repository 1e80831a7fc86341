#!/usr/bin/env bash
# The seven presets do what their names promise in the window as it opens: a 640x341 view
# (right wall 637, ceiling 335), ceiling and Auto Reverse on, the cycle starting at 0 and
# the settings of the file. velk-sim runs each preset from its start for 0, 5, 10, ...,
# 1000 steps (each run from the start, since a saved scene does not keep the cycle
# position), awk reads the vertex and link records of every result and checks the promise.
# One line per preset gives the measured figures. The presets beside the binaries must be
# the copies of those in the source tree.
# Usage: bash presets.sh BIN_DIR SRC_DIR
set -u
BIN=$1/velk-sim
PRESETS=$1/presets
SOURCE=$2/presets
STEPS=1000
EVERY=5
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
passed=0
failed=0

# samples NAME: one line per sampled step, "STEP SCENE-TEXT".
samples() {
  local n
  for ((n = 0; n <= STEPS; n += EVERY)); do
    printf '%d ' "$n"
    "$BIN" "$PRESETS/$1.velk" --steps "$n" || return 1
    printf '\n'
  done
}

# The measurements and the promises. Input: the lines of samples(); -v name=PRESET.
# Figures per sample: the mean X of all vertices, their lowest and highest Y, the Y of
# every vertex and the present length of every link. "Displacement" is the largest
# |mean X - mean X at step 0| over the samples, so that a bot that turns back at a wall
# (Auto Reverse) is still measured by how far it went.
read -r -d '' CHECK <<'AWK'
function num(v) {
  # Every number the writer prints looks like this; "nan", "inf" and anything else fail.
  if (v !~ /^-?[0-9]+(\.[0-9]+)?(E[-+][0-9]+)?$/) bad = bad " non-finite value '" v "' at step " step ";"
  return v + 0
}
function dist(a, b) { return sqrt((X[a] - X[b]) ^ 2 + (Y[a] - Y[b]) ^ 2) }
function fail(msg) { problems = problems " " msg ";" }
{
  step = $1 + 0
  nrec = split($2, rec, ";")
  nv = 0; nl = 0; sx = 0; lo = 1e9; hi = -1e9; wheels = 0
  for (r = 1; r <= nrec; r++) {
    k = substr(rec[r], 1, 1)
    if (k == "G") gravity = num(substr(rec[r], 2))
    if (k == "M") mode = substr(rec[r], 2)
    if (k != "V" && k != "L") continue
    nf = split(substr(rec[r], 2), f, "|")
    delete F
    for (i = 1; i <= nf; i++) if (f[i] != "") F[substr(f[i], 1, 1)] = substr(f[i], 2)
    if (k == "V") {
      d = F["D"] + 0; nv++; id[nv] = d
      X[d] = num(F["X"]); Y[d] = num(F["Y"]); num(F["H"]); num(F["U"]); num(F["C"])
      if (F["R"] + 0 > 0) wheels++
      sx += X[d]; if (Y[d] < lo) lo = Y[d]; if (Y[d] > hi) hi = Y[d]
    } else {
      nl++; la[nl] = F["A"] + 0; lb[nl] = F["B"] + 0; rest[nl] = num(F["L"])
      stren[nl] = num(F["N"])
    }
  }
  mx = sx / nv
  # Size of the body: the root mean square distance of the vertices from their mean.
  my = 0
  for (i = 1; i <= nv; i++) my += Y[id[i]]
  my /= nv
  rg = 0
  for (i = 1; i <= nv; i++) rg += (X[id[i]] - mx) ^ 2 + (Y[id[i]] - my) ^ 2
  rg = sqrt(rg / nv)
  if (NR == 1) {
    # The file opens in Construct mode with every vertex inside the default view.
    if (mode != "0") fail("saved in mode " mode ", not Construct mode")
    for (i = 1; i <= nv; i++)
      if (X[id[i]] < 3 || X[id[i]] > 637 || Y[id[i]] < 0 || Y[id[i]] > 335)
        fail("vertex " id[i] " starts outside the view at " X[id[i]] "," Y[id[i]])
    x0 = mx; h0 = hi - lo; rg0 = rg; rgmin = 1e9; rgmax = 0; hmin = 1e9
    for (i = 1; i <= nv; i++) { foot[id[i]] = (Y[id[i]] < 0.5); Y0[id[i]] = Y[id[i]] }
    air = 0; flights = 0; touched = -1; maxd = 0
    for (j = 1; j <= nl; j++) { lmin[j] = 1e9; lmax[j] = 0 }
    minwmove = 1e9; highlow = -1e9
    lowbody = 1e9; lowtop = 1e9; maxdrift = 0; ceilhits = 0
  }
  d = mx - x0; if (d < 0) d = -d
  if (d > maxd) maxd = d
  if (hi > 335 - 0.5) ceilhits++
  if (hi < lowtop) lowtop = hi
  if (rg / rg0 < rgmin) rgmin = rg / rg0
  if (rg / rg0 > rgmax) rgmax = rg / rg0
  if ((hi - lo) / h0 < hmin) hmin = (hi - lo) / h0

  # Body height above the floor: mean Y of the vertices that did not start on the floor.
  sb = 0; cb = 0
  for (i = 1; i <= nv; i++) if (!foot[id[i]]) { sb += Y[id[i]]; cb++ }
  if (cb > 0 && sb / cb < lowbody) lowbody = sb / cb

  # Each link's range of lengths (the pulses of the muscles).
  for (j = 1; j <= nl; j++) {
    len = dist(la[j], lb[j])
    if (len < lmin[j]) lmin[j] = len
    if (len > lmax[j]) lmax[j] = len
  }

  # Flights: a sample with every vertex above 5 after one with a vertex at 5 or below.
  if (lo > 5) { if (!air) flights++; air = 1 } else air = 0

  # Ceiling: the first sample in which a vertex is within 5 of it; displacement after that.
  if (touched < 0 && hi >= 335 - 5) { touched = step; xt = mx; maxdt = 0; lowceil = 1e9 }
  if (touched >= 0) {
    d = mx - xt; if (d < 0) d = -d
    if (d > maxdt) maxdt = d
    if (my < lowceil) lowceil = my
  }

  # Motion in every window of 50 steps: the largest move of any vertex away from where it
  # was at the window's first sample, the window's last sample included.
  if (NR == 1) {
    wstart = step; wmove = 0
    for (i = 1; i <= nv; i++) { WX[id[i]] = X[id[i]]; WY[id[i]] = Y[id[i]] }
  } else {
    for (i = 1; i <= nv; i++) {
      m = sqrt((X[id[i]] - WX[id[i]]) ^ 2 + (Y[id[i]] - WY[id[i]]) ^ 2)
      if (m > wmove) wmove = m
    }
    if (step - wstart >= 50) {
      if (wmove < minwmove) minwmove = wmove
      wstart = step; wmove = 0
      for (i = 1; i <= nv; i++) { WX[id[i]] = X[id[i]]; WY[id[i]] = Y[id[i]] }
    }
  }
  if (lo > highlow) highlow = lo
  last = step
}
END {
  if (NR == 0) { print name ": no samples"; exit 1 }
  if (bad != "") fail(bad)
  if (last != steps) fail("samples end at step " last)
  if (nv > 40) fail(nv " vertices, more than 40")
  if (gravity > 0 && ceilhits > 0) fail("a vertex at the ceiling in " ceilhits " samples")
  if (name == "MuscleDemo") {
    # Every muscle visibly changes its length (by a tenth of its rest length or more), while
    # the body stays where it is and keeps its shape.
    weakest = 1e9; muscles = 0
    for (j = 1; j <= nl; j++) if (stren[j] != 0) {
      muscles++; pulse = (lmax[j] - lmin[j]) / rest[j]
      if (pulse < weakest) weakest = pulse
    }
    printf "%s: %d muscles, weakest pulse %.0f%% of its rest length, drift %.1f px, size %.2f..%.2f of the start\n", \
      name, muscles, 100 * weakest, maxd, rgmin, rgmax
    if (muscles < 3) fail("fewer than 3 muscles")
    if (weakest < 0.10) fail("a muscle pulses by less than 10%")
    if (maxd > 30) fail("drifts more than 30 px")
    if (rgmin < 0.8) fail("shape lost")
  } else if (name == "Walker") {
    printf "%s: moved %.1f px in %d steps, lowest body height %.1f\n", name, maxd, steps, lowbody
    if (maxd < 150) fail("moved less than 150 px")
    if (lowbody < 20) fail("body came down below 20 px")
  } else if (name == "AntiGrav") {
    if (touched < 0) {
      printf "%s: never reached the ceiling\n", name; fail("no ceiling")
    } else {
      printf "%s: gravity %g, at the ceiling after %d steps, then moved %.1f px along it, mean height never below %.1f\n", \
        name, gravity, touched, maxdt, lowceil
      if (maxdt < 100) fail("moved less than 100 px along the ceiling")
      if (lowceil < 250) fail("fell away from the ceiling")
    }
    if (gravity >= 0) fail("gravity not negative")
  } else if (name == "Unicycle") {
    printf "%s: wheels %d, moved %.1f px in %d steps, rider's top never below %.1f\n", \
      name, wheels, maxd, steps, lowtop
    if (wheels != 1) fail(wheels " wheels")
    if (maxd < 100) fail("moved less than 100 px")
    if (lowtop < 90) fail("rider fell over")
  } else if (name == "Dancer") {
    printf "%s: drift %.1f px, least motion in a 50-step window %.1f px, top never below %.1f\n", \
      name, maxd, minwmove, lowtop
    if (maxd > 60) fail("drifted more than 60 px")
    if (minwmove < 5) fail("stood still for 50 steps")
    if (lowtop < 70) fail("fell over")
  } else if (name == "Spike-ball") {
    # Round and whole: its size and its height stay close to those at the start (a
    # collapsed ball lies flat: about a third of its size, a seventh of its height).
    printf "%s: moved %.1f px in %d steps, size %.2f..%.2f and height at least %.2f of the start\n", \
      name, maxd, steps, rgmin, rgmax, hmin
    if (maxd < 150) fail("moved less than 150 px")
    if (rgmin < 0.8 || hmin < 0.7) fail("shape lost")
  } else if (name == "Jumper") {
    printf "%s: %d flights with every vertex above 5 px in %d steps, highest lift %.1f px\n", \
      name, flights, steps, highlow
    if (flights < 3) fail("fewer than 3 flights")
    if (highlow < 20) fail("no flight higher than 20 px")
  } else fail("unknown preset")
  if (problems != "") { print name " FAILED:" problems; exit 1 }
}
AWK

for name in MuscleDemo Walker AntiGrav Unicycle Dancer Spike-ball Jumper; do
  if [ ! -f "$PRESETS/$name.velk" ]; then
    echo "FAIL: $name: no $PRESETS/$name.velk"
    failed=$((failed + 1))
    continue
  fi
  if ! cmp -s "$SOURCE/$name.velk" "$PRESETS/$name.velk"; then
    echo "FAIL: $name: $PRESETS/$name.velk is not a copy of $SOURCE/$name.velk"
    failed=$((failed + 1))
    continue
  fi
  if samples "$name" >"$WORK/$name.samples" &&
    awk -v name="$name" -v steps="$STEPS" "$CHECK" "$WORK/$name.samples"; then
    passed=$((passed + 1))
  else
    echo "FAIL: $name"
    failed=$((failed + 1))
  fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
