#!/usr/bin/env bash
# Registers the array's provider modules with a running OpenPegasus, or
# removes them.
#
# Usage: scripts/register-openpegasus.sh [--pegasus-home DIR] [--install BUILD_DIR]
#                                        [--schema-dir DIR] [--unregister] [--help]
#
# Registering:
#   1. with --install BUILD_DIR, first runs
#      `cmake --install BUILD_DIR --component providers`, which copies the two
#      modules and libZAR_Common.so, libZAR_InternalCacheService.so and
#      libzarapi.so into OpenPegasus's provider folder (BUILD_DIR configured
#      with -DPEGASUS_ROOT=... -DPEGASUS_HOME=...);
#   2. compiles the MOF files of schema/manifest.txt into their namespaces with
#      OpenPegasus's own `cimmof -n NAMESPACE`, leaving out what the server
#      already has: a file whose classes all exist in the namespace (such as
#      the PG_Provider* classes of root/PG_InterOp) and the qualifier
#      declarations of a namespace that existed before;
#   3. checks with `cimprovider -l -s` that both modules are there and OK.
# --unregister removes both modules (`cimprovider -r -m`) and the class
# ZAR_InternalCache from root/PG_Internal; the classes of root/zar stay (they
# are not in the way of anything; remove the namespace with the repository
# tools if wanted).
#
# The commands talk to the server over its local connection, so they run on
# the server's machine as a user allowed to administer it (root). cimmof,
# cimprovider and cimcli are taken from PEGASUS_HOME/bin, else from PATH.
# --pegasus-home defaults to $PEGASUS_HOME. Every step is printed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
pegasus_home=${PEGASUS_HOME:-}
schema_dir="$root/schema"
install_dir=""
unregister=0
modules="ZAR_ArrayProviderModule ZAR_SCSIControllerProviderModule"

usage() { sed -n '2,30p' "$0" | sed 's/^# \{0,1\}//'; }
die() { echo "register-openpegasus: $*" >&2; exit 1; }
say() { echo "register-openpegasus: $*"; }
run() { echo "+ $*"; "$@"; }

while [ $# -gt 0 ]; do
  case "$1" in
    --pegasus-home) [ $# -ge 2 ] || die "--pegasus-home needs a folder"; pegasus_home=$2; shift 2 ;;
    --install) [ $# -ge 2 ] || die "--install needs a build folder"; install_dir=$2; shift 2 ;;
    --schema-dir) [ $# -ge 2 ] || die "--schema-dir needs a folder"; schema_dir=$2; shift 2 ;;
    --unregister) unregister=1; shift ;;
    -h|--help) usage; exit 0 ;;
    *) die "unknown option $1 (see --help)" ;;
  esac
done

if [ -n "$pegasus_home" ]; then
  [ -d "$pegasus_home" ] || die "--pegasus-home: $pegasus_home is not a folder"
  export PATH="$pegasus_home/bin:$PATH"
  export LD_LIBRARY_PATH="$pegasus_home/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
fi
for tool in cimmof cimprovider cimcli; do
  command -v "$tool" >/dev/null || die "$tool is missing: give --pegasus-home (OpenPegasus's PEGASUS_HOME) or put its bin/ on PATH"
done
manifest="$schema_dir/manifest.txt"
[ -f "$manifest" ] || die "$manifest is missing (--schema-dir)"

# The modules' names as the registration MOF gives them.
registered=$(sed -n 's/^ *Name = "\(ZAR_[A-Za-z]*ProviderModule\)";.*/\1/p' "$schema_dir/interop/ZAR_ProviderRegistration.mof" | sort -u | tr '\n' ' ')
[ -n "$registered" ] && modules=$registered

# status MODULE: the status cimprovider -l -s gives it, empty if not registered.
status() { cimprovider -l -s 2>/dev/null | awk -v m="$1" '$1 == m { $1 = ""; sub(/^ +/, ""); print }'; }

if [ "$unregister" -eq 1 ]; then
  for m in $modules; do
    if [ -n "$(status "$m")" ]; then
      run cimprovider -r -m "$m"
    else
      say "$m is not registered"
    fi
  done
  if cimcli gc ZAR_InternalCache -n root/PG_Internal >/dev/null 2>&1; then
    run cimcli dc ZAR_InternalCache -n root/PG_Internal
  fi
  say "done: the modules are unregistered (their libraries stay in the provider folder)"
  exit 0
fi

cimprovider -l >/dev/null 2>&1 || die "cannot reach the CIM server (is cimserver running? cimprovider -l failed)"

if [ -n "$install_dir" ]; then
  [ -f "$install_dir/CMakeCache.txt" ] || die "--install: $install_dir is not a CMake build folder"
  run cmake --install "$install_dir" --component providers
fi

# Namespaces that exist before we start keep their own qualifier declarations.
existing_ns=" $(cimcli ns 2>/dev/null | tr '\n' ' ') "
class_exists() { cimcli gc "$1" -n "$2" >/dev/null 2>&1; }

compiled=0 skipped=0
while read -r ns file; do
  case "$ns" in ''|'#'*) continue ;; esac
  mof="$schema_dir/$file"
  [ -f "$mof" ] || die "$manifest names $file, which is missing"
  classes=$(sed -n 's/^ *class \([A-Za-z_][A-Za-z0-9_]*\).*/\1/p' "$mof")
  if [ -z "$classes" ] && ! grep -q '^ *instance of' "$mof"; then
    # Qualifier declarations only.
    if [[ "$existing_ns" == *" $ns "* ]]; then
      say "skip $file in $ns: the namespace has its qualifiers"; skipped=$((skipped + 1)); continue
    fi
  elif [ -n "$classes" ]; then
    missing=0
    for c in $classes; do class_exists "$c" "$ns" || missing=1; done
    if [ "$missing" -eq 0 ]; then
      say "skip $file in $ns: its classes are there"; skipped=$((skipped + 1)); continue
    fi
  fi
  run cimmof -n "$ns" "$mof" || die "cimmof failed on $file in $ns"
  compiled=$((compiled + 1))
done < "$manifest"
say "$compiled files compiled, $skipped left out"

run cimprovider -l -s
bad=0
for m in $modules; do
  s=$(status "$m")
  if [ "$s" = "OK" ]; then
    say "$m: OK"
  else
    echo "register-openpegasus: $m: ${s:-not registered}" >&2; bad=1
  fi
done
[ "$bad" -eq 0 ] || die "a module is not OK: see cimprovider -l -s and the server's log"
say "done: try  wbemcli ein 'http://USER:PASSWORD@HOST:5988/root/zar:ZAR_SCSIController'"
