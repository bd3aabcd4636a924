#!/bin/sh
# Renders every image in assets/images/ with the game's rasteriser (SDL2_image / nanosvg) and lays
# them out on contact sheets for a visual check. Output goes to OUT (default /tmp/teselas-sheet).
# Needs libsdl2-image-dev and ImageMagick (montage).
# Use: tools/contact_sheet.sh [OUT] [SCALE]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-/tmp/teselas-sheet}
SCALE=${2:-1}
mkdir -p "$OUT/png"
cc -O2 -o "$OUT/svg2png" "$ROOT/tools/svg2png.c" $(pkg-config --cflags --libs SDL2_image)
rm -f "$OUT"/png/*.png
cd "$ROOT/assets/images"
for f in *.svg; do echo "$f" "$OUT/png/${f%.svg}.png"; done | xargs "$OUT/svg2png" "$SCALE"
cd "$OUT/png"
sheet() { name=$1; geom=$2; tile=$3; shift 3
  montage -label '%t' "$@" -tile "$tile" -geometry "$geom" -pointsize 12 -background '#6b7b80' "$OUT/$name.png"; }
sheet pictures-1 160x160+3+3 8x $(ls spr_N*_1.png spr_N*.0.png 2>/dev/null | sort -V | head -32)
sheet pictures-2 160x160+3+3 8x $(ls spr_N*_1.png spr_N*.0.png 2>/dev/null | sort -V | tail -n +33)
sheet hints 160x160+3+3 8x $(ls spr_N*_5.png spr_N*.4.png | sort -V)
sheet board 320x320+0+0 1x spr_N47.0.png
composite spr_N47.1.png "$OUT/board.png" "$OUT/board.png"
composite spr_N47.2.png "$OUT/board.png" "$OUT/board.png"
composite spr_N47.3.png "$OUT/board.png" "$OUT/board.png"
sheet tiles 70x70+3+3 10x spr_[A-Z].png spr_N2.png spr_Contenedor.png
sheet screens 240x400+4+4 5x spr_Fondo1.png spr_Fondo2.png spr_Fondo3.png spr_Fondo4.png spr_Mascara.png
sheet widgets +6+6 5x spr_Jugar.png spr_Biblia.png spr_CerrarAyuda.png spr_Nivel.png spr_NivelRoom.png \
  spr_Monedas.png spr_Humo.png spr_Titulo.png spr_Icono.png
ls "$OUT"/*.png
