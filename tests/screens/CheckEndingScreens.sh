#!/usr/bin/env bash
# Looks at the end of a run as a player sees it, in a real window under a virtual display: the
# bonus tiles' values, the tower climb's running total and money blocks, and the ending screen's
# headline, rows and dimming, and the next button clear of the ad banner. It checks colours in
# a few regions, not a pixel-exact image.
#   CheckEndingScreens.sh GAME_BINARY INPUT_FILE
set -euo pipefail
game=$1
input=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

shot() {  # name frames stage
  SDL_AUDIODRIVER=dummy "$game" --screenshot "$out/$1.png" --frames "$2" --stage "$3" --seed 1 \
    --input "$input" --data-dir "$out/data-$1" >"$out/$1.log" 2>&1 || { cat "$out/$1.log"; exit 1; }
}

# Pixels within 12% of `colour` in the region W x H at X, Y.
count() {  # name colour W H X Y
  convert "$out/$1.png" -crop "$3x$4+$5+$6" +repage -fuzz 12% -fill '#00ff01' -opaque "$2" \
    -fill black +opaque '#00ff01' -fill white -opaque '#00ff01' -format '%[fx:round(mean*w*h)]' info:
}

failed=0
expect() {  # what name colour W H X Y at-least
  local n
  n=$(count "$2" "$3" "$4" "$5" "$6" "$7")
  if [ "$n" -ge "$8" ]; then echo "ok: $1 ($n pixels)"; else echo "FAILED: $1 ($n pixels, expected $8 or more)"; failed=1; fi
}

shot tiles 470 1
shot tower 700 1
shot ending 1400 8

expect "the bonus tiles show their values, outlined" tiles "#1B4D2A" 620 320 50 260 8000
expect "the running total floats under the climbing runner" tower '#FFE14D' 600 260 60 780 3000
expect "the money blocks carry a paper band" tower '#F3E6A8' 300 300 210 900 3000
expect "the ending screen has a headline" ending '#FFE14D' 640 90 40 290 3000
expect "the player's row is in the middle of the list" ending '#FF8A2E' 500 80 110 650 10000
expect "a row stands above the player" ending '#FFFFFF' 400 60 160 520 8000
expect "rows stand below the player" ending '#FFFFFF' 400 200 160 770 15000
expect "the scene behind the cards is dimmed" ending '#0B1026' 60 300 0 660 12000
# The ad banner takes the bottom 110 pixels: the button stands whole above it.
expect "the next button stands clear above the ad banner" ending '#58D26B' 400 50 160 1045 12000
exit $failed
