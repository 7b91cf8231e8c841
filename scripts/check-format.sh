#!/usr/bin/env bash
# Fails when a C++ source differs from what the committed .clang-format makes of it;
# run scripts/check-format.sh --fix to rewrite the files in place.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find app bench engine game tests tools -name '*.cpp' -o -name '*.h')
fi
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2> "$log"; then
  grep -E "^[^ ].*: (error|warning):" "$log" | cut -d: -f1 | sort -u | sed 's/^/  not formatted: /'
  echo "Run scripts/check-format.sh --fix and commit the result."
  exit 1
fi
