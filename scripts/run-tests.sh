#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
#   run-tests.sh            the ordinary build (build/)
#   run-tests.sh --sanitize the AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/)
# With TDE_WERROR=ON in the environment (CI) compiler warnings are errors.  Root is used only to
# install packages; started through sudo, the build and the tests run as $SUDO_USER.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=as-user.sh
source "$top/scripts/as-user.sh"
"$top/scripts/install-deps.sh"
dir="$top/build"
opts=(-DTDE_WERROR="${TDE_WERROR:-OFF}")
if [ "${1:-}" = "--sanitize" ]; then
  dir="$top/build-asan"
  opts+=(-DTDE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  # intercept_tls_get_addr=0: GCC 12's runtime misreads a block of dynamic TLS that starts 16
  # bytes into a page (the JPEG decoder's, now and then), and the leak check at exit then
  # crashes (tests/build/DynamicTlsAtPageStart.cpp).  The leak check scans those blocks anyway,
  # as allocations of the dynamic loader.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$top/tests/support/lsan.supp"
fi
as_user "$top/scripts/build.sh" "$dir" -DTDE_BUILD_TESTS=ON "${opts[@]}"
as_user ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
