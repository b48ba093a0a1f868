#!/usr/bin/env bash
# Checks the installed programs as a user meets them: every library found (our own from the installed
# folder, run paths relative to it), the configurator and the simulator read both device libraries from the
# installed plug-in folder, the command-line programs' --help matches their manual pages, the desktop entries
# are valid and name installed commands and icons, the udev rule for USB adapters is sound.
# Usage: check-install.sh BUILD_DIR      installs the build into a temporary prefix and checks it there
#        check-install.sh --prefix DIR   checks what is installed in DIR (/usr for the package)
set -uo pipefail
export LC_ALL=C.UTF-8
unset LD_LIBRARY_PATH

work=$(mktemp -d)
failures=0
started=()

cleanup() {
  for pid in "${started[@]}"; do kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The programs run with their own folders in the temporary tree, never the user's.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"

if [ "${1:-}" = --prefix ] && [ $# -eq 2 ]; then
  prefix=$2
elif [ $# -eq 1 ]; then
  prefix=$work/usr
  if ! cmake --install "$1" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install into $prefix" >&2
    exit 1
  fi
else
  echo "Usage: check-install.sh BUILD_DIR | --prefix DIR" >&2
  exit 2
fi
lib=$prefix/lib/vkp417

commands=(CPL_VKP417_Lift vkp417-configurator vkp417-sim vkp-archive vkp-scan vkp-monitor vkp-config)

check_layout() {
  local path command
  for path in lib/vkp417/CPL_VKP417_Lift lib/vkp417/configurator lib/vkp417/vkp417-sim lib/vkp417/vkp-archive \
              lib/vkp417/vkp-scan lib/vkp417/vkp-config share/man/man1/vkp-config.1.gz \
              lib/vkp417/vkp-monitor lib/systemd/system/vkp-monitor.service \
              share/doc/vkp417/examples/vkp-monitor.ini share/man/man1/vkp-monitor.1.gz \
              lib/vkp417/libVKP417DLL.so.1 lib/vkp417/libtarvesk_io.so.1 \
              lib/vkp417/plugins/VKP417L.so lib/vkp417/plugins/VKP417.so \
              share/man/man1/vkp417-sim.1.gz share/man/man1/vkp-archive.1.gz share/man/man1/vkp-scan.1.gz \
              share/doc/vkp417/copyright share/doc/vkp417/README.Debian; do
    [ -e "$prefix/$path" ] || fail "not installed: $path"
  done
  for command in "${commands[@]}"; do
    path=$prefix/bin/$command
    [ -L "$path" ] && [[ $(readlink "$path") == ../lib/vkp417/* ]] && [ -x "$path" ] ||
      fail "$path is not a relative link to a program in lib/vkp417"
  done
}

# Every ELF file of the installed folder: run path only relative to itself, every needed library found,
# our own link libraries from the installed folder.
check_libraries() {
  local file runpath deps
  while IFS= read -r file; do
    runpath=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
    [ -z "$runpath" ] || [ "$runpath" = '$ORIGIN' ] || fail "$file: run path $runpath"
    deps=$(ldd "$file" 2>&1) || fail "$file: ldd failed: $deps"
    if grep -q "not found" <<<"$deps"; then
      fail "$file: missing libraries: $(grep "not found" <<<"$deps" | tr -s ' \t' ' ')"
    fi
    if grep -E "lib(VKP417DLL|tarvesk_io)\.so" <<<"$deps" | grep -vqF "=> $lib/"; then
      fail "$file: a link library from outside the installed folder: $deps"
    fi
  done < <(find "$lib" -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' sh {} \; -print)
  [ -e "$lib/configurator" ] || fail "the panel would not find the configurator beside itself"
}

# The configurator as the menu starts it, on the offscreen screen: its scan of plugins/ is logged before
# the device selection opens, which is as far as it goes here.
check_configurator_plugins() {
  local log=$work/configurator.log line="" pid
  QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="vkp.configurator.debug=true" "$prefix/bin/vkp417-configurator" >"$log" 2>&1 &
  pid=$!
  started+=("$pid")
  for _ in $(seq 1 600); do
    line=$(grep -m1 "device libraries found in" "$log")
    [ -n "$line" ] || ! kill -0 "$pid" 2>/dev/null && break
    sleep 0.1
  done
  [ "$line" = "vkp.configurator: device libraries found in \"$lib/plugins\" : 2" ] ||
    fail "the installed configurator did not find both device libraries: ${line:-$(cat "$log")}"
}

# The simulator reads its settings table from the installed device library of each model.
check_simulator_models() {
  local model out
  for model in VKP417L VKP417; do
    if ! out=$(echo quit | timeout 60 "$prefix/bin/vkp417-sim" --model "$model" --link "install-$model" 2>&1); then
      fail "the installed vkp417-sim cannot play $model: $out"
    fi
  done
}

normalise() {
  sed -e 's/[‐‑−–]/-/g' -e "s/[‘’]/'/g" -e 's/[“”]/"/g' | tr -s '\t ' '  ' | sed -e 's/^ //' -e 's/ $//'
}

# The lines of a --help text as the manual page must hold them: each usage without its "Usage:", each
# paragraph, each indented entry with its continuation lines; headings (ending in ":") are the page's own.
help_items() {
  awk '
    function flush() { if (p != "") print p; p = "" }
    /^$/ { flush(); next }
    /^(Usage|Использование): / { flush(); sub(/^[^:]*: /, ""); print; next }
    /^  [^ ]/ { flush(); p = $0; next }
    /^   / { p = p " " $0; next }
    { if (p ~ /^  /) flush(); p = (p == "" ? $0 : p " " $0) }
    END { flush() }' | normalise | grep -v ':$'
}

manual_text() {
  zcat "$prefix/share/man/man1/$1.1.gz" | groff -k -man -Tutf8 -P-cbou -rLL=2000n 2>/dev/null |
    tr '\n' ' ' | normalise
}

# check_help_matches_manual PROGRAM HELP_TEXT
check_help_matches_manual() {
  local program=$1 help=$2 manual item
  manual=$(manual_text "$program")
  [ -n "$manual" ] || { fail "$program: the manual page does not render"; return; }
  while IFS= read -r item; do
    grep -qF -- "$item" <<<"$manual" || fail "$program: --help says what the manual page does not: $item"
  done < <(help_items <<<"$help")
  local extra
  extra=$(comm -13 <(grep -o -- '--[a-z-]*' <<<"$help" | sort -u) <(grep -o -- '--[a-z-]*' <<<"$manual" | sort -u))
  [ -z "$extra" ] || fail "$program: the manual page names options --help does not: $extra"
}

check_command_line_programs() {
  local help command
  help=$("$prefix/bin/vkp417-sim" --help) || fail "vkp417-sim --help failed"
  check_help_matches_manual vkp417-sim "$help"
  help=$("$prefix/bin/vkp-archive" --help) || fail "vkp-archive --help failed"
  for command in list dump check starts; do
    help+=$'\n\n'$("$prefix/bin/vkp-archive" "$command" --help) || fail "vkp-archive $command --help failed"
  done
  check_help_matches_manual vkp-archive "${help//"$XDG_DATA_HOME"/\$XDG_DATA_HOME}"
  help=$("$prefix/bin/vkp-scan" --help) || fail "vkp-scan --help failed"
  check_help_matches_manual vkp-scan "$help"
  help=$("$prefix/bin/vkp-monitor" --help) || fail "vkp-monitor --help failed"
  check_help_matches_manual vkp-monitor "$help"
  help=$("$prefix/bin/vkp-config" --help) || fail "vkp-config --help failed"
  check_help_matches_manual vkp-config "$help"
}

check_desktop_entries() {
  local entry command icon
  for entry in vkp417-control-panel vkp417-configurator; do
    entry=$prefix/share/applications/$entry.desktop
    [ -f "$entry" ] || { fail "not installed: $entry"; continue; }
    desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
    command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -x "$prefix/bin/$command" ] || fail "$entry: Exec names no installed command: $command"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" 2>/dev/null ||
      fail "$entry: no SVG icon $icon in hicolor/scalable/apps"
  done
}

# The udev rule for USB adapters: udevadm's own check where this udev has one, else our reading of the rule
# syntax (each line a comma-separated list of KEY[{NAME}]OP"VALUE" with an operator that fits the key, every
# GOTO with its LABEL), and the two things it is for.
check_udev_rule() {
  local rule=$prefix/lib/udev/rules.d/60-vkp417-serial.rules
  [ -f "$rule" ] || { fail "not installed: lib/udev/rules.d/60-vkp417-serial.rules"; return; }
  if udevadm verify --help >/dev/null 2>&1; then
    udevadm verify "$rule" >/dev/null || fail "udevadm verify $rule"
  else
    local problems
    problems=$(udev_rule_problems <"$rule")
    [ -z "$problems" ] || fail "$rule: $problems"
  fi
  grep -qE '^SUBSYSTEM=="usb-serial", DRIVER=="ftdi_sio", ATTR\{latency_timer\}="1"$' "$rule" ||
    fail "$rule does not set the FTDI latency timer to 1 ms"
  local vendor
  for vendor in 0403 1a86 10c4; do
    grep -E 'ENV\{ID_MM_DEVICE_IGNORE\}="1"' "$rule" | grep -qE "idVendor\}==\"([0-9a-f|]*\|)?$vendor(\|[0-9a-f|]*)?\"" ||
      fail "$rule does not keep ModemManager away from vendor $vendor"
  done
}

# Prints what is wrong with the udev rules on standard input, nothing for a sound file.
udev_rule_problems() {
  awk '
    function problem(text) { printf "line %d: %s; ", NR, text }
    /^[ \t]*(#|$)/ { next }
    {
      line = $0
      while (line != "") {
        if (!match(line, /^[ \t]*[A-Z_]+(\{[A-Za-z0-9_]+\})?(==|!=|\+=|-=|:=|=)"[^"]*"[ \t]*/)) {
          problem("not a KEY OP \"VALUE\" list at: " line); next
        }
        item = substr(line, 1, RLENGTH); line = substr(line, RLENGTH + 1)
        sub(/^[ \t]+/, "", item)
        key = item; sub(/[{=!+:-].*/, "", key)
        op = item; sub(/^[A-Z_]+(\{[A-Za-z0-9_]+\})?/, "", op); sub(/".*/, "", op)
        value = item; sub(/^[^"]*"/, "", value); sub(/".*/, "", value)
        matching = key ~ /^(ACTION|DEVPATH|KERNEL|KERNELS|NAME|SUBSYSTEM|SUBSYSTEMS|DRIVER|DRIVERS|ATTR|ATTRS|SYSCTL|TAG|TAGS|ENV|CONST|TEST|PROGRAM|RESULT|SYMLINK)$/
        assigning = key ~ /^(ATTR|ENV|TAG|SYMLINK|OWNER|GROUP|MODE|NAME|RUN|IMPORT|LABEL|GOTO|OPTIONS|SECLABEL|SYSCTL)$/
        if ((op == "==" || op == "!=") && !matching) problem(key " cannot be compared")
        else if (op != "==" && op != "!=" && !assigning) problem(key " cannot be assigned")
        if (key == "GOTO") wanted[value] = NR
        if (key == "LABEL") labels[value] = 1
        if (line != "" && !sub(/^,[ \t]*/, "", line)) { problem("no comma before: " line); next }
      }
    }
    END { for (label in wanted) if (!(label in labels)) printf "line %d: GOTO without LABEL %s; ", wanted[label], label }'
}

check_layout
check_libraries
check_configurator_plugins
check_simulator_models
check_command_line_programs
check_desktop_entries
check_udev_rule

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed in $prefix: every check passed"
