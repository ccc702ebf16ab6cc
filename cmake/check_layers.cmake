# Fails when a source includes across the layers the wrong way:
#   shell -> activities, screens -> common, media -> platform -> backends (named only by the
#   mains: the desktop's and the browser's)
# SDL is included only in src/platform/backends/sdl (and the bare SDL window the benchmarks
# measure the program's window against), CUPS only in the CUPS printer.
# Run as: cmake -DROOT=<source tree> -P check_layers.cmake
file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/src/*.cpp ${ROOT}/src/*.h ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h
     ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h ${ROOT}/tools/*.cpp ${ROOT}/tools/*.h)
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources found under ${ROOT}")
endif()

# Each rule, "WHAT @ WHERE @ EXCEPT @ BANNED": sources matching WHERE (and not EXCEPT) must not
# include what matches BANNED.
set(rules
  "SDL outside its backend @ .* @ ^src/platform/backends/sdl/|^bench/bare_window\\.cpp$ @ [<\"](SDL2/)?SDL[A-Za-z0-9_]*\\.h[>\"]"
  "CUPS outside its printer @ ^src/ @ ^src/platform/services/printer_cups\\.cpp$ @ [<\"]cups/"
  "the shell from below it @ ^src/(activities|screens|common|media|platform)/ @ ^$ @ \"shell/"
  "activities or screens from below them @ ^src/(common|media|platform)/ @ ^$ @ \"(activities|screens)/"
  "common or media from the platform @ ^src/platform/ @ ^$ @ \"(common|media)/"
  "a backend from above the platform @ ^src/ @ ^src/platform/backends/|^src/shell/(web_)?main\\.cpp$ @ \"platform/backends/"
  "a backend from the platform core @ ^src/platform/ @ ^src/platform/backends/ @ \"platform/backends/")

set(offenders "")
foreach(rule ${rules})
  string(REPLACE " @ " ";" parts "${rule}")
  list(GET parts 0 what)
  list(GET parts 1 where)
  list(GET parts 2 except)
  list(GET parts 3 banned)
  foreach(source ${sources})
    if(NOT source MATCHES "${where}" OR source MATCHES "${except}")
      continue()
    endif()
    file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*${banned}")
    if(lines)
      list(APPEND offenders "${what}: ${source}: ${lines}")
    endif()
  endforeach()
endforeach()
# The program's own headers are named from src/, by their layer ("platform/machine.h"): a name
# from the including file's own folder ("graph.h", "../shell/menu.h") would reach past the
# headers its target shows.
foreach(source ${sources})
  if(NOT source MATCHES "^src/" OR source MATCHES "^src/platform/backends/web/cards/")
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    if(NOT line MATCHES "\"(shell|activities|screens|common|media|platform)/[^.][^\"]*\"")
      list(APPEND offenders "a header not named from its layer: ${source}: ${line}")
    endif()
  endforeach()
endforeach()

if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "includes against the layers:\n  ${listed}")
endif()
message(STATUS "includes follow the layers (${count} sources checked)")
