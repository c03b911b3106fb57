# The include rules between the layers of src/, checked on the sources:
#   cmake -DSRC=<the src folder> -P CheckLayers.cmake
# Each rule gives a folder and the folders its files may include; the first rule whose folder holds a file is
# the one that applies. Only quoted includes of our own headers count (their first folder is one of src/'s).
# Every break is listed with the file, the header and the rule, and then the check fails.

cmake_minimum_required(VERSION 3.25)

set(rules
  # the lowest layer: files, logging, random numbers, the clock
  "platform/base: platform/base"
  # scene, time and content stand below the engine, which they reach only as SceneHost and ContentHost
  "platform/scene: platform/base platform/scene platform/time platform/content"
  "platform/time: platform/base platform/scene platform/time platform/content"
  "platform/content: platform/base platform/scene platform/time platform/content"
  # the engine layer never includes a game header
  "platform: platform")

if(NOT SRC OR NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "CheckLayers: give -DSRC=<the src folder> (got '${SRC}')")
endif()

file(GLOB tops RELATIVE "${SRC}" "${SRC}/*")
set(ours "")
foreach(t ${tops})
  if(IS_DIRECTORY "${SRC}/${t}")
    list(APPEND ours "${t}")
  endif()
endforeach()

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(SORT files)
set(breaks 0)
foreach(f ${files})
  set(allowed "")
  set(rule "")
  foreach(r ${rules})
    string(REGEX MATCH "^([^:]+): (.*)$" _ "${r}")
    set(folder "${CMAKE_MATCH_1}")
    set(may "${CMAKE_MATCH_2}")
    if(f MATCHES "^${folder}/")
      set(rule "${folder}")
      string(REPLACE " " ";" allowed "${may}")
      break()
    endif()
  endforeach()
  if(NOT rule)
    continue()
  endif()
  file(STRINGS "${SRC}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
    set(header "${CMAKE_MATCH_1}")
    string(REGEX MATCH "^[^/]+" top "${header}")
    if(NOT header MATCHES "/" OR NOT top IN_LIST ours)
      continue()
    endif()
    set(ok FALSE)
    foreach(a ${allowed})
      if(header MATCHES "^${a}/")
        set(ok TRUE)
        break()
      endif()
    endforeach()
    if(NOT ok)
      string(REPLACE ";" ", " shown "${allowed}")
      message("${f} includes ${header}: files in ${rule}/ may include only ${shown}")
      math(EXPR breaks "${breaks} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(breaks GREATER 0)
  message(FATAL_ERROR "CheckLayers: ${breaks} include(s) against the layering rules")
endif()
message("CheckLayers: ${count} files follow the layering rules")
