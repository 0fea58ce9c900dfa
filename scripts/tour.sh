#!/bin/sh
# Plays every tour of tours/ through the built program, headless, against its in-process demo
# service, with the network pinned to Wi-Fi and no sound. The main road plays twice on one fresh
# data folder: first on an empty cache, then on the cache the first pass left. Every other tour
# plays once on a fresh folder of its own. Shots go to <build>/tours/<tour>/.
# usage: scripts/tour.sh BUILD_DIR [OUT_DIR]
set -eu
build=${1:?usage: scripts/tour.sh BUILD_DIR [OUT_DIR]}
out=${2:-$build/tours}
program=$build/src/orvaline
here=$(cd "$(dirname "$0")/.." && pwd)
play() {   # tour data-folder shots-folder
    echo "tour: $1 -> $3"
    "$program" --headless --network wifi --audio none --data-dir "$2" --tour "$1" --out "$3"
}
for tour in "$here"/tours/*.tour; do
    name=$(basename "$tour" .tour)
    rm -rf "$out/$name"
    mkdir -p "$out/$name"
    if [ "$name" = main-road ]; then
        play "$tour" "$out/$name/data" "$out/$name/empty-cache"
        play "$tour" "$out/$name/data" "$out/$name/warm-cache"
    else
        play "$tour" "$out/$name/data" "$out/$name"
    fi
done
