#!/usr/bin/env bash
# Refreshes the seed corpora of cimxml_request, http_request and
# client_response from real traffic: starts zar-cimserver with both provider
# modules on a demo array of its own, puts fuzz/capture.py between it and
# wbemcli, runs the commands below (every intrinsic operation, the masking
# methods, a chunked request, errors), and writes each request and each
# response into fuzz/corpus/ (a response prefixed with the byte that makes
# client_response call the same operation).
#
# Usage: fuzz/capture-seeds.sh [--build-dir DIR] [--port N]
#   --build-dir DIR  a normal build with zar-cimserver, zarcli and the
#                    provider modules (default: build)
#   --port N         server port; the proxy listens on N+1 (default: a free
#                    pair between 20000 and 39999)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build="$root/build"
port=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "capture-seeds.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
command -v wbemcli >/dev/null || { echo "capture-seeds.sh: wbemcli is missing" >&2; exit 1; }

if [ -z "$port" ]; then
  port=$(python3 -c 'import random, socket
while True:
    p = random.randrange(20000, 40000, 2)
    try:
        for q in (p, p + 1):
            s = socket.socket(); s.bind(("127.0.0.1", q)); s.close()
        print(p); break
    except OSError:
        pass')
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zar-capture.XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

zarcli() { "$build/bin/zarcli" --db "$work/array.db" "$@"; }
zarcli seed >/dev/null
zarcli config set ipv4 127.0.0.1 >/dev/null
printf 'seedpass1\n' | zarcli users add seeder --role super >/dev/null
"$build/bin/zar-cimserver" --http-port "$port" --array-db "$work/array.db" \
  --socket off --schema-dir "$root/schema" --provider-dir "$build/lib" \
  --log-file "$work/cimserver.log" > "$work/cimserver.out" 2>&1 &
pids+=($!)
"$here/capture.py" --listen $((port + 1)) --server "$port" --out "$work/cap" &
pids+=($!)
for _ in $(seq 1 100); do
  grep -q "listening on" "$work/cimserver.out" "$work/cimserver.log" 2>/dev/null && break
  sleep 0.1
done
if ! grep -q "listening on" "$work/cimserver.out" "$work/cimserver.log" 2>/dev/null; then
  echo "capture-seeds.sh: the server did not start:" >&2
  cat "$work/cimserver.out" "$work/cimserver.log" >&2 2>/dev/null || true
  exit 1
fi
for _ in $(seq 1 100); do
  (exec 3<>/dev/tcp/127.0.0.1/$((port + 1))) 2>/dev/null && break
  sleep 0.1
done

url="http://seeder:seedpass1@127.0.0.1:$((port + 1))"
system=$(zarcli show | awk '$1 == "name" { print $2; exit }')
svc="$url/root/zar:ZAR_ControllerConfigurationService.SystemCreationClassName=\"ZAR_StorageSystem\",SystemName=\"$system\",CreationClassName=\"ZAR_ControllerConfigurationService\",Name=\"KESTREL_ControllerConfigurationService\""
sys="$url/root/zar:ZAR_StorageSystem.CreationClassName=\"ZAR_StorageSystem\",Name=\"$system\""
lu=$(zarcli volumes | awk '$2 == "finance-08" { print $3 }')
w() { wbemcli "$@" >/dev/null 2>&1 || true; }

w ecn "$url/root/zar:"
w ec -nl "$url/root/zar:ZAR_StorageSystem"
w gc "$url/root/zar:ZAR_ControllerConfigurationService"
w ei "$url/root/zar:ZAR_StorageSystem"
w ein "$url/root/zar:ZAR_SCSIController"
w ei -nl "$url/root/zar:ZAR_SCSIController"
w gi "$sys"
w cmx "$svc" "ExposePaths.LUNames=\"$lu\",InitiatorPortIDs=\"10000000C9A0FF01\""
view=$(wbemcli ein "$url/root/zar:ZAR_SCSIController" 2>/dev/null | grep -o 'DeviceID="[^"]*"' | head -1 || true)
vpath="$url/root/zar:ZAR_SCSIController.SystemCreationClassName=\"ZAR_StorageSystem\",SystemName=\"$system\",CreationClassName=\"ZAR_SCSIController\",$view"
w gi "$vpath"
w ai "$vpath"
w ain "$vpath"
w ri "$vpath"
w rin "$vpath"
w cmx "$svc" "HidePaths.LUNames=\"$lu\",ProtocolControllers=ZAR_SCSIController.SystemCreationClassName=\"ZAR_StorageSystem\",SystemName=\"$system\",CreationClassName=\"ZAR_SCSIController\",$view"
w cm "$svc" "ExposePaths.LUNames=\"nosuchvolume\",DeviceAccesses=2"
w di "$url/root/zar:ZAR_StorageSystem.CreationClassName=\"ZAR_StorageSystem\",Name=\"nosuch\""
w ei "$url/root/nosuch:ZAR_StorageSystem"
w ecn "http://seeder:wrongpass@127.0.0.1:$((port + 1))/root/zar:"

# A chunked request and an M-POST one, as other clients send them.
body='<?xml version="1.0" encoding="utf-8"?><CIM CIMVERSION="2.0" DTDVERSION="2.0"><MESSAGE ID="9" PROTOCOLVERSION="1.0"><SIMPLEREQ><IMETHODCALL NAME="EnumerateInstanceNames"><LOCALNAMESPACEPATH><NAMESPACE NAME="root"/><NAMESPACE NAME="zar"/></LOCALNAMESPACEPATH><IPARAMVALUE NAME="ClassName"><CLASSNAME NAME="ZAR_StorageVolume"/></IPARAMVALUE></IMETHODCALL></SIMPLEREQ></MESSAGE></CIM>'
auth=$(printf 'seeder:seedpass1' | base64)
curl -s -o /dev/null -H 'Transfer-Encoding: chunked' -H 'Content-Type: application/xml; charset="utf-8"' \
  -H 'CIMOperation: MethodCall' -H 'CIMMethod: EnumerateInstanceNames' -H 'CIMObject: root%2Fzar' \
  -H 'TE: trailers' -H "Authorization: Basic $auth" --data-binary "$body" \
  "http://127.0.0.1:$((port + 1))/cimom" || true
curl -s -o /dev/null -X M-POST -H 'Content-Type: application/xml; charset="utf-8"' \
  -H 'Man: http://www.dmtf.org/cim/mapping/http/v1.0 ; ns=73' -H '73-CIMOperation: MethodCall' \
  -H '73-CIMMethod: EnumerateInstanceNames' -H '73-CIMObject: root%2Fzar' \
  -H "Authorization: Basic $auth" --data-binary "$body" "http://127.0.0.1:$((port + 1))/cimom" || true
sleep 0.5

python3 - "$work/cap" "$here/corpus" <<'PY'
import os, re, sys
cap, corpus = sys.argv[1], sys.argv[2]
ops = {"GetClass": 0, "EnumerateClasses": 1, "EnumerateClassNames": 2, "GetInstance": 3,
       "EnumerateInstances": 4, "EnumerateInstanceNames": 5, "Associators": 6,
       "AssociatorNames": 7, "References": 8, "ReferenceNames": 9, "GetProperty": 10,
       "CreateInstance": 11, "DeleteInstance": 12, "SetProperty": 13}
seen = {}
for name in sorted(os.listdir(cap)):
    if not name.startswith("req-"):
        continue
    req = open(os.path.join(cap, name), "rb").read()
    m = re.search(rb"(?im)^(?:\d+-)?CIMMethod:\s*(\S+)", req)
    method = m.group(1).decode() if m else "none"
    seen[method] = seen.get(method, 0) + 1
    tag = "%s-%d" % (method, seen[method])
    open(os.path.join(corpus, "cimxml_request", tag), "wb").write(req)
    rsp_path = os.path.join(cap, "rsp-" + name[4:])
    # Large answers (whole enumerations) slow the fuzzer down for nothing.
    if os.path.exists(rsp_path) and os.path.getsize(rsp_path) <= 32768:
        rsp = open(rsp_path, "rb").read()
        op = ops.get(method, 14)
        open(os.path.join(corpus, "client_response", tag), "wb").write(bytes([op]) + rsp)
print("captured", sum(seen.values()), "requests:", ", ".join(sorted(seen)))
PY
