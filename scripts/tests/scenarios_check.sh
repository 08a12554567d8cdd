#!/usr/bin/env bash
# Runs scripts/scenarios.sh against zar-cimserver over a freshly seeded array,
# checks the answers that must hold on any server that runs the modules, and
# checks the comparison: a copy of the run with host, port, line order,
# property order and XML escaping changed compares the same, a copy with one
# value changed does not.
#
# Usage: scripts/tests/scenarios_check.sh BUILD_DIR [--help]
set -euo pipefail

case "${1:-}" in -h|--help|'') sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; [ -n "${1:-}" ]; exit $? ;; esac
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v wbemcli >/dev/null || { echo "wbemcli is missing (sblim-wbemcli): nothing to run"; exit 77; }

work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -z "$server_pid" ] || { kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

zarcli="$build/bin/zarcli --db $work/array.db"
$zarcli seed >/dev/null
$zarcli config set ipv4 127.0.0.1 >/dev/null
printf 'scenario-pass1\n' | $zarcli users add scenario --role edit >/dev/null
"$build/bin/zar-cimserver" --http-port 0 --array-db "$work/array.db" --socket off \
  --schema-dir "$root/schema" --provider-dir "$build/lib" --log-file "$work/server.log" > "$work/server.out" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\).*|\1|p' "$work/server.out")
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || fail "the server did not start: $(cat "$work/server.out")"
  sleep 0.1
done
[ -n "$port" ] || fail "the server did not start in time"

run="$work/run"
"$root/scripts/scenarios.sh" --out "$run" --zarcli "$zarcli" "http://scenario:scenario-pass1@127.0.0.1:$port"

# Answers any server must give.
for f in "$run"/*-ein-*.out "$run"/*-ei-*.out; do
  grep -qx 'exit 0' "$f" || fail "$(basename "$f"): wbemcli failed: $(sed -n 3,6p "$f")"
  [ "$(wc -l < "$f")" -gt 2 ] || fail "$(basename "$f"): no instances"
done
for f in "$run"/*-gi-*.out "$run"/*-ain-*.out "$run"/*-rin-*.out; do
  grep -qx 'exit 0' "$f" || fail "$(basename "$f"): wbemcli failed: $(sed -n 3,6p "$f")"
done
for m in 1 2 3 4 5 6 7 8; do
  f=$(ls "$run"/*-method-$m-*.out)
  grep -q '<RETURNVALUE PARAMTYPE="uint32"><VALUE>0</VALUE>' "$f" || fail "$(basename "$f"): $(sed -n 3,5p "$f")"
done
for m in 9 10; do
  f=$(ls "$run"/*-method-$m-*.out)
  grep -q '<ERROR CODE=' "$f" || fail "$(basename "$f") should be refused: $(sed -n 3,5p "$f")"
done
# The methods leave the array as they found it, but for the default LU and
# the new host (its view emptied and deleted).
before=$(ls "$run"/*-array-before-methods.out) after=$(ls "$run"/*-array-after-methods.out)
grep -q 'host-10000000C9A0FF01' "$after" && grep -q 'HS:9' "$after" && fail "the deleted view HS:9 is still there"
grep -q '^finance-08 .*PP:1:1:1$' "$after" && fail "HideDefaultLUs left finance-08 on port 1:1:1"
[ "$(grep -c . "$before")" -gt 10 ] || fail "zarcli showed no views"

# The comparison: the same answers in another form compare the same...
copy="$work/copy"
mkdir "$copy"
python3 - "$run" "$copy" <<'PY'
import os, re, sys
src, dst = sys.argv[1], sys.argv[2]
start = re.compile(r'^[\w.-]+(?::\d+)?/\w[\w/]*:')
def swap_props(record):
    # Move the first property of an instance to the end of its record.
    m = re.match(r'^(\S+) ([A-Za-z]\w*=(?:"[^"]*"|[^,"]*)),(.*)$', record, re.S)
    return '%s %s,%s' % (m.group(1), m.group(3), m.group(2)) if m else record
for name in os.listdir(src):
    if not name.endswith('.out'):
        continue
    lines = open(os.path.join(src, name)).read().split('\n')
    head, body = lines[:2], [l for l in lines[2:] if l]
    if body and body[0].startswith('<'):
        text = '\n'.join(head + body).replace('&quot;', '&#34;')
    else:
        records = []
        for l in body:
            if records and not start.match(l) and not l.startswith('*'):
                records[-1] += '\n' + l
            else:
                records.append(l)
        records = [swap_props(r.replace('127.0.0.1:', 'localhost:1')) for r in reversed(records)]
        text = '\n'.join(head + records)
    open(os.path.join(dst, name), 'w').write(text + '\n')
PY
"$root/scripts/scenarios.sh" --compare "$run" "$copy" > "$work/same.txt" || fail "a reordered copy differs: $(head -40 "$work/same.txt")"
# ...and a changed value does not.
f=$(ls "$copy"/[0-9][0-9][0-9]-ei-ZAR_StorageVolume.out)
sed -i 's/ElementName="finance-03"/ElementName="finance-3"/' "$f"
f=$(ls "$copy"/*-method-1-*.out)
sed -i 's/InitiatorID=10000000C9A0FF01: Success/InitiatorID=10000000C9A0FF01: Failed/' "$f"
if "$root/scripts/scenarios.sh" --compare "$run" "$copy" > "$work/differ.txt"; then
  fail "changed answers compare the same"
fi
grep -q '2 different' "$work/differ.txt" || fail "expected 2 different scenarios: $(tail -3 "$work/differ.txt")"
echo "scenarios: $(grep -c . "$run/summary") run against zar-cimserver; comparison checked"
