#!/usr/bin/env bash
# Rewrites #include lines for headers that have moved (MOVED), across src, tests, tools and
# bench; and, in the platform folders below the engine, turns reaching the running parts
# through the engine into their own accessors (so those folders no longer include the engine,
# which has left core for src/platform/engine). Safe to run again: a tree already rewritten is
# left as it is, so it can be run once more after merging work that still uses the old paths.
# Run tools/check-layers.sh afterwards for what it cannot rewrite by itself.
#   tools/layering/rewrite-moved-includes.sh [repository root]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

# Old path -> new path, one header a line.
MOVED=(
  "platform/core/Engine.h platform/engine/Engine.h"
  "platform/audio/WavDecoder.h platform/audio/detail/WavDecoder.h"
  "platform/motion/RoutineFrames.h platform/motion/detail/RoutineFrames.h"
  "platform/motion/TweenActions.h platform/motion/detail/TweenActions.h"
  "platform/motion/TweenApplier.h platform/motion/detail/TweenApplier.h"
  "platform/motion/TweenRecord.h platform/motion/detail/TweenRecord.h"
  "platform/physics/BroadPhase.h platform/physics/detail/BroadPhase.h"
  "platform/physics/ContactList.h platform/physics/detail/ContactList.h"
  "platform/sdk/AnalyticsOutbox.h platform/sdk/detail/AnalyticsOutbox.h"
  "platform/services/KeyValueSyncer.h platform/services/detail/KeyValueSyncer.h"
)
ENGINE_INCLUDE='#include "platform/engine/Engine.h"'

# The engine's part reached through it -> its own accessor, and the header that declares it.
REWRITES=(
  's/\b(engine::)?Engine::Current\(\)\.System</${1}Systems::Current().Get</g|platform/core/Systems.h|Systems::'
  's/\b(engine::)?Engine::HasCurrent\(\)/${1}Systems::HasCurrent()/g|platform/core/Systems.h|Systems::'
  's/\b(engine::)?Engine::Current\(\)\.GetScene\(\)/${1}Scene::Current()/g|platform/core/Scene.h|Scene::Current'
  's/\b(engine::)?Engine::Current\(\)\.GetClock\(\)/${1}Clock::Current()/g|platform/time/Time.h|Clock::Current'
  's/\b(engine::)?Engine::Current\(\)\.GetRandom\(\)/${1}RandomGenerator::Current()/g|platform/time/Random.h|RandomGenerator::Current'
  's/\b(engine::)?Engine::Current\(\)\.GetResources\(\)/${1}Resources::Current()/g|platform/data/Resources.h|Resources::Current'
  's/\b(engine::)?Engine::Current\(\)\.GetSceneManager\(\)/${1}SceneManager::Current()/g|platform/data/SceneManager.h|SceneManager::Current'
)

sources() { find "$@" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) 2>/dev/null | sort; }
# The sources under the folders that hold a line matching the pattern (none is no error).
sources_matching() {
  local pattern=$1
  shift
  sources "$@" | xargs -r grep -lE "$pattern" 2>/dev/null || true
}

# 1. Everyone: headers that have moved.
for move in "${MOVED[@]}"; do
  read -r from to <<<"$move"
  sources_matching "[<\"]${from//./\\.}[>\"]" src tests tools bench | while IFS= read -r file; do
    sed -i -E "s|([<\"])${from//./\\.}([>\"])|\\1$to\\2|" "$file"
  done
done

# 2. The platform folders below the engine (all but engine/ and backend/): their own accessors
#    instead of the engine, and their headers instead of the engine's.
for folder in src/platform/*/; do
  case "$folder" in src/platform/engine/ | src/platform/backend/) continue ;; esac
  sources_matching 'Engine::(Current|HasCurrent)\(\)|platform/engine/Engine\.h' "$folder" | while IFS= read -r file; do
    headers=()
    for rewrite in "${REWRITES[@]}"; do
      IFS='|' read -r expression header uses <<<"$rewrite"
      perl -pi -e "$expression" "$file"
      grep -qF "$uses" "$file" && ! grep -qF "\"$header\"" "$file" && headers+=("$header")
    done
    # Destroy() and DestroyImmediate() live with the scene.
    grep -qE '(^|[^.:>A-Za-z])Destroy(Immediate)?\(' "$file" && ! grep -qF '"platform/core/Scene.h"' "$file" &&
      [[ " ${headers[*]} " != *" platform/core/Scene.h "* ]] && headers+=(platform/core/Scene.h)
    replacement=""
    for header in $(printf '%s\n' "${headers[@]}" | sort -u); do replacement+="#include \"$header\"\n"; done
    # The engine's include gives way to the accessors' headers (the lead's formatter sorts them),
    # unless the file still reaches the engine in a way not rewritten here (check-layers says).
    grep -qE '\bEngine::' "$file" || perl -0pi -e "s|^\Q$ENGINE_INCLUDE\E\n|$replacement|m" "$file"
    echo "rewrote $file"
  done
done
