#!/usr/bin/env bash
# Renders the application icon's PNG sizes from its SVG into the hicolor tree
# under data/icons. The PNGs are committed, so a build never needs this; run it
# after changing the SVG (needs rsvg-convert: apt-get install librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons/hicolor"
id=example.tolvar.TolvarSplit
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "scalable/apps/$id.svg" -o "${size}x${size}/apps/$id.png"
done
