#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while on its corpus: the seeds (the game's own
# files from data/, and fuzz/seeds/) copied into build/.../corpus/<target>, where the fuzzer
# also keeps what it finds. Fails at the first target that finds a fault; its input is left
# in build/.../crashes/.
#   fuzz/run.sh BUILD_DIR SECONDS_EACH
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/fuzz}
seconds=${2:-20}

seeds() {
  case "$1" in
    level_parser) echo data/levels/*.json ;;
    save_loader) echo fuzz/seeds/save.json ;;
    session_log) echo data/replays/*.log ;;
    figure_reader) echo data/figures/*/skeleton.json ;;
    atlas_reader) echo data/figures/*/atlas.json ;;
    score_reader) echo data/audio/*.json ;;
    settings_reader) echo fuzz/seeds/settings.json ;;
    svg_size) echo data/art/*.svg data/figures/*/sheet.svg ;;
    cache_entry) echo fuzz/seeds/cache_entry/*.px ;;
    *) echo "fuzz/run.sh: no seeds for $1" >&2; return 1 ;;
  esac
}

mkdir -p "$build/crashes"
for bin in "$build"/fuzz_*; do
  name=$(basename "$bin"); name=${name#fuzz_}
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  # The seeds under names of their own: the fuzzer names what it adds by content hash.
  for s in $(seeds "$name"); do cp "$s" "$corpus/seed-$(echo "$s" | tr / _)"; done
  echo "fuzz: $name for ${seconds}s on $(ls "$corpus" | wc -l) inputs"
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$build/crashes/$name-" -print_final_stats=1 "$corpus" >"$build/$name.log" 2>&1; then
    tail -40 "$build/$name.log"
    echo "fuzz: $name found a fault; its input is in $build/crashes/" >&2
    exit 1
  fi
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)" "$build/$name.log" | tr '\n' ' '
  echo
done
