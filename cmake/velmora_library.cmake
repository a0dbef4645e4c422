# How the application's libraries are built. Included by the program's build (app/) and by the
# Windows host's own cross-build (host/win32), which builds a stand-in application with it, so
# that what links and starts there is what the Windows program is built with.
#
# Linux and the like: each library is shared, with every symbol visible. The program puts its
# first window on the screen before it loads the application (host/main.cpp), and the tests and
# tools link to whatever part of a layer they use.
#
# Windows: each library is static and linked into the program. A DLL exports only what is
# marked, and the one marked function of the application (the Linux program's entry,
# app/host_entry.cpp) would also switch MinGW's export of everything else off, so a shared layer
# would export nothing the next layer or the host's engine adapter calls. Static libraries need
# no export marks at all.
include_guard(GLOBAL)

# velmora_library(NAME SOURCES files... [INITIALISERS files...])
# INITIALISERS are sources that nothing calls and that work only through their static
# initialisers, such as Qt's compiled resources (.qrc). In a static library the linker would
# leave them out of the program, so there they are linked into every program that uses the
# library, whatever lies between.
function(velmora_library name)
  cmake_parse_arguments(V "" "" "SOURCES;INITIALISERS" ${ARGN})
  # Worked out here, where it is used: the guard above reads this file once for the whole build,
  # so a variable set at its top would exist only in the folder that included it first.
  if(WIN32)
    set(kind STATIC)
  else()
    set(kind SHARED)
  endif()
  # The compilers' default visibility stays: a shared layer's users link to any part of it, and
  # a static one has nothing to export.
  add_library(${name} ${kind} ${V_SOURCES})
  if(NOT V_INITIALISERS)
    return()
  endif()
  if(kind STREQUAL "SHARED")
    target_sources(${name} PRIVATE ${V_INITIALISERS})
    return()
  endif()
  add_library(${name}_initialisers OBJECT ${V_INITIALISERS})
  set_target_properties(${name}_initialisers PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  # The objects themselves go to each program's link line (the name alone would bring only the
  # usage requirements), ahead of the libraries the layer links so that those resolve what the
  # objects call.
  target_link_libraries(${name} INTERFACE $<TARGET_OBJECTS:${name}_initialisers>
                                          ${name}_initialisers)
endfunction()
