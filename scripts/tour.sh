#!/bin/sh
# Plays every tour of tours/ through the built program, headless, against its in-process demo
# service, with the network pinned to Wi-Fi and no sound. The main road plays twice on one fresh
# data folder: first on an empty cache, then on the cache the first pass left. Every other tour
# plays once on a fresh folder of its own; settings-small plays on the small screen (320 x 480).
# Shots go to <build>/tours/<tour>/.
# usage: scripts/tour.sh BUILD_DIR [OUT_DIR]
set -eu
build=${1:?usage: scripts/tour.sh BUILD_DIR [OUT_DIR]}
out=${2:-$build/tours}
program=$build/src/orvaline
here=$(cd "$(dirname "$0")/.." && pwd)
play() {   # tour data-folder shots-folder [options]
    echo "tour: $1 -> $3"
    file=$1 data=$2 shots=$3
    shift 3
    "$program" --headless --network wifi --audio none --data-dir "$data" --tour "$file" --out "$shots" "$@"
}
for tour in "$here"/tours/*.tour; do
    name=$(basename "$tour" .tour)
    rm -rf "$out/$name"
    mkdir -p "$out/$name"
    if [ "$name" = main-road ]; then
        play "$tour" "$out/$name/data" "$out/$name/empty-cache"
        play "$tour" "$out/$name/data" "$out/$name/warm-cache"
    elif [ "$name" = settings-small ]; then
        play "$tour" "$out/$name/data" "$out/$name" --screen 3.5
    else
        play "$tour" "$out/$name/data" "$out/$name"
    fi
done
