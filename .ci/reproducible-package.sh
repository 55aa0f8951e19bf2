#!/usr/bin/env bash
# Two `make package` runs of the last commit, in two folders of different names, must give the
# same package byte for byte (and the same debugging information): nothing of where or when it
# was built gets in. .ci/run runs it after make package.
#
#   .ci/reproducible-package.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/harkimus-reproducible.XXXXXX")
trap 'rm -rf "$dir"' EXIT

for tree in one second-tree; do
    git clone --quiet --no-hardlinks "$root" "$dir/$tree"
    make -C "$dir/$tree" --no-print-directory package INSTALL=0 JOBS="${JOBS:-4}" >"$dir/$tree.log" 2>&1 ||
        { cat "$dir/$tree.log" >&2; echo "reproducible-package: make package failed in $tree" >&2; exit 1; }
done
status=0
for file in "$dir"/one/build-deb/packages/*; do
    name=$(basename "$file")
    if ! cmp -s "$file" "$dir/second-tree/build-deb/packages/$name"; then
        echo "reproducible-package: $name differs between the two builds" >&2
        status=1
    fi
done
((status == 0)) && echo "reproducible-package: $(cd "$dir/one/build-deb/packages" && echo *) the same from both folders"
exit $status
