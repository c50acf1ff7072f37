# How test programs are compiled. Test code is most of the build, and most of
# a test file's cost is the compiler's fixed work (GoogleTest's and the
# standard library's headers, their templates instantiated, compiled and
# described for the debugger again in every file), so:
# - test sources compile without optimisation (the code under test keeps its
#   flags; the sanitizers check unoptimised code as fully) and with line
#   tables only (-g1: reports and backtraces keep their files and lines; the
#   debugger sees no locals of test code);
# - test sources go without UndefinedBehaviorSanitizer's checks, which were a
#   third of their compile time: the code under test keeps them (and both
#   sanitizers), and AddressSanitizer still checks the tests' own accesses;
# - the test files of one program compile as one combined source (CMake's
#   unity build), which does that fixed work once per program. Helpers that
#   two files of one program both define must therefore have distinct names
#   or live in a shared header;
# - every test program reuses one precompiled header of GoogleTest, the
#   standard library and the platform headers that most tests include,
#   compiled once by vel_test_pch with the same flags.
# Build with -DVEL_PCH=OFF -DVEL_UNITY=OFF to check that every test file
# compiles alone and includes what it uses.

option(VEL_PCH "Precompile the headers shared by the test programs" ON)
option(VEL_UNITY "Compile the test files of a test program, and the files of each folder of a library, as one source" ON)

# Flags and libraries of every test program.
function(vel_test_flags name)
  target_compile_options(${name} PRIVATE -O0 -g1)
  if(VEL_SANITIZE)
    target_compile_options(${name} PRIVATE -fno-sanitize=undefined)
  endif()
  target_include_directories(${name} PRIVATE ${VEL_TEST_PCH_DIR})
  target_link_libraries(${name} PRIVATE velwin_testing GTest::gtest GTest::gmock GTest::gtest_main)
endfunction()

# The header is named through the include path, not by its absolute path, so
# that builds in other clones (CI's) hash alike and ccache serves them.
set(VEL_TEST_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)
if(VEL_PCH AND NOT VEL_FUZZ)
  add_executable(vel_test_pch ${VEL_TEST_PCH_DIR}/vel_test_pch.cpp)
  set_target_properties(vel_test_pch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/cmake)
  vel_test_flags(vel_test_pch)
  target_precompile_headers(vel_test_pch PRIVATE [["vel_test_pch.h"]])
endif()

# Makes NAME a test program: its flags, libraries and the shared header.
function(vel_test_program name)
  vel_test_flags(${name})
  if(TARGET vel_test_pch)
    target_precompile_headers(${name} REUSE_FROM vel_test_pch)
  endif()
  if(VEL_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  endif()
endfunction()
