# abc_own_headers(TARGET HEADER...): whoever links TARGET sees these headers, and only these,
# under the names the program includes them by ("platform/machine.h"). Each is linked into an
# include folder of the target's own in the build tree, so a source that includes a header of a
# layer above it, one its targets do not link, does not compile.
# HEADERs are paths from the current source folder; they are named from src/.
function(abc_own_headers target)
  set(root ${CMAKE_BINARY_DIR}/own_headers/${target})
  file(REMOVE_RECURSE ${root})
  foreach(header ${ARGN})
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${header})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "${target}: no header ${path}")
    endif()
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR}/src ${path})
    get_filename_component(folder ${root}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${path} ${root}/${name} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
