# Every C++ source file of the build, and every header of app/ without a source file of its own,
# compiled alone: without the precompiled headers and the batches of files that the real targets
# use, either of which lets a file use a class it never includes. Syntax only (no code is made),
# through cmake/syntax_only.sh, which leaves each object file empty as the mark of a file checked,
# so a file is checked again only when it or what it includes changes.
#
# Included at the end of the top-level CMakeLists.txt (VELMORA_CHECK_INCLUDES), once every
# target is defined. Each checked target gets a companion object library "<target>_alone" with
# the same sources, include directories, definitions and libraries; the target "includes" builds
# them all and is part of the default build.
include_guard(GLOBAL)

set(VELMORA_SYNTAX_ONLY ${CMAKE_CURRENT_LIST_DIR}/syntax_only.sh)

function(velmora_targets_in dir out)
  get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    velmora_targets_in(${sub} more)
    list(APPEND here ${more})
  endforeach()
  set(${out} ${here} PARENT_SCOPE)
endfunction()

function(velmora_check_alone target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(checked "")
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$" OR src MATCHES "\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${source_dir}/${src}")
    endif()
    if(src MATCHES "^${PROJECT_SOURCE_DIR}/" AND NOT src MATCHES "_autogen/")
      list(APPEND checked "${src}")
    endif()
  endforeach()
  # A header of app/ without a source file of its own is checked through a file that includes
  # only it (a source file includes its own header first, which checks that one).
  foreach(src IN LISTS sources)
    if(src MATCHES "^${PROJECT_SOURCE_DIR}/app/(.*)\\.h$")
      set(rel "${CMAKE_MATCH_1}.h")
      if(NOT EXISTS "${PROJECT_SOURCE_DIR}/app/${CMAKE_MATCH_1}.cpp")
        set(unit "${CMAKE_BINARY_DIR}/includes/${rel}.cpp")
        file(GENERATE OUTPUT "${unit}" CONTENT "#include \"${rel}\"\n")
        list(APPEND checked "${unit}")
      endif()
    endif()
  endforeach()
  if(NOT checked)
    return()
  endif()
  set(alone ${target}_alone)
  add_library(${alone} OBJECT ${checked})
  # A test includes its own moc file ("tst_x.moc"); the libraries' sources include none.
  set(moc OFF)
  if(type STREQUAL "EXECUTABLE")
    set(moc ON)
  endif()
  set_target_properties(${alone} PROPERTIES
    AUTOMOC ${moc} AUTORCC OFF AUTOUIC OFF UNITY_BUILD OFF DISABLE_PRECOMPILE_HEADERS ON
    CXX_COMPILER_LAUNCHER "${VELMORA_SYNTAX_ONLY}" EXCLUDE_FROM_ALL ON)
  target_include_directories(${alone} PRIVATE
    $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${alone} PRIVATE
    $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_link_libraries(${alone} PRIVATE $<TARGET_PROPERTY:${target},LINK_LIBRARIES>)
  target_compile_options(${alone} PRIVATE -fsyntax-only)
  add_dependencies(includes ${alone})
endfunction()

add_custom_target(includes ALL)
velmora_targets_in(${PROJECT_SOURCE_DIR} all_targets)
foreach(t IN LISTS all_targets)
  velmora_check_alone(${t})
endforeach()
