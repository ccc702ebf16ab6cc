# Fails when a source file outside src/platform/backends/sdl includes an SDL header.
# Run as: cmake -DROOT=<source tree> -P check_sdl_confined.cmake
file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/src/*.cpp ${ROOT}/src/*.h ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h
     ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h ${ROOT}/tools/*.cpp ${ROOT}/tools/*.h)
set(offenders "")
foreach(source ${sources})
  if(source MATCHES "^src/platform/backends/sdl/")
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL2/)?SDL[A-Za-z0-9_]*\\.h[>\"]")
  if(lines)
    list(APPEND offenders "${source}: ${lines}")
  endif()
endforeach()
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources found under ${ROOT}")
endif()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "SDL is included outside src/platform/backends/sdl:\n  ${listed}")
endif()
message(STATUS "SDL is confined to src/platform/backends/sdl (${count} sources checked)")
