#!/usr/bin/env bash
# Installs the Debian package, checks it as a player would find it, and removes it again:
# the game starts from /usr/games/harkimus on a terminal (a private tmux server) and draws its
# title, `man 6 harkimus` shows the manual page, the desktop entry and the AppStream file are
# where software centres look. Needs root (or sudo) and tmux; .ci/run runs it after make package.
#
#   packaging/check_package.sh build-deb/packages/harkimus_VERSION_amd64.deb
set -euo pipefail
deb=$(realpath "$1")
as_root=()
((EUID == 0)) || as_root=(sudo)
if dpkg-query -W -f='${Status}' harkimus 2>/dev/null | grep -q "install ok installed"; then
    echo "check_package: harkimus is installed already; not touching it" >&2
    exit 1
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/harkimus-package.XXXXXX")
socket=$dir/tmux.sock
cleanup() {
    tmux -S "$socket" kill-server 2>/dev/null || true
    "${as_root[@]}" dpkg -r harkimus >/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
fail() {
    echo "check_package: $*" >&2
    exit 1
}
# until_true SECONDS COMMAND...: polls COMMAND until it holds; fails when time is up.
until_true() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

"${as_root[@]}" dpkg -i "$deb" >/dev/null
[[ -x /usr/games/harkimus ]] || fail "no /usr/games/harkimus"
/usr/games/harkimus --version | grep -qx "harkimus [0-9.]*" || fail "--version: $(/usr/games/harkimus --version)"

printf 'set -g status off\n' >"$dir/tmux.conf"
tmux -u -S "$socket" -f "$dir/tmux.conf" new-session -d -x 80 -y 25 \
    "LC_ALL=C.UTF-8 /usr/games/harkimus; echo \$? >'$dir/status'; sleep 100000"
banner() { tmux -S "$socket" capture-pane -p | grep -qF "VIRPAKKOSTUDIOTEHDAS"; }
until_true 120 banner || fail "the title did not show: $(tmux -S "$socket" capture-pane -p)"
# shellcheck disable=SC1003 # (a trailing backslash, no escaped quote)
tmux -S "$socket" send-keys 'C-\'  # Ctrl-\, the break key
until_true 120 test -s "$dir/status" || fail "the break key did not end the game"
[[ $(<"$dir/status") == 0 ]] || fail "exit status $(<"$dir/status")"

# The C locale: the English page's headings, whatever the caller's language.
LC_ALL=C MANWIDTH=80 man 6 harkimus 2>/dev/null | grep -q "^NAME" || fail "man 6 harkimus shows no page"
desktop=/usr/share/applications/org.example.harkimus.desktop
if ! [[ -f $desktop ]] || ! grep -qx "Exec=/usr/games/harkimus --wait-at-end" "$desktop" ||
    ! grep -qx "Terminal=true" "$desktop"; then
    fail "no desktop entry that starts the game in a terminal and waits at its end"
fi
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 48 64 128 256 512; do
    file=/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
    [[ $(head -c 8 "$file" 2>/dev/null | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] ||
        fail "no $size-pixel icon $file"
done
appstreamcli validate --no-net /usr/share/metainfo/org.example.harkimus.metainfo.xml >/dev/null ||
    fail "the AppStream file does not validate"
[[ -f /usr/share/doc/harkimus/copyright ]] || fail "no copyright file"
[[ -f /usr/share/doc/harkimus/README.Debian && -f /usr/share/doc/harkimus/CHANGELOG.md.gz ]] ||
    fail "no README.Debian or compressed changelog in /usr/share/doc/harkimus"
for file in harkimus.conf host.conf banner.txt limits.conf user-slice.conf README.md.gz; do
    [[ -f /usr/share/doc/harkimus/ssh/$file ]] || fail "no /usr/share/doc/harkimus/ssh/$file (the SSH recipe)"
done
echo "check_package: $(basename "$deb") installs, starts from /usr/games/harkimus, has its manual page, desktop entry, icons and metainfo"
