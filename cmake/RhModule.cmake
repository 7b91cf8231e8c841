# One static library per module folder, with an include path that holds only
# the module's own headers and those of the modules it links: an include of a
# module above it (or beside it, not linked) fails to build, while includes
# keep their full spelling ("engine/physics/Rigidbody2D.h").
#
#   rh_add_module(<target> <folder>
#                 [PUBLIC <modules and libraries its headers use>...]
#                 [PRIVATE <modules and libraries only its sources use>...])
#
# <folder> is relative to the source root ("engine/physics", "game/stage").
# Every .cpp under it belongs to the target (new files need no CMake edit).
# Modules named in PUBLIC/PRIVATE must be added first; the link lists are also
# written to the layer table the layering test reads.

function(rh_add_module target folder)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  set(source "${CMAKE_SOURCE_DIR}/${folder}")
  if(NOT IS_DIRECTORY "${source}")
    message(FATAL_ERROR "rh_add_module(${target}): no folder ${folder}")
  endif()
  # The include root of this module: <build>/layers/<target>/<folder> -> the source folder.
  set(root "${CMAKE_BINARY_DIR}/layers/${target}")
  get_filename_component(parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  # Made anew at each configure, so a moved source tree is followed.
  file(CREATE_LINK "${source}" "${root}/${folder}" SYMBOLIC)

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${source}/*.cpp")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})

  set(below "")
  foreach(dep IN LISTS ARG_PUBLIC ARG_PRIVATE)
    get_property(dep_folder GLOBAL PROPERTY "RH_MODULE_FOLDER_${dep}")
    if(dep_folder)
      list(APPEND below "${dep_folder}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY "RH_MODULE_FOLDER_${target}" "${folder}")
  list(JOIN below " " below)
  set_property(GLOBAL APPEND PROPERTY RH_LAYER_TABLE "${folder}: ${below}")
endfunction()

# Writes the layer table: a line per module, "<folder>: <folders it links>".
function(rh_write_layer_table file)
  get_property(lines GLOBAL PROPERTY RH_LAYER_TABLE)
  list(JOIN lines "\n" text)
  file(GENERATE OUTPUT "${file}" CONTENT "${text}\n")
endfunction()
