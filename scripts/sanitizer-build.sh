#!/usr/bin/env bash
# Configures and builds one sanitizer build in a folder of its own:
#   scripts/sanitizer-build.sh asan [TARGET...]   build-asan: clang, AddressSanitizer + UndefinedBehaviorSanitizer,
#                                                 with the libFuzzer targets of fuzz/
#   scripts/sanitizer-build.sh tsan [TARGET...]   build-tsan: gcc, ThreadSanitizer
# Without targets it builds everything. Expects what scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."

kind=${1:?"usage: $0 asan|tsan [TARGET...]"}
shift
case "$kind" in
  asan) compilers=(clang clang++)
        options=(-DVKP_SANITIZE_ADDRESS=ON -DVKP_FUZZ=ON) ;;
  # gcc's ThreadSanitizer: clang 14's runtime stops with an internal check failure when QProcess starts a
  # program with clone().
  tsan) compilers=(gcc g++)
        options=(-DVKP_SANITIZE_THREAD=ON) ;;
  *) echo "usage: $0 asan|tsan [TARGET...]" >&2; exit 2 ;;
esac

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
[ "${CI:-}" = true ] && options+=(-DVKP_WERROR=ON)
# The compilers through the environment: they choose only when the folder is configured the first time.
CC=${compilers[0]} CXX=${compilers[1]} cmake -S . -B "build-$kind" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${launcher[@]}" "${options[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "build-$kind" "${targets[@]}"
