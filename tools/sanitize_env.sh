# Sourced by tools/sanitize.sh and tools/soak.sh: the options under which
# programs of the sanitizer build run. Any undefined behaviour stops the
# program; leaks are checked at exit, those inside Mesa's GL driver being
# suppressed by tools/lsan_driver.supp. Sets `preload` to the driver's
# libraries: Mesa unloads its driver when a GL program closes its display,
# before the leak check at exit; preloaded, the driver stays mapped and its
# leaks keep a library name for the suppressions to match.
export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan_driver.supp:print_suppressions=0
libs=/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)
preload=""
for lib in "$libs/libEGL_mesa.so.0" "$libs/dri/swrast_dri.so"; do
  [ -e "$lib" ] && preload="$preload${preload:+:}$lib"
done
