# Build rules shared by every folder: warnings, sanitizers, and the helpers
# that add libraries, tests, fuzz targets and benchmarks.

add_compile_options(-Wall -Wextra)
if(VEL_WERROR)
  add_compile_options(-Werror)
endif()
# GCC 12 at -O2 and above reports overlapping copies and frees of non-heap
# objects inside std::string's own concatenation (known false positives).
# Those two checks are false there, so optimised GCC 12 builds go without
# them; every other build keeps them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-restrict;-Wno-free-nonheap-object>")
endif()

if(VEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VEL_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Libraries get coverage instrumentation; only fuzz targets get the engine.
  # Line tables are all a fuzz report needs (functions, files, lines, inlined
  # frames); full debug information only makes objects and links heavier.
  add_compile_options(-gline-tables-only -O1 -fno-omit-frame-pointer
                      -fsanitize=fuzzer-no-link,address,undefined)
  # A comma operator hides a second statement (a reset, an assignment) in
  # what reads as one; GCC has no such warning, so clang's build keeps them out.
  add_compile_options(-Werror=comma)
  add_link_options(-fsanitize=address,undefined)
elseif(VEL_SANITIZE)
  # -Og: the optimisations that keep code debuggable, at about 0.8 of -O1's
  # compile time; the sanitizers check the same.
  add_compile_options(-g -Og -fno-omit-frame-pointer
                      -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  # Variable tracking takes about 40% of g++'s time on an -O1 file; without it
  # the sanitizers' reports keep their lines and the debugger its types, only
  # some locals of optimised frames show as optimised out.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fno-var-tracking)
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()

# lld links a program with its debug information in about half the CPU time
# of GNU ld (tools/packages/base.list installs it).
find_program(VEL_LLD ld.lld)
if(VEL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Shared libraries must resolve every symbol at link time, except in the fuzz
# build, where clang links the sanitizer runtime into the programs only.
if(VEL_FUZZ)
  set(VEL_NO_UNDEFINED "")
else()
  set(VEL_NO_UNDEFINED "-Wl,--no-undefined")
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
if(NOT VEL_FUZZ)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# Adds every immediate subfolder of DIR that holds a CMakeLists.txt, so that
# a new concern joins the build by creating its folder.
function(vel_add_subdirs dir)
  file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/VelTestBuild.cmake)

# vel_test(NAME SOURCES a_test.cpp ... LIBS lib ... [DEPENDS target ...])
# One GoogleTest program; every test in it is registered with CTest. DEPENDS
# names what the tests load or run by name at run time (libraries, tools).
function(vel_test name)
  if(VEL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  vel_test_program(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "VEL_BIN=${CMAKE_BINARY_DIR}/bin")
endfunction()

# vel_fuzz(NAME SOURCES x_fuzz.cpp LIBS lib ...)
# A libFuzzer target. Its seed corpus is the folder "corpus" beside it; in the
# ordinary build it is linked with the replay driver and CTest replays the
# corpus, in the VEL_FUZZ build it is linked with libFuzzer.
function(vel_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  # The replay build runs the corpus once: like the tests, the target's own
  # code goes unoptimised (the code it feeds keeps its flags).
  if(NOT VEL_FUZZ)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  if(VEL_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY VEL_FUZZ_TARGETS ${name})
    set_property(GLOBAL APPEND PROPERTY VEL_FUZZ_CORPORA ${corpus})
  else()
    target_link_libraries(${name} PRIVATE vel_fuzz_replay)
    add_test(NAME fuzz_replay.${name} COMMAND ${name} ${corpus})
    # The leaks of outside libraries that are not ours to fix, as in the
    # libFuzzer runs (tools/fuzz-run).
    set_tests_properties(fuzz_replay.${name} PROPERTIES ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/fuzz/leak_suppressions.txt")
  endif()
endfunction()

# vel_test_tool_library(NAME)
# A library the tests run over every printed page (the independent stream
# decoders and checkers, the page pictures). The sanitizer build optimises
# it: the sanitizers check as much, and -Og's calls to every vector access
# made most of the printing tests' time.
function(vel_test_tool_library name)
  if(VEL_SANITIZE AND NOT VEL_FUZZ)
    target_compile_options(${name} PRIVATE -O2)
  endif()
endfunction()

# vel_bench(NAME SOURCES x_bench.cpp LIBS lib ...)
function(vel_bench name)
  if(VEL_FUZZ OR NOT VEL_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  # Benchmarks are timed in release builds only; the sanitizer build compiles
  # them to keep them building, and that needs no optimiser.
  if(VEL_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  endif()
endfunction()

# vel_deliverable(NAME [SOURCES ...] [LIBS ...])
# One of the package's shared libraries. Its code is the object library
# NAME_objects (folders add their sources to it; its tests link it to reach
# the internals); the shared library NAME is made of those objects, exports
# only what they mark with VEL_EXPORT, and is loaded by name at run time,
# never linked to.
function(vel_deliverable name)
  cmake_parse_arguments(D "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name}_objects OBJECT ${D_SOURCES})
  target_link_libraries(${name}_objects PUBLIC velwin ${D_LIBS})
  add_library(${name} SHARED)
  target_link_libraries(${name} PRIVATE ${name}_objects)
  target_link_options(${name} PRIVATE ${VEL_NO_UNDEFINED})
endfunction()

# vel_unity_folders()
# Most of a library file's compile time is the headers it shares with the
# files beside it. With VEL_UNITY, every folder's sources of one target
# compile as one combined source (CMake's unity build, grouped by folder so
# that a new file changes only its own folder's group). Files of one folder
# therefore give their internal helpers distinct names (or share one in a
# header of the folder); a file that cannot join its folder sets
# SKIP_UNITY_BUILD_INCLUSION (set_source_files_properties with the
# TARGET_DIRECTORY of its target) and compiles alone. Test programs are
# combined whole (vel_test_program); generated sources compile alone.
function(vel_unity_folders)
  if(NOT VEL_UNITY)
    return()
  endif()
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${children})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      get_target_property(unity ${target} UNITY_BUILD)
      if(unity OR NOT type MATCHES "^(OBJECT_LIBRARY|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      get_target_property(source_dir ${target} SOURCE_DIR)
      get_target_property(sources ${target} SOURCES)
      if(NOT sources)
        continue()
      endif()
      set(groups "")
      foreach(source ${sources})
        if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|c)$")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
        cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${path} NORMALIZE in_tree)
        cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE generated)
        if(NOT in_tree OR generated)
          continue()
        endif()
        get_source_file_property(alone ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
        if(alone)
          continue()
        endif()
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
        cmake_path(GET relative PARENT_PATH folder)
        cmake_path(GET path EXTENSION LAST_ONLY ext)
        string(MAKE_C_IDENTIFIER "${folder}${ext}" group)
        list(APPEND groups ${group})
        list(APPEND "files_${group}" ${path})
      endforeach()
      list(REMOVE_DUPLICATES groups)
      set(any OFF)
      foreach(group ${groups})
        list(LENGTH "files_${group}" count)
        if(count GREATER 1)
          set_property(SOURCE ${files_${group}} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP ${group})
          set(any ON)
        endif()
        unset("files_${group}")
      endforeach()
      if(any)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
      endif()
    endforeach()
  endwhile()
endfunction()
