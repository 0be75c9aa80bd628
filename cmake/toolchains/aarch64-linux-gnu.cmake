# Cross-compiles for 64-bit ARM Linux with Debian's cross compiler and the arm64 (multiarch) packages of
# the libraries; what was built runs here under qemu-user (tests and the demo alike).
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
#
# scripts/ci-arm64.sh installs the compiler, qemu-user and the arm64 libraries. Tools the build runs
# (the sound synthesiser) are built for the build machine in a host build of their own (cmake/vz.cmake).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch: the arm64 libraries live in /usr/lib/aarch64-linux-gnu beside the host's and share the
# headers; Debian's triplet pkg-config reads only the arm64 .pc files.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# Tests, test discovery and scripts run the arm64 programs through user-mode emulation; qemu finds the
# arm64 loader and libraries where multiarch put them.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 CACHE STRING "runs arm64 programs here")

# Programs (python, sh) are the host's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
