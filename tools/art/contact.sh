#!/bin/bash
# Contact sheets of the story and the first-impression screens, from the real game (headless):
#   tools/art/contact.sh OUT_DIR [GAME]
# story.png (every scene, a frame every 2 s of each 8 s shot), loading.png (three shapes),
# menus.png (main menu, world and level selection), panels.png (level-complete window and
# pause menu) and grounds.png (every creature on each chapter's ground). Needs ImageMagick.
set -e
out=${1:?output folder}
game=${2:-build/release/wickfen}
# GL draws the credits; the software renderer of SDL 2.26 crashes on its tall text picture.
export WICKFEN_HEADLESS_RENDERER=${WICKFEN_HEADLESS_RENDERER:-gl}
mkdir -p "$out/frames"
shot() {  # shot NAME SIZE ARGS... : one headless picture
  local name=$1 size=$2
  shift 2
  "$game" --headless --size "$size" "$@" --screenshot "$out/frames/$name.png" >/dev/null
}
label() { convert "$1" -resize 480x -background '#111' -fill '#ddd' -pointsize 16 label:"$2" -gravity center -append "$1"; }

# The story: every scene's shots at 2, 4 and 6 s (the cuts between shots are black).
rows=()
for scene in 1 2 3 4 5 6 7; do
  case $scene in 1|4) shots=3 ;; 7) shots=5 ;; *) shots=2 ;; esac
  files=()
  for ((k = 0; k < shots; k++)); do
    for t in 2 4 6; do
      s=$((k * 8 + t))
      [ "$scene" = 7 ] && s=$((k * 6 + t))
      shot "s${scene}_$s" 1280x768 --scene "$scene" --frames $((s * 60))
      label "$out/frames/s${scene}_$s.png" "scene $scene  ${s} s"
      files+=("$out/frames/s${scene}_$s.png")
    done
  done
  convert "${files[@]}" +append "$out/frames/row$scene.png"
  rows+=("$out/frames/row$scene.png")
done
convert "${rows[@]}" -background '#111' -gravity west -append "$out/story.png"

# The loading screen at 4:3, 16:9 and 21:9 (its first frames, the bar part way).
for size in 1024x768 1280x720 2520x1080; do
  shot "load_$size" "$size" --frames 20
  label "$out/frames/load_$size.png" "loading $size"
done
convert "$out"/frames/load_1024x768.png "$out"/frames/load_1280x720.png "$out"/frames/load_2520x1080.png +append "$out/loading.png"

# World and level selection (from the main menu: Play, then the first planet), the
# level-complete window (a recorded win) and the bestiary on each chapter's ground.
shot menu 1280x768 --frames 480
# The creatures' line-up (data/levels/dev/lineup.json: every creature on one screen) on each
# chapter's ground: grounds.png at full size, one chapter a row.
for w in 1 2 3 4 5; do
  level=$(( (w - 1) * 12 + 1 ))
  shot "ground$w" 1280x768 --level-file data/levels/dev/lineup.json --level "$level" --frames 200
done
convert "$out"/frames/ground[1-5].png -append "$out/grounds.png"
"$game" --replay data/replays/world5level1.win.log --headless --frames 100000 --save-dir "$out/save" \
  --screenshot "$out/frames/complete.png" >/dev/null
label "$out/frames/complete.png" "level complete"
cp "$out/frames/complete.png" "$out/panels.png"
