#!/usr/bin/env bash
# Makes the demo service's streams and posters from recipe.tsv with the ffmpeg command line:
#   make-media.sh OUT_DIR RECIPE FONT_FILE
# OUT_DIR is named after a hash of this script and the recipe, so a finished folder is never
# rebuilt; several build folders may run this at once, and the first to finish wins the rename.
set -euo pipefail

out=$1
recipe=$2
font=${3:-}

if [ -f "$out/ready" ]; then
  touch "$out/ready"
  exit 0
fi

work=$(mktemp -d "$out.part.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Text is drawn only when this ffmpeg has drawtext and the CJK font is there; otherwise each item
# still differs by its pattern or colour.
text_ok=0
filters=$(ffmpeg -hide_banner -filters 2>/dev/null || true)
if [ -n "$font" ] && [ -f "$font" ] && grep -qw drawtext <<< "$filters"; then
  text_ok=1
fi

ff=(ffmpeg -hide_banner -loglevel error -nostdin -y)
seg=2        # seconds per segment
live_len=8   # a live loop: four segments
vod_len=10   # an on-demand video: five segments

# drawtext filter for the text in file $1 (a file, so no text needs escaping), or nothing.
label() {
  local file=$1 size=$2 y=$3
  if [ "$text_ok" = 1 ]; then
    printf ",drawtext=fontfile=%s:textfile=%s:fontsize=%s:fontcolor=white:box=1:boxcolor=black@0.5:x=(w-text_w)/2:y=%s" \
      "$font" "$file" "$size" "$y"
  fi
}

video_hls() {  # name pattern text seconds folder
  local name=$1 pattern=$2 text=$3 len=$4 dir=$5
  mkdir -p "$dir"
  printf '%s' "$text" > "$dir/label.txt"
  local clock=""
  if [ "$text_ok" = 1 ]; then
    clock=",drawtext=fontfile=$font:text='%{pts\\:hms}':fontsize=14:fontcolor=yellow:x=8:y=h-24"
  fi
  "${ff[@]}" -f lavfi -i "$pattern=size=320x180:rate=25" -f lavfi -i "sine=frequency=660:sample_rate=44100" \
    -t "$len" -vf "format=yuv420p$(label "$dir/label.txt" 22 16)$clock" \
    -c:v libx264 -preset ultrafast -tune zerolatency -crf 32 -g 50 -keyint_min 50 -sc_threshold 0 \
    -c:a aac -b:a 32k -ac 1 \
    -f hls -hls_time "$seg" -hls_list_size 0 -hls_playlist_type vod \
    -hls_segment_filename "$dir/%d.ts" "$dir/index.m3u8"
  rm -f "$dir/label.txt"
}

audio_hls() {  # name frequency folder
  local frequency=$2 dir=$3
  mkdir -p "$dir"
  "${ff[@]}" -f lavfi -i "sine=frequency=$frequency:sample_rate=44100" -t "$live_len" \
    -c:a aac -b:a 32k -ac 1 \
    -f hls -hls_time "$seg" -hls_list_size 0 -hls_playlist_type vod \
    -hls_segment_filename "$dir/%d.ts" "$dir/index.m3u8"
}

poster() {  # file colour text
  local file=$1 colour=$2 text=$3
  local target="$work/poster/$file"
  mkdir -p "$(dirname "$target")"
  printf '%s' "$text" > "$target.txt"
  "${ff[@]}" -f lavfi -i "color=c=$colour:size=200x150" \
    -vf "format=yuv420p$(label "$target.txt" 26 '(h-text_h)/2')" -frames:v 1 -q:v 5 "$target"
  rm -f "$target.txt"
}

jobs_max=$(nproc 2>/dev/null || echo 4)
run() {
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n; done
  "$@" &
}

while IFS=$'\t' read -r kind name param text; do
  case "$kind" in
    ''|'#'*) continue ;;
    live) run video_hls "$name" "$param" "$text" "$live_len" "$work/live/$name" ;;
    radio) run audio_hls "$name" "$param" "$work/live/$name" ;;
    vod) run video_hls "$name" "$param" "$text" "$vod_len" "$work/vod/$name" ;;
    poster) run poster "$name" "$param" "$text" ;;
    *) echo "make-media: unknown kind $kind" >&2; exit 1 ;;
  esac
done < "$recipe"

failed=0
for job in $(jobs -rp); do wait "$job" || failed=1; done
wait || failed=1
[ "$failed" = 0 ] || { echo "make-media: ffmpeg failed" >&2; exit 1; }

echo "$text_ok" > "$work/ready"
mkdir -p "$(dirname "$out")"
if mv -T "$work" "$out" 2>/dev/null; then
  trap - EXIT
elif [ -f "$out/ready" ]; then
  :   # another build made the same media first
else
  echo "make-media: cannot create $out" >&2
  exit 1
fi
