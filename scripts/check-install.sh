#!/usr/bin/env bash
# Checks what a built tree installs, as a user's system would get it:
#   1. `cmake --install` into a staging folder (DESTDIR) holds these files and no others;
#   2. the desktop entry and the AppStream metadata pass their validators;
#   3. both man pages render without a warning;
#   4. each shell loads its completion (zsh and fish only where installed);
#   5. `cpack -G DEB` makes two .deb that hold the same files between them: tolvar-split, the
#      command line, which depends on no Qt library; and tolvar-split-gui, the window, which
#      depends on tolvar-split of the same version and on Qt.
# Usage: scripts/check-install.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build}")"
id=example.tolvar.TolvarSplit
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

fail() {
  echo "check-install: $*" >&2
  exit 1
}

cli_files=(
  usr/bin/tolvar-split
  usr/share/man/man1/tolvar-split.1
  usr/share/bash-completion/completions/tolvar-split
  usr/share/zsh/vendor-completions/_tolvar-split
  usr/share/fish/vendor_completions.d/tolvar-split.fish
)
gui_files=(
  usr/bin/TolvarSplit
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/man/man1/TolvarSplit.1
)
for size in 16 22 24 32 48 64 128 256; do
  gui_files+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
files=("${cli_files[@]}" "${gui_files[@]}")

echo "-- install into a staging folder"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
installed="$(cd "$stage" && find . -type f -printf '%P\n' | sort)"
[ "$installed" = "$(printf '%s\n' "${files[@]}" | sort)" ] ||
  fail "the install holds other files than expected:$(diff <(printf '%s\n' "${files[@]}" | sort) - <<<"$installed")"
root="$stage/usr"

echo "-- desktop-file-validate"
desktop-file-validate "$root/share/applications/$id.desktop"

echo "-- appstreamcli validate --no-net"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml"
version="$("$root/bin/tolvar-split" --version | cut -d' ' -f2)"
grep -q "<release version=\"$version\"" "$root/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no release entry for version $version"

echo "-- man pages"
for page in tolvar-split TolvarSplit; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l --warnings=w "$root/share/man/man1/$page.1" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man $page: $warnings"
  grep -q "Tolvar Split $version" "$root/share/man/man1/$page.1" || fail "man $page does not carry version $version"
done

echo "-- completions"
bash --norc -c 'source "$1" && complete -p tolvar-split' bash "$root/share/bash-completion/completions/tolvar-split"
if command -v zsh >/dev/null; then
  zsh -fc 'fpath=("$1" $fpath); autoload -Uz compinit; compinit -u -d "$2"
           [[ $_comps[tolvar-split] == _tolvar-split ]] && autoload -Uz +X _tolvar-split && echo "zsh: _tolvar-split"' \
    zsh "$root/share/zsh/vendor-completions" "$stage/zcompdump"
else
  echo "zsh is not installed: skipped"
fi
if command -v fish >/dev/null; then
  fish --no-config -c 'source $argv[1]; and complete -C "tolvar-split " | string match -q "split*"; and echo "fish: tolvar-split"' \
    "$root/share/fish/vendor_completions.d/tolvar-split.fish"
else
  echo "fish is not installed: skipped"
fi

echo "-- .deb"
rm -f "$build"/tolvar-split_*.deb "$build"/tolvar-split-gui_*.deb
(cd "$build" && cpack -G DEB >"$stage/cpack.log" 2>&1) || { cat "$stage/cpack.log" >&2; fail "cpack -G DEB failed"; }

# Checks that the package named $1 was made, holds the files named after it and no others, and
# prints its control data; sets `deb` to its path.
check_deb() {
  local package="$1"
  shift
  local found=("$build/${package}"_*.deb)
  [ -f "${found[0]}" ] || fail "cpack made no ${package}_*.deb in $build"
  deb="${found[0]}"
  dpkg-deb -I "$deb" control
  local contents
  contents="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort)"
  [ "$contents" = "$(printf '%s\n' "$@" | sort)" ] ||
    fail "$(basename "$deb") holds other files than expected:$(diff <(printf '%s\n' "$@" | sort) - <<<"$contents")"
  echo "$(basename "$deb"): $# files checked"
}

check_deb tolvar-split "${cli_files[@]}"
depends="$(dpkg-deb -f "$deb" Depends)"
! grep -qi 'qt' <<<"$depends" || fail "$(basename "$deb") depends on Qt: $depends"

check_deb tolvar-split-gui "${gui_files[@]}"
depends="$(dpkg-deb -f "$deb" Depends)"
grep -q libqt6widgets6 <<<"$depends" || fail "$(basename "$deb") does not depend on Qt's widgets library"
grep -q "tolvar-split (= $version)" <<<"$depends" || fail "$(basename "$deb") does not depend on tolvar-split $version"
