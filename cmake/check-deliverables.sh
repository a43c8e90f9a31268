#!/usr/bin/env bash
# Checks a built plug-in library against what its platform's host accepts:
# what it loads and imports, that it exports exactly the entry point and the
# two module records, and that its folder holds the plug-in's files.
#
#   check-deliverables.sh linux   LIB.so
#   check-deliverables.sh windows LIB.xdl64
#   check-deliverables.sh macos   LIB.xlib
#
# One line per check ("ok: ..." or "FAIL: ..."); exit 1 if any failed,
# 2 for bad usage or a missing tool.
set -u

EXPORTS="c4d_main g_CpuYieldDelegate g_maxon"

# The names each library may import. The plug-in reaches everything through the host's table,
# so only the toolchains' start code and the memory calls a compiler makes on its own appear;
# a call the plug-in's code adds (printf, say) fails the check. macOS: the names of the
# libSystem stub it links against.
IMPORTS_COMPILER="memcmp memcpy memmove memset"
IMPORTS_LINUX="$IMPORTS_COMPILER __cxa_finalize __gmon_start__ __stack_chk_fail
  _ITM_deregisterTMCloneTable _ITM_registerTMCloneTable"
# mingw-w64's DLL start code: CRT start-up and teardown, TLS callbacks, pseudo-relocations.
IMPORTS_WINDOWS="$IMPORTS_COMPILER DeleteCriticalSection EnterCriticalSection GetLastError
  InitializeCriticalSection LeaveCriticalSection Sleep TlsGetValue VirtualProtect VirtualQuery
  __iob_func _amsg_exit _initterm _lock _unlock abort calloc free fwrite malloc realloc strlen
  strncmp vfprintf"
MACOS_STUB=$(dirname "${BASH_SOURCE[0]}")/macos/libSystem.tbd

usage() {
  echo "usage: check-deliverables.sh linux LIB.so | windows LIB.xdl64 | macos LIB.xlib" >&2
  exit 2
}
[ $# -eq 2 ] || usage
kind=$1
lib=$2
case $kind in linux|windows|macos) ;; *) usage ;; esac
if [ ! -f "$lib" ]; then
  echo "FAIL: $lib: no such file"
  exit 1
fi

failed=0
ok()   { echo "ok: $lib: $*"; }
fail() { echo "FAIL: $lib: $*"; failed=1; }

need_tool() {
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "check-deliverables.sh: $1 not found${2:+ ($2)}" >&2
    exit 2
  fi
}

# "a b c" -> sorted, one a line
sorted() { tr ' ' '\n' | sed '/^$/d' | sort -u; }
# lines -> "a b c", or "none"
joined() { local w; w=$(sed '/^$/d' | tr '\n' ' ' | sed 's/ *$//'); echo "${w:-none}"; }

# check_exports FOUND_LIST: the library's own exported names, one a line
check_exports() {
  local found want extra missing
  found=$(sed '/^$/d' | sort -u)
  want=$(echo "$EXPORTS" | sorted)
  missing=$(comm -13 <(echo "$found") <(echo "$want") | sed '/^$/d')
  extra=$(comm -23 <(echo "$found") <(echo "$want") | sed '/^$/d')
  if [ -z "$missing" ] && [ -z "$extra" ]; then
    ok "exports exactly: $(echo "$want" | joined)"
  else
    local why=
    [ -n "$missing" ] && why="missing: $(echo "$missing" | joined)"
    [ -n "$extra" ] && why="${why:+$why; }unexpected: $(echo "$extra" | joined)"
    fail "exports wrong: $why (want exactly: $(echo "$want" | joined))"
  fi
}

# check_imports ALLOWED: FOUND on stdin, the library's imported names, one a line
check_imports() {
  local found extra
  found=$(sed '/^$/d' | sort -u)
  extra=$(comm -23 <(echo "$found") <(echo "$1" | sorted) | sed '/^$/d')
  if [ -z "$extra" ]; then
    ok "imports only allowed names ($(echo "$found" | joined))"
  else
    fail "imports names outside the allowed set: $(echo "$extra" | joined)"
  fi
}

check_linux() {
  need_tool readelf binutils
  local head needed bad syms
  head=$(readelf -h "$lib" 2>/dev/null)
  if echo "$head" | grep -q 'Type:[[:space:]]*DYN' &&
     echo "$head" | grep -q 'Machine:.*X86-64'; then
    ok "ELF x86-64 shared object"
  else
    fail "not an ELF x86-64 shared object"
    return
  fi

  needed=$(readelf -d "$lib" | sed -n 's/.*(NEEDED).*\[\(.*\)\].*/\1/p')
  bad=$(echo "$needed" | grep -v -x -e 'libc\.so\.6' -e 'libm\.so\.6' | sed '/^$/d')
  if [ -z "$bad" ]; then
    ok "needs only libc.so.6/libm.so.6 (NEEDED: $(echo "$needed" | joined))"
  else
    fail "needs libraries other than libc.so.6/libm.so.6: $(echo "$bad" | joined)"
  fi

  check_imports "$IMPORTS_LINUX" < <(readelf --dyn-syms -W "$lib" |
    awk '$1 ~ /^[0-9]+:$/ && $7 == "UND" && $8 != "" { sub(/@.*/, "", $8); print $8 }')

  # Defined, global or weak, visible names of the dynamic symbol table.
  syms=$(readelf --dyn-syms -W "$lib" |
    awk '$1 ~ /^[0-9]+:$/ && $7 != "UND" && ($5 == "GLOBAL" || $5 == "WEAK") &&
         $6 == "DEFAULT" && $4 != "SECTION" && $4 != "FILE" { sub(/@.*/, "", $8); print $8 }')
  check_exports <<<"$syms"
}

check_windows() {
  local objdump=x86_64-w64-mingw32-objdump
  need_tool $objdump mingw-w64
  local dump dlls bad exports
  dump=$($objdump -p "$lib" 2>/dev/null)
  if echo "$dump" | grep -q 'file format pei-x86-64' &&
     echo "$dump" | sed -n '/^Characteristics/,/^$/p' | grep -q -w DLL; then
    ok "PE32+ x86-64 DLL"
  else
    fail "not a PE32+ x86-64 DLL"
    return
  fi

  dlls=$(echo "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p')
  bad=$(echo "$dlls" | grep -v -i -x -e 'kernel32\.dll' -e 'msvcrt\.dll' | sed '/^$/d')
  if [ -z "$bad" ]; then
    ok "imports only KERNEL32.dll/msvcrt.dll (imports: $(echo "$dlls" | joined))"
  else
    fail "imports DLLs other than KERNEL32.dll/msvcrt.dll: $(echo "$bad" | joined)"
  fi

  # Member names under each DLL of the import tables (by name or by ordinal).
  check_imports "$IMPORTS_WINDOWS" < <(echo "$dump" |
    sed -n '/^The Import Tables/,/^The Export Tables/p' |
    awk '/^[[:space:]]*DLL Name:/ { on = 1; next }
         on && /^[[:space:]]*vma:/ { next }
         on && /^[[:space:]]*$/ { on = 0; next }
         on { print $NF }')

  # Names listed under the export name table, up to the next blank line.
  exports=$(echo "$dump" |
    awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
         on && /^[[:space:]]*$/ { on = 0 }
         on && /^[[:space:]]*\[[[:space:]]*[0-9]+\][[:space:]]+[^[:space:]]+$/ { print $NF }')
  check_exports <<<"$exports"
}

check_macos() {
  local objdump=llvm-objdump-14
  need_tool $objdump llvm-14
  local headers dylibs bad binds exports
  headers=$($objdump --macho --private-headers "$lib" 2>/dev/null)
  if echo "$headers" | awk '/MH_MAGIC_64/ { found = ($2 == "X86_64" && $5 == "BUNDLE") } END { exit !found }'; then
    ok "Mach-O x86-64 bundle (MH_BUNDLE)"
  else
    fail "not a Mach-O x86-64 bundle (need filetype BUNDLE, cputype X86_64)"
    return
  fi

  # Every kind of library load command: plain, weak, re-export, lazy, upward.
  dylibs=$(echo "$headers" |
    awk '/^[[:space:]]*cmd LC_(LOAD|LOAD_WEAK|REEXPORT|LAZY_LOAD|LOAD_UPWARD)_DYLIB$/ { want = 1; next }
         want && /^[[:space:]]*name / { print $2; want = 0 }')
  bad=$(echo "$dylibs" | grep -v -x '/usr/lib/libSystem\.B\.dylib' | sed '/^$/d')
  if [ -z "$bad" ]; then
    ok "loads only /usr/lib/libSystem.B.dylib (loads: $(echo "$dylibs" | joined))"
  else
    fail "loads libraries other than /usr/lib/libSystem.B.dylib: $(echo "$bad" | joined)"
  fi

  # Each bound symbol must come from libSystem; flat-namespace lookups
  # (-undefined dynamic_lookup) would bind from anywhere at load time.
  binds=$($objdump --macho --bind --lazy-bind "$lib" 2>/dev/null |
    awk '/^__/ { sub(/[[:space:]]+\(weak_import\)$/, ""); print $(NF - 1)" "$NF }')
  bad=$(echo "$binds" | grep -v '^libSystem ' | sed '/^$/d' | awk '{ print $2" (from "$1")" }')
  if [ -z "$bad" ]; then
    ok "binds symbols only from libSystem"
  else
    fail "binds symbols outside libSystem: $(echo "$bad" | paste -sd, - | sed 's/,/, /g')"
  fi

  local allowed
  allowed=$(sed -n '/symbols:/,/]/p' "$MACOS_STUB" | sed 's/.*symbols://' | tr -d '[],' | sorted)
  if [ -z "$allowed" ]; then
    fail "no symbol list in $MACOS_STUB"
  else
    check_imports "$allowed" < <(echo "$binds" | awk 'NF { print $2 }')
  fi

  exports=$($objdump --macho --exports-trie "$lib" 2>/dev/null |
    awk '/^0x[0-9A-Fa-f]+[[:space:]]+_/ { sub(/^_/, "", $2); print $2 }')
  check_exports <<<"$exports"
}

# The installed folder around the library: what the plug-in opens at start and on Help.
check_folder() {
  local dir missing= f
  dir=$(dirname "$lib")
  for f in res/strings.str res/tapstep.tif dialogs/tapstep.dlg TapStep.pdf; do
    [ -s "$dir/$f" ] || missing="$missing $f"
  done
  if [ -n "$missing" ]; then
    fail "its folder lacks:$missing"
  elif [ "$(head -c 5 "$dir/TapStep.pdf")" != "%PDF-" ]; then
    fail "its folder's TapStep.pdf is not a PDF"
  else
    ok "its folder holds res/, dialogs/ and TapStep.pdf"
  fi
}

# (The checks read from redirections, not pipes: a pipe would run them in a subshell and lose
# what they record in $failed.)

case $kind in
  linux) check_linux ;;
  windows) check_windows ;;
  macos) check_macos ;;
esac
check_folder

if [ $failed -ne 0 ]; then
  echo "FAIL: $lib is not a valid $kind plug-in library"
  exit 1
fi
echo "ok: $lib is a valid $kind plug-in library"
