cmake_minimum_required(VERSION 3.25)
# Fails the build when a file of app/ includes a header of a layer above its own, or a header of
# another screen area other than that area's links.h and its data/ part.
# Run as: cmake -DAPP_DIR=<app> -DSTAMP=<file> -P check_layers.cmake
#
# Both include forms are read: "base/json.h" and <base/json.h>. An angle-bracket include is an
# app/ include when the path it names exists under app/ (<net/if.h> of the system is not). A path
# with "." or ".." segments is refused: "base/../ui/nav.h" would read as a base header.
#
# Layers from the bottom up, and what each may include besides itself:
#   base       -
#   session    base
#   net        base session
#   records    base session            (screens/<area>/data: widget-free records and models)
#   docs       base session records     (doc/, invoice/, report/: no Widgets, no network)
#   ui         base session net
#   components base ui                  (visual parts only)
#   kit        base session net records docs ui components
#   screens    everything below         (screens/<area>; another area only through its
#                                        links.h and its data/ part; nothing lies directly in
#                                        screens/)
#   top        everything               (main, the table of screens)
#
# Inside ui, the hold (ui/hold.h, ui/hold.cpp: a change on its way and what it holds) is the
# bottom: the ways out of a screen and the save runner include it, and it includes no other file
# of ui.

set(allowed_base "base")
set(allowed_session "base;session")
set(allowed_net "base;session;net")
set(allowed_records "base;session;records")
set(allowed_docs "base;session;records;docs")
set(allowed_ui "base;session;net;ui")
set(allowed_components "base;ui;components")
set(allowed_kit "base;session;net;records;docs;ui;components;kit")
set(allowed_screens "base;session;net;records;docs;ui;components;kit;screens")
set(allowed_top "base;session;net;records;docs;ui;components;kit;screens;top")

function(layer_of path out)
  if(path MATCHES "^screens/[^/]+/data/")
    set(${out} records PARENT_SCOPE)
  elseif(path MATCHES "^screens/[^/]+/")
    set(${out} screens PARENT_SCOPE)
  elseif(path MATCHES "^(doc|invoice|report)/")
    set(${out} docs PARENT_SCOPE)
  elseif(path MATCHES "^(base|session|net|ui|components|kit)/")
    string(REGEX REPLACE "/.*" "" first "${path}")
    set(${out} ${first} PARENT_SCOPE)
  elseif(NOT path MATCHES "/")
    set(${out} top PARENT_SCOPE)
  else()
    set(${out} unknown PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${APP_DIR}" "${APP_DIR}/*.h" "${APP_DIR}/*.cpp")
set(failures "")
foreach(src IN LISTS sources)
  layer_of("${src}" own)
  if(own STREQUAL "unknown")
    string(APPEND failures "  ${src}: not in any layer folder (a screen lives in screens/<area>/)\n")
    continue()
  endif()
  file(STRINGS "${APP_DIR}/${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  set(own_area "")
  if(src MATCHES "^screens/([^/]+)/")
    set(own_area "${CMAKE_MATCH_1}")
  endif()
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(inc "${CMAKE_MATCH_1}")
      set(angled FALSE)
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(inc "${CMAKE_MATCH_1}")
      set(angled TRUE)
    else()
      continue()
    endif()
    if(inc MATCHES "(\\.moc|^moc_.*\\.cpp)$")
      continue()
    endif()
    # A path that steps up or stays put ("ui/../screens/x.h", "./x.h") names its layer falsely.
    if(inc MATCHES "(^|/)\\.\\.?(/|$)")
      if(NOT angled OR EXISTS "${APP_DIR}/${inc}")
        string(APPEND failures "  ${src}: includes \"${inc}\": name the path from app/ without . or ..\n")
      endif()
      continue()
    endif()
    if(NOT EXISTS "${APP_DIR}/${inc}" OR IS_DIRECTORY "${APP_DIR}/${inc}")
      if(NOT angled)
        string(APPEND failures "  ${src}: includes \"${inc}\", which is not a path from app/\n")
      endif()
      continue()
    endif()
    layer_of("${inc}" theirs)
    if(NOT theirs IN_LIST allowed_${own})
      string(APPEND failures "  ${src} (${own}) includes ${inc} (${theirs})\n")
      continue()
    endif()
    if(src MATCHES "^ui/hold\\.(h|cpp)$" AND inc MATCHES "^ui/" AND NOT inc STREQUAL "ui/hold.h")
      string(APPEND failures "  ${src} includes ${inc}: the hold is the bottom of ui\n")
      continue()
    endif()
    # Another area is reached only through its links.h and its widget-free data/ part.
    if(own_area AND inc MATCHES "^screens/([^/]+)/(.*)$")
      set(their_area "${CMAKE_MATCH_1}")
      set(rest "${CMAKE_MATCH_2}")
      if(NOT their_area STREQUAL own_area AND NOT rest STREQUAL "links.h"
         AND NOT rest MATCHES "^data/")
        string(APPEND failures
               "  ${src} (area ${own_area}) includes ${inc}: another area only through "
               "screens/${their_area}/links.h or its data/\n")
      endif()
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Layer rules broken:\n${failures}")
endif()
file(WRITE "${STAMP}" "ok\n")
