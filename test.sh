#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: unit tests,
# the tools' tests and the real window under a private Xvfb display.
set -uo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh all || exit 1
jobs=$(nproc)

# Named, since ./run.sh may have configured build/ without them.
cmake -S . -B build -DRAYCASTER_TESTS=ON -DRAYCASTER_TOOLS=ON || exit 1
cmake --build build -j "$jobs" || exit 1

# Displays of our own, so that window tests neither need nor disturb a desktop:
# the usual one, and one whose server has only its built-in fonts, where the
# system's error box cannot be drawn and the program shows its own.
xvfb_pids=()
trap 'kill "${xvfb_pids[@]}" 2>/dev/null' EXIT
# Starts an Xvfb with the options after the first and exports the variable
# named first as its display.
start_xvfb() {
  local name=$1 log
  shift
  log=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp "$@" 3>"$log" >/dev/null 2>&1 &
  xvfb_pids+=($!)
  for _ in $(seq 50); do [ -s "$log" ] && break; sleep 0.1; done
  [ -s "$log" ] || { echo "test.sh: Xvfb $* did not start"; exit 1; }
  export "$name=:$(head -n1 "$log")"
}
start_xvfb DISPLAY
start_xvfb RAYCASTER_BUILTIN_FONTS_DISPLAY -fp built-ins
export SDL_VIDEODRIVER=x11

# A weston for the program as a native Wayland client, its output a window on
# an X display of its own (so its keys never meet the X11 tests' focus), at
# scale 2, so that frames must fill the output's device pixels. Its pointer is
# a blank cursor theme, so that no pointer is drawn into the pictures the tests
# compare. Its idle time is off; a second one, whose output goes to sleep after
# three idle seconds, is for the tests of a window the compositor stops showing.
weston_runtime=$(mktemp -d)  # private, 0700, as Wayland wants
trap 'kill "${xvfb_pids[@]}" 2>/dev/null; rm -rf "$weston_runtime"' EXIT
# Starts a weston on the socket named first, idle for the seconds second (0:
# never), and exports the variables named third and fourth as its socket and
# the X display of its output window.
start_weston() {
  local socket=$1 idle=$2 socket_variable=$3 x11_variable=$4
  local cursors=$weston_runtime/icons/blank/cursors
  mkdir -p "$cursors"
  # An Xcursor file of one transparent 1x1 image: header, table of contents, image.
  local one='\1\0\0\0' zero='\0\0\0\0' image='\2\0\xfd\xff'
  printf "Xcur\\x10\\0\\0\\0\\0\\0\\1\\0$one$image$one\\x1c\\0\\0\\0\\x24\\0\\0\\0$image$one$one$one$one$zero$zero$zero$zero" \
    >"$cursors/left_ptr"
  # Every cursor weston's shell sets, or it ends at the first one missing (a resize's).
  local name
  for name in bottom_left_corner bottom_right_corner bottom_side grabbing left_side right_side top_left_corner \
    top_right_corner top_side xterm hand1 watch dnd-move dnd-copy dnd-none; do
    ln -sf left_ptr "$cursors/$name"
  done
  printf '[core]\nidle-time=%s\n[shell]\npanel-position=none\nlocking=false\ncursor-theme=blank\n' "$idle" \
    >"$weston_runtime/$socket.ini"
  start_xvfb "$x11_variable"
  XDG_RUNTIME_DIR=$weston_runtime XCURSOR_PATH=$weston_runtime/icons DISPLAY=${!x11_variable} \
    weston --backend=x11-backend.so --use-pixman --socket="$socket" --width=800 --height=500 --scale=2 \
    --idle-time="$idle" --debug --config="$weston_runtime/$socket.ini" >"$weston_runtime/$socket.log" 2>&1 &
  xvfb_pids+=($!)
  for _ in $(seq 50); do [ -S "$weston_runtime/$socket" ] && break; sleep 0.1; done
  [ -S "$weston_runtime/$socket" ] || { echo "test.sh: weston did not start"; cat "$weston_runtime/$socket.log"; exit 1; }
  export XDG_RUNTIME_DIR=$weston_runtime XCURSOR_PATH=$weston_runtime/icons XCURSOR_THEME=blank
  export "$socket_variable=$socket"
}
start_weston raycaster-test 0 RAYCASTER_WAYLAND_DISPLAY RAYCASTER_WAYLAND_X11_DISPLAY
start_weston raycaster-sleeping 3 RAYCASTER_SLEEPING_WAYLAND_DISPLAY RAYCASTER_SLEEPING_WAYLAND_X11_DISPLAY

passed=0
failed=0
# Runs one ctest stage and adds its counts to the totals.
stage() {
  local name=$1
  shift
  echo "== $name"
  local log
  log=$(mktemp)
  "$@" 2>&1 | tee "$log"
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n1)
  if [ -z "$line" ]; then
    echo "test.sh: stage '$name' reported no tests"
    failed=$((failed + 1))
    return
  fi
  local total bad
  bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
}

# The Windows program's window tests (label wine) run in the Windows stage below.
stage "tests" ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600 -LE wine

# SDL's window surface as SDL_FRAMEBUFFER_ACCELERATION=1 makes it, through a
# renderer: SDL then replaces its X11 window under the program, and the old
# window's end must not be taken for the program's own.
stage "SDL's window surface through its renderer" env SDL_FRAMEBUFFER_ACCELERATION=1 \
  ctest --test-dir build --output-on-failure --timeout 600 \
  -R 'PresentTest\..*/WindowSurface(Smaller|Exact)OnX11|DestroyedFromOutsideTest\..*/WindowSurface'

# SDL's portable path: the program built without its X11 and Wayland parts,
# showing frames through SDL's window surface, under the X11 rows of the
# window tests built above. The rows left out test those parts themselves: a
# covered window and one destroyed by another client are seen through them, and
# buffers held by the tests' own compositor are the Wayland part's.
if cmake -S . -B build-portable -DRAYCASTER_SDL_DISPLAY_PARTS=OFF -DRAYCASTER_TESTS=OFF -DRAYCASTER_TOOLS=OFF \
  >/dev/null && cmake --build build-portable -j "$jobs" --target raycaster; then
  stage "window tests through SDL's window surface" env RAYCASTER_TEST_PROGRAM="$PWD/build-portable/raycaster" \
    ctest --test-dir build --output-on-failure -L window -LE soak --timeout 600 \
    -E 'OnWayland|PresentTest|SleepingOutput|HeldBuffers|DestroyedFromOutside|/Covered'
else
  echo "test.sh: the build without SDL's X11 and Wayland parts failed"
  failed=$((failed + 1))
fi

# The page built for the browser, with the drawing tests built for WebAssembly
# and run by node; then the page's tests in a headless Chromium, against the
# snapshot tool's frames of the build above, counted from node's test runner.
rm -f build-web/raycaster.html build-web/raycaster-bench.html
stage "web build and its drawing tests" scripts/build-web.sh --test
echo "== browser tests"
if [ -s build-web/raycaster.html ]; then
  browser_log=$(mktemp)
  timeout 900 tests/web/run.sh 2>&1 | tee "$browser_log"
  browser_passed=$(grep -E '^(ℹ|#) pass [0-9]+$' "$browser_log" | tail -n1 | grep -Eo '[0-9]+$')
  browser_failed=$(grep -E '^(ℹ|#) fail [0-9]+$' "$browser_log" | tail -n1 | grep -Eo '[0-9]+$')
  if [ -n "$browser_passed" ] && [ -n "$browser_failed" ]; then
    passed=$((passed + browser_passed))
    failed=$((failed + browser_failed))
  else
    echo "test.sh: the browser tests reported no counts"
    failed=$((failed + 1))
  fi
else
  echo "test.sh: no page was built, so the browser tests did not run"
  failed=$((failed + 1))
fi

# The Windows program, cross-built with MinGW-w64 into build-windows/: its
# loader and drawing tests under wine, its window driven as the Linux one is
# on a display of its own, its zip unpacked and run from its own folder, and
# its installer run silently, each package check counted as one test.
echo "== Windows build"
if scripts/build-windows.sh; then
  stage "Windows tests under wine" scripts/wine-test.sh \
    ctest --test-dir build-windows --output-on-failure -j "$jobs" --timeout 300
  start_xvfb RAYCASTER_WINE_DISPLAY
  stage "Windows window tests under wine" env DISPLAY="$RAYCASTER_WINE_DISPLAY" \
    RAYCASTER_WINDOWS_PROGRAM="$PWD/build-windows/raycaster.exe" scripts/wine-test.sh \
    ctest --test-dir build -L wine --output-on-failure --timeout 300
  echo "== Windows zip and installer"
  package_dir=$(mktemp -d)
  version=$(sed -nE 's/^project\(raycaster VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
  if scripts/package-windows.sh build-windows "$package_dir" >/dev/null; then
    frame_program=build-windows/tests/windows/window-frame.exe
    for check in "tests/windows/check-zip.sh $package_dir/raycaster-$version-windows-x64.zip build/raycaster-snapshot $frame_program" \
      "tests/windows/check-installer.sh $package_dir/raycaster-$version-windows-x64-setup.exe $version"; do
      # shellcheck disable=SC2086  # each check is a command and its arguments
      if DISPLAY=$RAYCASTER_WINE_DISPLAY scripts/wine-test.sh $check; then
        passed=$((passed + 1))
      else
        failed=$((failed + 1))
      fi
    done
  else
    echo "test.sh: the Windows packages were not made"
    failed=$((failed + 2))
  fi
  rm -rf "$package_dir"
else
  echo "test.sh: the Windows build failed"
  failed=$((failed + 1))
fi

# The arm64 program, cross-built into build-arm64/ (scripts/build-arm64.sh):
# its world, drawing, platform, app, snapshot and loader tests under qemu;
# the native snapshot tool's frames and traces against its own over random
# scenes, counted as one test; and its window driven by the native window
# tests' X11 rows on displays of its own, each frame compared with the native
# snapshot tool's. Left out: the Wayland rows, which need the weston displays
# the rows above are using and add no arm64 code of their own; the row run as
# another user, who cannot write the arm64 program's copy into the test's
# folder (tests/arm64/program-under-qemu.sh); and the soak, benchmark,
# package and script tests, which are not about the processor (the script
# tests run ./run.sh, which builds and runs the native program).
echo "== arm64 build"
if scripts/build-arm64.sh; then
  stage "arm64 tests under qemu" ctest --test-dir build-arm64 --output-on-failure -j "$jobs" --timeout 600 \
    -LE 'window|wine|soak|bench|release|install|scripts'
  echo "== arm64 frames against the native ones"
  if tests/arm64/same-bits.sh build/raycaster-snapshot build-arm64/raycaster-snapshot data/map1.txt 400; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
  start_xvfb RAYCASTER_ARM64_DISPLAY
  start_xvfb RAYCASTER_ARM64_BUILTIN_FONTS_DISPLAY -fp built-ins
  stage "arm64 window tests under qemu" env DISPLAY="$RAYCASTER_ARM64_DISPLAY" \
    RAYCASTER_BUILTIN_FONTS_DISPLAY="$RAYCASTER_ARM64_BUILTIN_FONTS_DISPLAY" \
    RAYCASTER_ARM64_PROGRAM="$PWD/build-arm64/raycaster" RAYCASTER_TEST_PROGRAM="$PWD/tests/arm64/program-under-qemu.sh" \
    ctest --test-dir build --output-on-failure -L window -LE soak --timeout 600 \
    -E 'OnWayland|PresentTest|SleepingOutput|HeldBuffers|/UnreadableMap'
else
  echo "test.sh: the arm64 build failed"
  failed=$((failed + 1))
fi

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# without the soak, the benchmarks and the release check. SDL draws through its
# own software path here: the GL driver it would load leaks at exit from code
# that is unloaded by then, which no suppression can name. lsan.supp names the
# other libraries.
# The Wayland rows hide zenity's folder from the program, and with it the
# symbolizer that names a report's lines, so its place is given.
sanitizer_env=(
  ASAN_OPTIONS=check_initialization_order=1:detect_stack_use_after_return=1
  LSAN_OPTIONS=suppressions=$PWD/tests/robustness/lsan.supp:print_suppressions=0
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
  ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer || true)
)
# The Wayland rows, on weston and on the tests' own compositor, run apart: SDL
# loads the EGL and Mesa libraries for every Wayland window and loses memory in
# them, and they are unloaded before the leak check. Unwound in full, those
# stacks pass through SDL, which tests/window/lsan-wayland.supp names. The
# slow unwinder deadlocks in Mesa's compiled shaders, so the present rows that
# draw through SDL's renderer are left out.
wayland_rows='OnWayland|SleepingOutput|HeldBuffers'
wayland_suppressions=$weston_runtime/lsan-wayland.supp
cat tests/robustness/lsan.supp tests/window/lsan-wayland.supp >"$wayland_suppressions"
if cmake -S . -B build-asan -DRAYCASTER_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
  cmake --build build-asan -j "$jobs"; then
  stage "tests under sanitizers" env "${sanitizer_env[@]}" \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -LE 'soak|bench|release|wine' \
    -E "$wayland_rows"
  stage "Wayland rows under sanitizers" env "${sanitizer_env[@]}" "${sanitizer_env[0]}:fast_unwind_on_malloc=0" \
    LSAN_OPTIONS=suppressions=$wayland_suppressions:print_suppressions=0 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -R "$wayland_rows" \
    -E 'PresentTest\..*/(Texture|WindowSurface).*OnWayland'
else
  echo "test.sh: the sanitizer build failed"
  failed=$((failed + 1))
fi

# A minute of fuzzing the map loader, counted as one test.
echo "== fuzz"
if scripts/fuzz.sh 60; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

echo
echo "summary: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
