#!/usr/bin/env bash
# The same commit gives the same package byte for byte (and the same debugging information),
# wherever and however it is built: `make package` in a git clone under the umask 002 of
# Ubuntu's and Fedora's users, and in the source archive (make dist) unpacked in a folder of
# another name under the umask 027 of hardened systems and a Finnish locale (made here with
# localedef, from the locales package); and, when the work tree has nothing uncommitted, the
# package make package left in build-deb/ under the caller's umask. .ci/run runs it after make
# package.
#
#   .ci/reproducible-package.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/harkimus-reproducible.XXXXXX")
trap 'rm -rf "$dir"' EXIT

git clone --quiet --no-hardlinks "$root" "$dir/one"
make -C "$dir/one" --no-print-directory dist >/dev/null
mkdir "$dir/from-archive"
tar -C "$dir/from-archive" --strip-components=1 -xzf "$dir"/one/build-dist/*.tar.gz
mkdir "$dir/locale"
localedef -i fi_FI -f UTF-8 "$dir/locale/fi_FI.UTF-8" >/dev/null 2>&1 ||
    { echo "reproducible-package: localedef could not make fi_FI.UTF-8 (Debian: locales)" >&2; exit 1; }
finnish=(env "LOCPATH=$dir/locale" LC_ALL=fi_FI.UTF-8)
for tree in one:002 from-archive:027; do
    name=${tree%:*}
    in_locale=()
    [[ $name == from-archive ]] && in_locale=("${finnish[@]}")
    (umask "${tree#*:}" && "${in_locale[@]}" make -C "$dir/$name" --no-print-directory package \
        INSTALL=0 JOBS="${JOBS:-4}") >"$dir/$name.log" 2>&1 ||
        { cat "$dir/$name.log" >&2; echo "reproducible-package: make package failed in $name" >&2; exit 1; }
done
others=("$dir/from-archive/build-deb/packages")
if [[ -z $(git -C "$root" status --porcelain --untracked-files=no) && -d $root/build-deb/packages ]]; then
    others+=("$root/build-deb/packages")
fi
status=0
for file in "$dir"/one/build-deb/packages/*; do
    name=$(basename "$file")
    for other in "${others[@]}"; do
        if ! cmp -s "$file" "$other/$name"; then
            echo "reproducible-package: $name differs between $dir/one and $other" >&2
            status=1
        fi
    done
done
((status == 0)) &&
    echo "reproducible-package: $(cd "$dir/one/build-deb/packages" && echo *) the same from" \
        "git under umask 002, from the source archive under umask 027 in Finnish${others[1]:+ and from this tree}"
exit $status
