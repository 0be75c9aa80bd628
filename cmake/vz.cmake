# Build helpers shared by every module, test and benchmark.
#
#   vz_module(NAME SOURCES a.cpp ... DEPS vz_core ... [PUBLIC_DEPS ...])
#       a static library vz_NAME; include paths are from the repository root
#       ("engine/core/GameObject.h").
#   vz_test(NAME SOURCES ... DEPS ...)      a GoogleTest executable registered with CTest
#   vz_bench(NAME SOURCES ... DEPS ...)     a Google Benchmark executable
#
# Modules that register component types are linked whole into executables
# (vz_link_whole), so their static registration blocks are never dropped.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest QUIET)
find_package(benchmark QUIET)

set(VZ_WARNINGS -Wall -Wextra -Wshadow -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
# Floating point rounds the same on every machine: GCC would otherwise fuse a*b+c into one
# multiply-add where the processor has one (arm64 always does, x86-64's baseline does not), so a sound,
# a physics step or a seeded run would come out differently on a phone.
add_compile_options(-ffp-contract=off)
set(VZ_SAN_FLAGS "")
option(VZ_FUZZ "Build the libFuzzer targets (needs clang): every library with coverage and the sanitizers" OFF)
if(VZ_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VZ_SANITIZE)
  set(VZ_SAN_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${VZ_SAN_FLAGS})
  add_link_options(${VZ_SAN_FLAGS})
endif()

# Each of the many test executables carries the debug information of the whole game: compressed, a build
# tree takes a third of the disk.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,--compress-debug-sections=zlib" VZ_LINKER_COMPRESSES_DEBUG)
if(VZ_LINKER_COMPRESSES_DEBUG)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# A program records only the shared libraries it calls: the game starts without SDL2 and OpenAL (whose
# functions engine/platform/libs stands in for) and without libcurl, and loads each on first use.
add_link_options(LINKER:--as-needed)

set_property(GLOBAL PROPERTY VZ_WHOLE_MODULES "")

function(vz_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(vz_${name} STATIC ${M_SOURCES})
  target_include_directories(vz_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(vz_${name} PRIVATE ${VZ_WARNINGS})
  target_link_libraries(vz_${name} PUBLIC ${M_DEPS} ${M_PUBLIC_DEPS})
  set_property(GLOBAL APPEND PROPERTY VZ_WHOLE_MODULES vz_${name})
endfunction()

# Links every module, whole, into an executable: what the game and scene tests use.
# The archives are given whole by file, then as ordinary targets for their usage requirements: a module
# reached both ways through another module's dependencies cannot take CMake's WHOLE_ARCHIVE feature.
function(vz_link_all target)
  get_property(mods GLOBAL PROPERTY VZ_WHOLE_MODULES)
  set(files "")
  foreach(m IN LISTS mods)
    list(APPEND files "$<TARGET_FILE:${m}>")
  endforeach()
  target_link_libraries(${target} PRIVATE "-Wl,--whole-archive" ${files} "-Wl,--no-whole-archive" ${mods})
endfunction()

function(vz_test name)
  cmake_parse_arguments(T "ALL" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT GTest_FOUND)
    return()
  endif()
  add_executable(test_${name} ${T_SOURCES})
  target_compile_options(test_${name} PRIVATE ${VZ_WARNINGS})
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  if(T_ALL)
    # The module list is complete only once every folder is read.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vz_link_all test_${name})")
  endif()
  # VZ_EMULATOR: what runs another program of this build (the game) from a test; empty natively.
  string(JOIN " " emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
  target_compile_definitions(test_${name} PRIVATE VZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VZ_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                                  VZ_EMULATOR="${emulator}")
  include(GoogleTest)
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                       PROPERTIES LABELS "${T_LABELS}")
endfunction()

function(vz_bench name)
  cmake_parse_arguments(B "ALL" "" "SOURCES;DEPS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(bench_${name} ${B_SOURCES})
  target_compile_options(bench_${name} PRIVATE ${VZ_WARNINGS})
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_${name} PRIVATE ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
  if(B_ALL)
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vz_link_all bench_${name})")
  endif()
  target_compile_definitions(bench_${name} PRIVATE VZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

#   vz_host_tool(TARGET)
#       marks an executable the build itself runs (a generator) and sets VZ_HOST_TOOL_<TARGET> to the
#       command that runs it on the build machine, VZ_HOST_TOOL_<TARGET>_DEPENDS to what a custom
#       command running it depends on. A native build runs the target. A cross build must not run what
#       it compiles for the target: it builds the same tools from this tree with the build machine's
#       compiler in <build>/host-tools (one ExternalProject, no tests) and runs those.
set(VZ_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools CACHE INTERNAL "")
function(vz_host_tool target)
  if(NOT CMAKE_CROSSCOMPILING)
    set(VZ_HOST_TOOL_${target} $<TARGET_FILE:${target}> PARENT_SCOPE)
    set(VZ_HOST_TOOL_${target}_DEPENDS ${target} PARENT_SCOPE)
    return()
  endif()
  file(RELATIVE_PATH rel ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  set(exe ${VZ_HOST_TOOLS_DIR}/${rel}/${target})
  set_property(GLOBAL APPEND PROPERTY VZ_HOST_TOOLS ${target})
  set_property(GLOBAL APPEND PROPERTY VZ_HOST_TOOL_FILES ${exe})
  set(VZ_HOST_TOOL_${target} ${exe} PARENT_SCOPE)
  set(VZ_HOST_TOOL_${target}_DEPENDS ${exe} vz_host_tools PARENT_SCOPE)
endfunction()

function(_vz_add_host_tools)
  get_property(tools GLOBAL PROPERTY VZ_HOST_TOOLS)
  get_property(files GLOBAL PROPERTY VZ_HOST_TOOL_FILES)
  if(NOT tools)
    return()
  endif()
  set(targets "")
  foreach(t IN LISTS tools)
    list(APPEND targets --target ${t})
  endforeach()
  include(ExternalProject)
  # No toolchain file is passed on: the inner build uses the build machine's compiler and libraries.
  # It is built as the native build is (RelWithDebInfo), whatever the outer build type.
  # CMAKE_BUILD_PARALLEL_LEVEL in the environment sets its parallel compiles.
  ExternalProject_Add(vz_host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${VZ_HOST_TOOLS_DIR}
    PREFIX ${CMAKE_BINARY_DIR}/host-tools-ep
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_TESTS=OFF -DVZ_BENCH=OFF
    # Configured again first: a tool added since the last build is then a target there too.
    BUILD_COMMAND ${CMAKE_COMMAND} <BINARY_DIR> COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> ${targets}
    BUILD_BYPRODUCTS ${files}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
endfunction()
if(CMAKE_CROSSCOMPILING)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _vz_add_host_tools)
endif()

#   vz_script_test(NAME FILE)
#       runs an automation script with `vadazu --headless --script FILE --prefs <fresh store>` under CTest;
#       it passes when the script exits 0. Scripts run in the test's build folder (screenshots land there).
#       A cross build runs the game through CMAKE_CROSSCOMPILING_EMULATOR.
function(vz_script_test name file)
  get_filename_component(abs ${file} ABSOLUTE)
  set(prefs ${CMAKE_CURRENT_BINARY_DIR}/${name}.prefs.db)
  add_test(NAME script_${name}
           COMMAND sh -c "p=$1 s=$2 && shift 2 && rm -f \"$p\" \"$p-wal\" \"$p-shm\" && exec \"$@\" --headless --script \"$s\" --prefs \"$p\""
                   vz_script_test ${prefs} ${abs} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:vadazu>
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(script_${name} PROPERTIES LABELS script)
endfunction()
