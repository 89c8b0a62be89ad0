#!/usr/bin/env bash
# Fails, listing them, when tracked C++ files differ from what clang-format makes of them.
#
#     tools/checks/format.sh           check every tracked .h and .cpp
#     tools/checks/format.sh --apply   reformat them in place
#
# The style is .clang-format at the repository root, read by clang-format 14 (Debian's
# clang-format-14): another major version formats some constructs differently, so the check
# names the one it was written for rather than whichever clang-format is first on the PATH.
#
# The check stays off until the tree has been reformatted once, in a commit of its own: that
# commit adds tools/checks/format.applied, and from then on every change is checked. Before it,
# turning the check on would fail on files nobody touched.
set -euo pipefail
cd "$(dirname "$0")/../.."

CLANG_FORMAT=${CLANG_FORMAT:-clang-format-14}
MARKER=tools/checks/format.applied

command -v "$CLANG_FORMAT" >/dev/null || { echo "format: $CLANG_FORMAT not found (Debian package clang-format-14)" >&2; exit 2; }

if [ "${1:-}" = "--apply" ]; then
  git ls-files -z '*.h' '*.cpp' | xargs -0 -n 50 -P "${BW_JOBS:-4}" "$CLANG_FORMAT" -i --style=file
  exit 0
fi

if [ ! -f "$MARKER" ]; then
  echo "format: skipped until the tree is reformatted ($MARKER is absent; tools/checks/format.sh --apply, then add it)"
  exit 0
fi

# JavaScript in EM_ASM and EM_JS is not C++, and clang-format breaks it (=== becomes "== ="), so
# each such block sits between "// clang-format off" and "// clang-format on". The web build is the
# only place that would notice otherwise.
unguarded=$(git ls-files -z '*.h' '*.cpp' | xargs -0 awk '
  FNR == 1 { off = 0 }
  /\/\/ clang-format off/ { off = 1 }
  /\/\/ clang-format on/ { off = 0 }
  /EM_ASM|EM_JS\(/ && !/^ *\/\// && !off { print FILENAME ":" FNR }')
if [ -n "$unguarded" ]; then
  echo "format: JavaScript blocks outside // clang-format off ... on (clang-format breaks their operators):" >&2
  echo "$unguarded" | sed 's/^/  /' >&2
  exit 1
fi

# A .clang-format clang-format cannot read would otherwise pass every file: no file would be
# reported as differing.
"$CLANG_FORMAT" --style=file --assume-filename=check.cpp --dump-config >/dev/null

# --dry-run reports each place that would change as "FILE:LINE:COL: error: ..."; the names are
# what a developer needs (the fix is clang-format -i), not a screenful of each file's places.
unformatted=$(git ls-files -z '*.h' '*.cpp' |
  { xargs -0 -n 50 -P "${BW_JOBS:-4}" "$CLANG_FORMAT" --dry-run -Werror --style=file 2>&1 || true; } |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  echo "format: these files are not formatted as .clang-format says; run $CLANG_FORMAT -i on them:" >&2
  echo "$unformatted" | sed 's/^/  /' >&2
  exit 1
fi
echo "format: every tracked .h and .cpp is formatted"
