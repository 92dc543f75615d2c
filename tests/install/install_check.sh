#!/usr/bin/env bash
# Installs the build into a temporary prefix, copies the prefix elsewhere and plays a seeded robot game with the
# copy from an unrelated working directory: the transcript must equal the build's own program's. The copy
# without its share/spades must then refuse to start, which shows it never falls back to the source tree.
# Usage: install_check.sh BUILD_DIR BUILD_PROGRAM SEED
set -euo pipefail
build=$1
program=$2
seed=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "install_check: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || fail "cmake --install failed: $(cat "$work/install.log")"
for file in bin/spades share/spades/strings_en.plist share/spades/fonts/Anton-Regular.ttf \
  share/applications/spades.desktop share/metainfo/org.example.Spades.metainfo.xml \
  share/doc/spades/copyright share/doc/spades/changelog.gz; do
  [ -f "$work/prefix/$file" ] || fail "the install holds no $file"
done
for size in 48 64 128 256 512; do
  icon="$work/prefix/share/icons/hicolor/${size}x${size}/apps/spades.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # The PNG header's width and height, big-endian at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "the ${size}x${size} icon is ${width}x${height}"
done

# Copied elsewhere: nothing of the install path or the build tree is known to the copy.
mv "$work/prefix" "$work/moved"
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && "$work/moved/bin/spades" --headless --self-play --seed "$seed" --data-dir "$work/data-installed" \
  >"$work/installed.txt") || fail "the installed program failed"
"$program" --headless --self-play --seed "$seed" --data-dir "$work/data-build" >"$work/build.txt" || fail "the build's program failed"
grep -q '^end ' "$work/build.txt" || fail "the build's game did not end"
cmp -s "$work/installed.txt" "$work/build.txt" || {
  diff "$work/build.txt" "$work/installed.txt" | head -5 >&2
  fail "the installed program's transcript differs from the build's"
}

rm -rf "$work/moved/share/spades"
if (cd "$work/elsewhere" && "$work/moved/bin/spades" --headless --self-play --seed "$seed" --data-dir "$work/data-gone" \
  >/dev/null 2>"$work/gone.err"); then
  fail "without its share/spades the installed program still started: it found assets elsewhere"
fi
grep -q "no assets folder found" "$work/gone.err" || fail "unexpected refusal: $(cat "$work/gone.err")"
echo "install_check: seed $seed, $(wc -l <"$work/build.txt") transcript lines equal; 1 passed, 0 failed"
