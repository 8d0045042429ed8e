# Cross-compiling for 64-bit ARM Linux with Debian's cross compiler (package
# crossbuild-essential-arm64) against the arm64 libraries installed beside the
# machine's own (multiarch, as libsdl2-dev:arm64). Where qemu-user is
# installed, ctest runs the tests under it; the arm64 libc and its loader are
# in the machine's own root then, so qemu needs no other one.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triple aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# pkg-config reads the arm64 libraries' files alone, and dpkg-buildflags gives
# arm64's hardening.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${triple}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{DEB_HOST_ARCH} arm64)

find_program(RAYCASTER_QEMU NAMES qemu-aarch64-static qemu-aarch64)
if(RAYCASTER_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RAYCASTER_QEMU})
endif()
# The tests are listed when ctest runs them, under the emulator, not at build time.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
