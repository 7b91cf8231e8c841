# A shared library the game opens when it first needs it (dlopen) instead of
# linking it, so a start that does not use it does not load it and everything
# it brings. It is found by CMake as any other; this gives a module its headers
# and the name to open, read off the library file CMake found.
#
#   rh_on_demand_library(<imported target> <new interface target> <definition>)
#
# A module linking the new target compiles with <definition>="<soname>".
function(rh_on_demand_library imported target definition)
  get_target_property(location ${imported} IMPORTED_LOCATION)
  if(NOT location)
    get_target_property(location ${imported} IMPORTED_LOCATION_RELEASE)
  endif()
  if(NOT location OR NOT EXISTS "${location}")
    message(FATAL_ERROR "rh_on_demand_library: ${imported} names no library file")
  endif()
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${location}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed
                  ERROR_QUIET)
  string(REGEX MATCH "SONAME +([^ \n]+)" found "${dump}")
  if(failed OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "rh_on_demand_library: no SONAME in ${location}")
  endif()
  set(soname "${CMAKE_MATCH_1}")
  get_target_property(includes ${imported} INTERFACE_INCLUDE_DIRECTORIES)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${includes})
  target_compile_definitions(${target} INTERFACE ${definition}="${soname}")
  target_link_libraries(${target} INTERFACE ${CMAKE_DL_LIBS})
  # The package names what the binary no longer says it needs (see RhInstall.cmake).
  get_filename_component(real "${location}" REALPATH)
  find_program(RH_DPKG dpkg)
  if(RH_DPKG)
    execute_process(COMMAND "${RH_DPKG}" -S "${real}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND owner MATCHES "^([^:]+):")
      set_property(GLOBAL APPEND PROPERTY RH_ON_DEMAND_PACKAGES "${CMAKE_MATCH_1}")
    endif()
  endif()
  message(STATUS "${imported} is opened on demand as ${soname}")
endfunction()
