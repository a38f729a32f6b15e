#!/usr/bin/env bash
# Load on snatch-access-server: wrk posts daily access reports over loopback with 1 to 64
# keep-alive connections and prints requests per second with the p50 and p99 latency of each.
# The server runs on a free port with a fresh SQLite file (full sync, group commits), or on the
# database SS_LOAD_DATABASE names (postgresql://...).
#   bench/access-server-load.sh [build folder] [seconds per step]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
SECONDS_PER_STEP=${2:-5}
command -v wrk >/dev/null || { echo "wrk is missing (apt-get install wrk)" >&2; exit 1; }
work=$(mktemp -d)
cleanup() { [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

database=${SS_LOAD_DATABASE:-$work/load.db}
"$BUILD_DIR/src/server/snatch-access-server" --port 0 --database "$database" > "$work/out" &
server_pid=$!
for _ in $(seq 100); do grep -q listening "$work/out" 2>/dev/null && break; sleep 0.05; done
url=$(sed -n 's/.*listening on \(http:[^ ]*\).*/\1/p' "$work/out")

cat > "$work/post.lua" <<'LUA'
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"cc":"US","platform":"android","packageName":"com.snatchstreet.game",' ..
  '"cuid":"0123456789abcdef0123456789abcdef","idfv":"device-1","idfa":null,"accessType":"access"}'
done = function(summary, latency, requests)
  local errors = summary.errors.status + summary.errors.connect + summary.errors.read +
    summary.errors.write + summary.errors.timeout
  io.write(string.format("%.0f %.2f %.2f %d\n", summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000, errors))
end
LUA

printf "%-12s %12s %10s %10s %8s\n" connections "requests/s" "p50 ms" "p99 ms" errors
for c in 1 2 4 8 16 32 64; do
  threads=$(( c < 4 ? c : 4 ))
  read -r rps p50 p99 errors < <(wrk -t"$threads" -c"$c" -d"${SECONDS_PER_STEP}s" -s "$work/post.lua" \
    "$url/client/access" | tail -n 1)
  printf "%-12s %12s %10s %10s %8s\n" "$c" "$rps" "$p50" "$p99" "$errors"
done
[ -z "${SS_LOAD_DATABASE:-}" ] && echo "stored: $(sqlite3 "$work/load.db" 'SELECT COUNT(*) FROM access_reports') reports"
