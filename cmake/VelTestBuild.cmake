# How test programs are compiled. Test code is most of the build, and most of
# a test file's cost is the compiler's fixed work (GoogleTest's and the
# standard library's headers, their templates instantiated and compiled again
# in every file), so:
# - test sources compile without optimisation (the code under test keeps its
#   flags; the sanitizers check unoptimised code as fully);
# - the test files of one program compile as one combined source (CMake's
#   unity build), which does that fixed work once per program. Helpers that
#   two files of one program both define must therefore have distinct names
#   or live in a shared header.
# Build with -DVEL_UNITY=OFF to check that every test file compiles alone and
# includes what it uses.
#
# A precompiled header of GoogleTest and the common headers was tried and
# dropped: loading it (over 100 MB with debug information) cost as much as
# parsing the headers, and more than that in a combined source.

option(VEL_UNITY "Compile the test files of a test program as one source" ON)

# Makes NAME a test program: its flags and libraries.
function(vel_test_program name)
  target_compile_options(${name} PRIVATE -O0)
  target_link_libraries(${name} PRIVATE velwin_testing GTest::gtest GTest::gmock GTest::gtest_main)
  if(VEL_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  endif()
endfunction()
