#!/usr/bin/env bash
# Builds Quiltra with clang under AddressSanitizer and UndefinedBehaviorSanitizer, fuzz targets included,
# into build-asan/ (SANITIZE_BUILD_DIR) and runs every test there with LeakSanitizer on. The fuzz
# targets' tests replay their seeds and fuzz briefly. Extra arguments go to CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
dir=${SANITIZE_BUILD_DIR:-build-asan}
if [ ! -f "$dir/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQUILTRA_SANITIZE=ON -DQUILTRA_BUILD_FUZZ=ON -DQUILTRA_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
fi
# Programs the build runs (the resource compiler, the generators) are checked as well.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
cmake --build "$dir" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" "$@"
