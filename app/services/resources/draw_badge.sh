#!/usr/bin/env bash
# Draws the program's badge, vornhall_badge.png (332 x 332, 8-bit RGBA), with ImageMagick: a
# rounded square in the page's indigo-to-cyan gradient with a dark rim, a light sheen, and a "V"
# mark with a dot above its apex. The PNG is committed; run this only to change the badge.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

size=332
convert -size ${size}x${size} xc:none -fill '#0b0f19' \
  -draw 'roundrectangle 10,10 321,321 72,72' "$work/rim.png"
convert -size 296x296 -define gradient:direction=SouthEast 'gradient:#6366f1-#06b6d4' \
  "$work/face.png"
convert -size 296x296 xc:black -fill white -draw 'roundrectangle 0,0 295,295 64,64' \
  "$work/face-mask.png"
convert "$work/face.png" "$work/face-mask.png" -alpha off -compose CopyOpacity -composite \
  "$work/face-rounded.png"
# The sheen: white whose opacity fades from 30 % at the top to nothing at two thirds down.
convert -size 296x200 'gradient:gray(30%)-black' -background black -extent 296x296 \
  "$work/face-mask.png" -compose Multiply -composite "$work/sheen-alpha.png"
convert -size 296x296 xc:white "$work/sheen-alpha.png" -alpha off -compose CopyOpacity \
  -composite "$work/sheen.png"

mark='stroke-linecap round stroke-linejoin round polyline 92,104 166,240 240,104'
convert "$work/rim.png" \
  "$work/face-rounded.png" -geometry +18+18 -compose Over -composite \
  "$work/sheen.png" -geometry +18+18 -compose Over -composite \
  -fill none -stroke 'rgba(11,15,25,0.35)' -strokewidth 42 -draw "translate 0,8 $mark" \
  -stroke '#f3f4f6' -strokewidth 42 -draw "$mark" \
  -stroke none -fill '#f3f4f6' -draw 'circle 166,96 166,81' \
  -define png:color-type=6 -depth 8 vornhall_badge.png
