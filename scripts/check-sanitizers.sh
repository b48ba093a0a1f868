#!/usr/bin/env bash
# Builds the two sanitizer builds and runs the tests under each (after scripts/setup.sh has installed the tools):
#   build-asan: every test under AddressSanitizer + UndefinedBehaviorSanitizer (clang);
#   build-tsan: the threaded tests under ThreadSanitizer (gcc), with scripts/tsan-suppressions.txt.
# Exit status 0 when both runs are clean.
set -euo pipefail
cd "$(dirname "$0")/.."

# The programs whose tests run threads: the poller and lines polled side by side, the archive writer, the journal
# read-out, the configurator's transfers, the simulator, the worker-to-GUI task queue, the device I/O library
# against the test support's scripted devices and vkp-monitor (its line, archive and MQTT threads, as a
# process). tests_main_window stays out: its reports lie in glibc's tzset and inside Qt, which this build does
# not instrument.
threaded=(tests_panel_live tests_panel_session tests_archive tests_journal tests_configurator tests_simulator tests_common
          tests_device_io tests_monitor)
export QT_QPA_PLATFORM=offscreen
status=0

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: every test"
scripts/sanitizer-build.sh asan
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j2 || status=1

echo "== ThreadSanitizer: ${threaded[*]}"
scripts/sanitizer-build.sh tsan "${threaded[@]}"
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan-suppressions.txt halt_on_error=0 second_deadlock_stack=1"
mkdir -p build-tsan/logs
for t in "${threaded[@]}"; do
  log=build-tsan/logs/$t.log
  filter=()
  # Its point is a pipe filled faster than the test reads it, which the slow TSan build does not guarantee;
  # the ordinary and ASan runs keep it.
  [ "$t" = tests_simulator ] && filter=(--gtest_filter=-SimulatorInstrument.AnUnreadStandardOutputNeverHoldsTheLine)
  # The real save dialog runs Qt's own file-system watcher thread, whose reports lie inside the uninstrumented
  # Qt libraries (sometimes without symbols, so no suppression can name them); our read-out's threads are
  # covered by the other journal tests, which answer the dialog through IReportDesktop.
  [ "$t" = tests_journal ] && filter=(--gtest_filter=-QtReportDesktop*)
  if build-tsan/bin/"$t" "${filter[@]}" >"$log" 2>&1; then
    echo "$t: clean ($(grep -E '^\[  PASSED  \]' "$log"))"
  else
    echo "$t: FAILED (log: $log)" >&2
    grep -E -A24 "^WARNING: ThreadSanitizer|^\[  FAILED  \]" "$log" | head -80 >&2
    status=1
  fi
done
exit $status
