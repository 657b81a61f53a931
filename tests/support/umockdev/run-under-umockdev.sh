#!/bin/sh
# Runs a test program with umockdev's preload library, as umockdev-wrapper does.  In a
# sanitizer build the program loads libasan, which must come first among preloaded libraries.
prog=$1
asan=$(ldd "$prog" 2>/dev/null | awk '/libasan\.so/ { print $3; exit }')
preload=libumockdev-preload.so.0
[ -n "$asan" ] && preload="$asan:$preload"
LD_PRELOAD="$preload${LD_PRELOAD:+:$LD_PRELOAD}" exec "$@"
