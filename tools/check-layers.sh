#!/usr/bin/env bash
# Checks that #include lines point the way the layers do: platform <- game <- publisher <- app,
# with the server apart (it may use the platform only); that inside the platform layer its
# folders point one way too (PLATFORM_LEVELS); that a folder's detail/ headers are included by
# that folder only; and that SDL and OpenGL are included only by the SDL backend's sources (and
# the window tests that drive it), whose headers others reach through its factory only. Prints
# each offending file and line; exits 1 when there is one.
#   tools/check-layers.sh [repository root]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# Layer: the layers its files may include.
declare -A ALLOWED=(
  [platform]="platform"
  [game]="platform game"
  [publisher]="platform game publisher"
  [app]="platform game publisher app"
  [server]="platform server"
)
# The platform layer's folders, lowest first: a folder's sources may include their own folder
# and the folders of the lines above; folders on one line do not include each other. The
# engine (the composition root) makes the running parts and the folders below reach them
# through their own accessors; only the backends, which drive the engine's frame, sit above it.
# Tests build engines of their own, so the table holds for src/platform only.
PLATFORM_LEVELS=(
  "core"
  "time data"
  "input physics services audio"
  "render"
  "motion media sdk"
  "engine"
  "backend"
)
declare -A PLATFORM_LEVEL=()
for level in "${!PLATFORM_LEVELS[@]}"; do
  for folder in ${PLATFORM_LEVELS[$level]}; do PLATFORM_LEVEL[$folder]=$level; done
done

# Folders (and their mirrors under tests/) that may include SDL, epoxy or GL headers.
SDL_FOLDERS=(src/platform/backend/sdl/ tests/platform/backend/sdl/)
SDL_HEADER='^(SDL|SDL2/|epoxy/|GL/|GLES|KHR/)'
# The one SDL backend header for everyone else: it names no SDL type, so SDL stays inside.
SDL_BACKEND_FACTORY=platform/backend/sdl/SdlBackendFactory.h

# The layer a file belongs to: its folder under src/ or tests/; tools and benchmarks are
# programs, so they stand where the app does.
layer_of() {
  case "$1" in
    src/*/* | tests/*/*) local rest=${1#*/}; echo "${rest%%/*}" ;;
    tools/* | bench/*) echo app ;;
    server/*) echo server ;;
    *) echo "" ;;
  esac
}

may_use_sdl() {
  local folder
  for folder in "${SDL_FOLDERS[@]}"; do
    [[ $1 == "$folder"* ]] && return 0
  done
  return 1
}

failures=0
report() {
  echo "$1:$2: $3" >&2
  failures=$((failures + 1))
}

# The platform folder of a path under src/ ("src/platform/render/ui/Canvas.h": render), or none.
platform_folder_of() {
  [[ $1 == src/platform/*/* ]] || return 0
  local rest=${1#src/platform/}
  echo "${rest%%/*}"
}

# A platform source's include of another platform folder: only downwards in PLATFORM_LEVELS.
check_platform_direction() {
  local file=$1 line=$2 target=$3 from to
  from=$(platform_folder_of "$file")
  to=$(platform_folder_of "src/$target")
  [[ -n $from && -n $to && $from != "$to" ]] || return 0
  if [[ -z ${PLATFORM_LEVEL[$from]+set} ]]; then
    report "$file" "$line" "the platform folder $from is not in PLATFORM_LEVELS (tools/check-layers.sh)"
  elif [[ -z ${PLATFORM_LEVEL[$to]+set} ]]; then
    report "$file" "$line" "includes \"$target\": the platform folder $to is not in PLATFORM_LEVELS (tools/check-layers.sh)"
  elif ((PLATFORM_LEVEL[$to] >= PLATFORM_LEVEL[$from])); then
    report "$file" "$line" "platform/$from includes \"$target\" from platform/$to, which is not below it"
  fi
}

# A header under a folder's detail/ is that folder's implementation: only the folder's own
# sources (and its tests) include it.
check_detail() {
  local file=$1 line=$2 target=$3
  [[ $target == */detail/* ]] || return 0
  local owner=${target%%/detail/*}
  [[ $file == "src/$owner/"* || $file == "tests/$owner/"* ]] ||
    report "$file" "$line" "includes \"$target\": a detail/ header is for $owner only"
}

while IFS= read -r file; do
  layer=$(layer_of "$file")
  [[ -n $layer && -n ${ALLOWED[$layer]+set} ]] || continue
  while IFS=: read -r line target; do
    if [[ $target =~ $SDL_HEADER ]]; then
      may_use_sdl "$file" || report "$file" "$line" "includes <$target>: only the SDL backend includes SDL or GL"
      continue
    fi
    if [[ $target == platform/backend/sdl/* && $target != "$SDL_BACKEND_FACTORY" ]] && ! may_use_sdl "$file"; then
      report "$file" "$line" "includes \"$target\": outside the SDL backend use $SDL_BACKEND_FACTORY"
      continue
    fi
    check_detail "$file" "$line" "$target"
    [[ $file == src/platform/* && $target == platform/* ]] && check_platform_direction "$file" "$line" "$target"
    # A test may borrow another layer's test fixtures (a real server to talk to, say): they
    # live under tests/<layer>/support/ and never reach the shipped code.
    [[ $file == tests/* && $target == */support/* && -f tests/$target ]] && continue
    used=${target%%/*}
    [[ $target == */* && -n ${ALLOWED[$used]+set} ]] || continue
    [[ " ${ALLOWED[$layer]} " == *" $used "* ]] ||
      report "$file" "$line" "the $layer layer includes \"$target\" from the $used layer"
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" |
    sed -E 's/^([0-9]+):[^<"]*[<"]([^>"]+)[>"].*/\1:\2/')
done < <(find src tests bench tools server -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) \
  2>/dev/null | sort)

if ((failures)); then
  echo "check-layers: $failures include(s) against the layer directions" >&2
  exit 1
fi
echo "check-layers: every include points the way the layers do"
