#!/usr/bin/env bash
# Keeps the layers of src/: each folder includes only itself and the folders below it, so
# that no two folders include each other. Prints every include that breaks the rule, with
# its file and line, and fails; a folder missing from the table fails too.
# Usage: bash tests/layers/check_layers.sh [src-dir]
set -u
src=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../src" && pwd)}

# folder: the folders it may include besides itself (files directly in src/ may include all)
declare -A allowed=(
  [console]=""
  [console/sound]="console"
  [console/terminal]="console console/sound"
  [console/virtual]="console"
  [console/browser]="console"
  [model]="console"
  [computer]="model computer/master"
  [computer/master]="model"
  [match]="console model computer"
  [setup]="console model"
  [instructions]="console model"
  [shell]="console model match setup instructions"
  [cli]="console console/terminal"
)

status=0
while IFS= read -r file; do
  rel=${file#"$src"/}
  folder=$(dirname "$rel")
  [[ $folder == . ]] && continue
  if [[ -z ${allowed[$folder]+set} ]]; then
    echo "$rel: folder '$folder' has no place in the layer table of ${BASH_SOURCE[0]}"
    status=1
    continue
  fi
  while IFS=: read -r line target; do
    target_folder=$(dirname "$target")
    [[ $target_folder == "$folder" ]] && continue
    ok=0
    for a in ${allowed[$folder]}; do [[ $target_folder == "$a" ]] && ok=1; done
    if [[ $ok -eq 0 ]]; then
      echo "$rel:$line: includes \"$target\", but $folder/ may include only: ${allowed[$folder]:-nothing else}"
      status=1
    fi
  done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$file" |
           sed -E 's/^([0-9]+):.*"([^"]+)"/\1:\2/')
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

[[ $status -eq 0 ]] && echo "layers: every include goes down"
exit $status
