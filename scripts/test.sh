#!/usr/bin/env bash
# Sets up, builds and runs every test, headless; then does the same under the sanitizers with the fuzz
# targets (scripts/sanitize.sh; QUILTRA_SANITIZE=0 leaves that out).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" "$@"
if [ "${QUILTRA_SANITIZE:-1}" != 0 ]; then
  ./scripts/sanitize.sh "$@"
fi
