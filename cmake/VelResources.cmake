# vel_resource_library(<name> SOURCE <script.rc>)
# A shared library lib<name>.so that holds nothing but the resource table
# compiled from the script by velrc (script language: tools/velrc/rc_compiler.h).
# It is loaded at run time like any module, LoadLibraryW("<name>.dll"), and
# read with LoadStringW, FindResourceW and the other resource calls.
function(vel_resource_library name)
  cmake_parse_arguments(R "" "SOURCE" "" ${ARGN})
  if(NOT R_SOURCE)
    message(FATAL_ERROR "vel_resource_library(${name}): SOURCE is required")
  endif()
  add_library(${name} SHARED)
  vel_target_resources(${name} SOURCE ${R_SOURCE})
endfunction()

# vel_target_resources(<target> SOURCE <script.rc>)
# Compiles the script into the resource table of a shared library that has
# code of its own (a plug-in's version, say). A script ending in ".in" is
# configured first (@PROJECT_VERSION@ and the other variables).
function(vel_target_resources name)
  cmake_parse_arguments(R "" "SOURCE" "" ${ARGN})
  if(NOT R_SOURCE)
    message(FATAL_ERROR "vel_target_resources(${name}): SOURCE is required")
  endif()
  get_filename_component(script ${R_SOURCE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(script MATCHES "\\.in$")
    get_filename_component(plain ${script} NAME)
    string(REGEX REPLACE "\\.in$" "" plain ${plain})
    configure_file(${script} ${CMAKE_CURRENT_BINARY_DIR}/${plain} @ONLY)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${plain})
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp)
  # velrc is named, not referenced: CMake resolves the target when it
  # generates, so folders added before it may call this function too.
  add_custom_command(OUTPUT ${out}
    COMMAND velrc ${script} ${out} ${out}.d
    DEPENDS velrc ${script}
    DEPFILE ${out}.d
    COMMENT "Compiling the resources of ${name}"
    VERBATIM)
  target_sources(${name} PRIVATE ${out})
endfunction()
