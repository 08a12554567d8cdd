#!/usr/bin/env bash
# Walks through masking a volume to a host and back with wbemcli, on a demo
# array of its own: each step prints the command as you would type it, then
# what it answers.
#
#   1. the volume finance-08 and the initiator 10000000C9A0FF01, logged in
#      on port 0:1:1 but in no host yet;
#   2. ExposePaths: a new view (a host for the initiator, the volume exported
#      to it);
#   3. the view as the server lists it, the export as the array shows it;
#   4. ExposePaths again: a second volume joins the view;
#   5. HidePaths: the first volume leaves the view;
#   6. DeleteProtocolController: the view goes with its last export;
#   7. the array's audit log: who did what, from where.
#
# The script seeds a demo array in the work folder, adds a CIM user with a
# generated password, starts zar-cimserver on loopback, and stops it at the
# end. The array's management address is set to 127.0.0.1: wbemcli names the
# host it connects to in every reference it sends, and the array accepts
# references to itself only.
#
# Usage: scripts/masking-walkthrough.sh [--build-dir DIR] [--work-dir DIR]
#                                       [--port N] [--help]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$root/build"
work_dir=""
port=15990

usage() { sed -n '2,24p' "$0" | sed 's/^# \{0,1\}//'; }
die() { echo "masking-walkthrough: $*" >&2; exit 1; }

while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) [ $# -ge 2 ] || die "--build-dir needs a folder"; build_dir=$2; shift 2 ;;
    --work-dir) [ $# -ge 2 ] || die "--work-dir needs a folder"; work_dir=$2; shift 2 ;;
    --port) [ $# -ge 2 ] || die "--port needs a number"; port=$2; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) die "unknown option $1 (see --help)" ;;
  esac
done
case "$port" in ''|*[!0-9]*) die "--port: not a number: $port" ;; esac

server="$build_dir/bin/zar-cimserver"
zarcli_bin="$build_dir/bin/zarcli"
[ -x "$server" ] || die "$server is missing: build first (scripts/build.sh $build_dir)"
[ -x "$zarcli_bin" ] || die "$zarcli_bin is missing: build first"
command -v wbemcli >/dev/null || die "wbemcli is missing: install sblim-wbemcli (scripts/setup.sh)"

if [ -z "$work_dir" ]; then
  work_dir=$(mktemp -d)
  remove_work=1
else
  mkdir -p "$work_dir"
  remove_work=0
fi
[ ! -e "$work_dir/array.db" ] || die "$work_dir already holds an array; give an empty --work-dir"

server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if [ "$remove_work" -eq 1 ]; then rm -rf "$work_dir"; fi
}
trap cleanup EXIT

zarcli() { "$zarcli_bin" --db "$work_dir/array.db" "$@"; }

# Prints a command line, then runs it.
step() { echo; echo "== $1"; }
show() { echo "\$ $*"; }

# --- A demo array and its server ----------------------------------------------
zarcli seed >/dev/null
zarcli config set ipv4 127.0.0.1 >/dev/null
password=$(LC_ALL=C tr -dc 'A-Za-z0-9' < /dev/urandom | head -c 20 || true)
printf '%s\n' "$password" | zarcli users add walkthrough --role edit >/dev/null
"$server" --http-port "$port" --array-db "$work_dir/array.db" --socket "$work_dir/cimxml.socket" \
  --schema-dir "$root/schema" --provider-dir "$build_dir/lib" \
  --log-file "$work_dir/cimserver.log" > "$work_dir/cimserver.out" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
  grep -q "listening on" "$work_dir/cimserver.out" 2>/dev/null && break
  kill -0 "$server_pid" 2>/dev/null || die "the server did not start: $(cat "$work_dir/cimserver.out")"
  sleep 0.1
done
grep -q "listening on" "$work_dir/cimserver.out" || die "the server did not start in time"

url="http://walkthrough:$password@127.0.0.1:$port"
system=$(zarcli show | awk '$1 == "name" { print $2; exit }')
service="$url/root/zar:ZAR_ControllerConfigurationService.SystemCreationClassName=\"ZAR_StorageSystem\",SystemName=\"$system\",CreationClassName=\"ZAR_ControllerConfigurationService\",Name=\"KESTREL_ControllerConfigurationService\""
echo "Server: $url (array $system, user walkthrough, work folder $work_dir)"

wwn_of() { zarcli volumes | awk -v v="$1" '$2 == v { print $3 }'; }
initiator=10000000C9A0FF01
lu1=$(wwn_of finance-08)
lu2=$(wwn_of finance-10)

# --- 1 --------------------------------------------------------------------------
step "1. The volume and the host's initiator"
show zarcli volumes
zarcli volumes | awk 'NR == 1 || $2 == "finance-08" || $2 == "finance-10"'
show zarcli paths
zarcli paths | awk -v i="$initiator" 'NR == 1 || $3 == i'

# --- 2 --------------------------------------------------------------------------
step "2. ExposePaths: a new view for the volume and the initiator"
cmd=(wbemcli cmx "$service" "ExposePaths.LUNames=\"$lu1\",InitiatorPortIDs=\"$initiator\"")
show "wbemcli cmx '$service' 'ExposePaths.LUNames=\"$lu1\",InitiatorPortIDs=\"$initiator\"'"
answer=$("${cmd[@]}")
echo "$answer"
echo "$answer" | grep -q '<RETURNVALUE PARAMTYPE="uint32"><VALUE>0</VALUE>' || die "ExposePaths failed"
device_id=$(echo "$answer" | sed -n 's/.*KEYBINDING NAME="DeviceID"><KEYVALUE VALUETYPE="string">\([^<]*\)<.*/\1/p' | head -1)
[ -n "$device_id" ] || die "ExposePaths returned no view"
view="ZAR_SCSIController.SystemCreationClassName=\"ZAR_StorageSystem\",SystemName=\"$system\",CreationClassName=\"ZAR_SCSIController\",DeviceID=\"$device_id\""

# --- 3 --------------------------------------------------------------------------
step "3. The view ($device_id) and the export"
show "wbemcli ein '$url/root/zar:ZAR_SCSIController'"
wbemcli ein "$url/root/zar:ZAR_SCSIController"
show zarcli vluns
zarcli vluns | awk -v d="$device_id" 'NR == 1 || $NF == d'

# --- 4 --------------------------------------------------------------------------
step "4. ExposePaths: a second volume joins the view"
show "wbemcli cmx '$service' 'ExposePaths.LUNames=\"$lu2\",ProtocolControllers=$view'"
answer=$(wbemcli cmx "$service" "ExposePaths.LUNames=\"$lu2\",ProtocolControllers=$view")
echo "$answer"
echo "$answer" | grep -q '<VALUE>0</VALUE>' || die "ExposePaths (second volume) failed"

# --- 5 --------------------------------------------------------------------------
step "5. HidePaths: the first volume leaves the view"
show "wbemcli cmx '$service' 'HidePaths.LUNames=\"$lu1\",ProtocolControllers=$view'"
answer=$(wbemcli cmx "$service" "HidePaths.LUNames=\"$lu1\",ProtocolControllers=$view")
echo "$answer"
echo "$answer" | grep -q '<VALUE>0</VALUE>' || die "HidePaths failed"
show zarcli vluns
zarcli vluns | awk -v d="$device_id" 'NR == 1 || $NF == d'

# --- 6 --------------------------------------------------------------------------
step "6. DeleteProtocolController: the view goes (its volumes stay: no DeleteUnits)"
show "wbemcli cmx '$service' 'DeleteProtocolController.ProtocolController=$view'"
answer=$(wbemcli cmx "$service" "DeleteProtocolController.ProtocolController=$view")
echo "$answer"
echo "$answer" | grep -q '<VALUE>0</VALUE>' || die "DeleteProtocolController failed"
show zarcli vluns
zarcli vluns | awk -v d="$device_id" 'NR == 1 || $NF == d'
if zarcli vluns | awk -v d="$device_id" '$NF == d { found = 1 } END { exit !found }'; then
  die "the view $device_id still has exports"
fi

# --- 7 --------------------------------------------------------------------------
step "7. The audit log"
show zarcli events --limit 4
zarcli events --limit 4

echo
echo "Done: the volume was masked to the host and back."
