#!/usr/bin/env bash
# Writes the fuzzer's seed inputs into fuzz/corpus: small hand-made pictures
# with a few keys each, framed as fuzz_input.h describes. Run it again after
# changing a seed here; the fuzzer's own grown corpus lives in the build tree.
set -euo pipefail
out=$(cd "$(dirname "$0")" && pwd)/corpus
rm -rf "$out"
mkdir -p "$out"

# Bytes as octal escapes, so that printf writes them whatever their value.
byte() { printf "\\$(printf '%03o' $(( $1 & 0xFF )))"; }
word() { byte "$1"; byte "$(( $1 >> 8 ))"; }
repeat() { local i; for (( i = 0; i < $2; i++ )); do byte "$1"; done; }

# Key bytes, as the fuzzer's key table numbers them.
up=0 down=1 left=2 right=3 space=4 enter=5 esc=6 letter=7 f1=8 home=9

# The EGA's power-on colours at the levels 00h, 55h, AAh, FFh.
colormap() {
  local c
  for c in 000000 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA \
           555555 5555FF 55FF55 55FFFF FF5555 FF55FF FFFF55 FFFFFF; do
    byte "0x${c:0:2}"; byte "0x${c:2:2}"; byte "0x${c:4:2}"
  done
}

# header Xmin Ymin Xmax Ymax BytesPerLine [BITS PLANES]: a header of 128
# bytes, 16 colours in 4 planes of 1 bit unless told otherwise.
header() {
  byte 0x0A; byte 5; byte 1; byte "${6:-1}"
  word "$1"; word "$2"; word "$3"; word "$4"
  word 75; word 75
  colormap
  byte 0; byte "${7:-4}"; word "$5"; word 1
  repeat 0 58
}

# What another program does to the file, as byte 2 numbers it from bit 2.
truncated=1 header_byte=2 data_byte=3 replaced=4 removed=5 locked_elsewhere=6

# seed NAME CHOICES FILE_LAYER_CHOICES BYTE_2 KEY...: the framing around stdin;
# with a change in BYTE_2, the four bytes of its move (the wait, p low and
# high, x) are taken from $move.
seed() {
  local name=$1 choices=$2 file_layer=$3 kind=$4 key b; shift 4
  { byte "$choices"; byte "$file_layer"; byte "$kind"; for b in ${move:-}; do byte "$b"; done; cat
    for key in "$@"; do byte "$key"; done; } >"$out/$name"
}

# A 16 by 2 picture: two byte columns, runs of one and of several bytes.
tiny_data() { byte 0xC2; byte 0xF0; byte 0x0F; byte 0xAA; byte 0xC4; byte 0x3C; byte 0xC8; byte 0x00; }

{ header 0 0 15 1 2; tiny_data; } | seed tiny_space_enter 2 0 1 "$space" "$enter"
{ header 0 0 15 1 2; tiny_data; } | seed tiny_edit_esc 4 0 0 "$right" "$down" "$space" "$esc"
{ header 0 0 15 1 2; tiny_data; } | seed tiny_keys_run_out 3 0 1 "$letter" "$f1" "$home"
{ header 0 0 15 1 2; tiny_data; } | seed tiny_found_with_pcx $(( 0x80 | 1 )) 0 0 "$enter"
{ header 0 0 15 1 2; tiny_data; } | seed tiny_write_fails 2 5 1 "$space" "$enter"
{ header 0 0 15 1 2; tiny_data; } | seed tiny_not_there $(( 0x40 | 1 )) 0 0 "$enter"
# Xmin 3, Xmax 642 and an odd BytesPerLine: edge masks and a dropped byte.
{ header 3 0 642 3 81; byte 0xFF; byte 0x55; byte 0xFF; byte 0xAA; byte 0xC7; byte 0x81; } |
  seed odd_xmin_and_line 3 0 1 "$left" "$space" "$enter"
# Rows above the screen are decoded and dropped.
{ header 0 -5 31 4 4; byte 0xFF; byte 0x11; byte 0xC9; byte 0x22; byte 0x7E; } | seed negative_ymin 1 0 0 "$enter"
# A full screen of stripes, stretched to two refills of the data window.
{ header 0 0 639 349 80; for i in $(seq 1 40); do byte 0xFF; byte $(( i * 37 )); done; } |
  seed full_screen_stretched 2 0xF0 1 "$up" "$space"
# A run of count 0, a header shorter than 128 bytes, and nothing at all.
{ header -8 0 639 9 81; byte 0xC0; byte 0x44; byte 0xC3; byte 0x99; } | seed empty_run 1 0 0 "$enter"
{ header 0 0 15 1 2 | head -c 40 || true; } | seed short_header 1 0 0 "$enter"
: >"$out/empty"

# Packed pictures, two pixels a byte: a 15 by 3 icon with an odd
# BytesPerLine, one at Xmin 5 off the screen's right edge, and a full screen
# stretched over refills.
{ header 0 0 14 2 9 4 1; byte 0xC9; byte 0x12; byte 0x34; byte 0xC5; byte 0xF0; byte 0x0F; byte 0xC8; byte 0x77; } |
  seed packed_icon 3 0 2 "$right" "$space" "$enter"
{ header 5 0 700 3 348 4 1; for i in $(seq 1 30); do byte 0xFA; byte $(( i * 53 )); done; } |
  seed packed_wide 2 0 0 "$space" "$enter"
{ header 0 0 639 349 320 4 1; for i in $(seq 1 40); do byte 0xFF; byte $(( i * 29 )); done; } |
  seed packed_full_screen_stretched 2 0xF0 2 "$down" "$space"
# Refused kinds, saved at once: a 256-colour picture and a file that is no PCX.
{ header 0 0 15 1 16 8 1; repeat 0x11 40; } | seed refused_256_colours 1 0 0 "$enter"
{ printf 'Notes on the title picture, not the picture itself.\n'; repeat 0x20 120; } |
  seed refused_text 1 0 0 "$enter"

# Another program at work before the Enter that saves: the picture cut to 40
# bytes, its colour map's byte 20 or its first data byte changed, the same
# bytes put in its name by a rename, the file removed; and a second editor
# that held the file's lock from the start.
changed() { echo $(( 1 | $1 << 2 )); }
tiny() { header 0 0 15 1 2; tiny_data; }
tiny | move="1 40 0 0" seed world_truncated 2 0 "$(changed "$truncated")" "$space" "$enter"
tiny | move="1 20 0 0x12" seed world_header_byte 2 0 "$(changed "$header_byte")" "$space" "$enter"
tiny | move="1 0 0 0xFF" seed world_data_byte 2 0 "$(changed "$data_byte")" "$space" "$enter"
tiny | move="1 0 0 0" seed world_replaced_same_bytes 2 0 "$(changed "$replaced")" "$space" "$enter"
tiny | move="0 0 0 0" seed world_removed 2 0 "$(changed "$removed")" "$space" "$enter"
tiny | move="0 0 0 0" seed world_locked 2 0 "$(changed "$locked_elsewhere")" "$space" "$enter"
