cmake_minimum_required(VERSION 3.25)
# The layer check itself: a clean tree passes, and a tree holding one breach of each kind
# (a lower layer including a higher one, another area's screen header, a path through "..", a
# file directly in screens/, the hold of ui including another file of ui; quoted and angled)
# fails with every offending file named and nothing else.
# Run as: cmake -DCHECK=<check_layers.cmake> -DFIXTURES=<dir> -DOUT=<dir> -P check_fixtures.cmake

function(run_check tree out_rc out_text)
  file(REMOVE "${OUT}/${tree}.ok")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DAPP_DIR=${FIXTURES}/${tree} -DSTAMP=${OUT}/${tree}.ok
            -P "${CHECK}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

set(problems "")

run_check(clean rc text)
if(NOT rc EQUAL 0 OR NOT EXISTS "${OUT}/clean.ok")
  string(APPEND problems "the clean tree was refused:\n${text}\n")
endif()

run_check(breaches rc text)
if(rc EQUAL 0 OR EXISTS "${OUT}/breaches.ok")
  string(APPEND problems "the tree of breaches passed\n")
endif()
foreach(offender IN ITEMS
        "base/format.h (base) includes ui/nav.h (ui)"
        "net/config.h (net) includes screens/products/detail_screen.h (screens)"
        "screens/stock/summary.h (area stock) includes screens/products/detail_screen.h"
        "screens/sales/tile.h (area sales) includes screens/products/detail_screen.h"
        "screens/loose.h: not in any layer folder"
        "base/stepping.h: includes \"base/../ui/nav.h\""
        "ui/hold.h includes ui/nav.h: the hold is the bottom of ui")
  string(FIND "${text}" "${offender}" at)
  if(at EQUAL -1)
    string(APPEND problems "not reported: ${offender}\n")
  endif()
endforeach()
# What the rules allow stays quiet: links.h and data/ of another area, system headers.
foreach(quiet IN ITEMS "screens/sales/pos.h" "main.h" "net/if.h" "includes screens/products/links.h"
        "includes screens/products/data/")
  string(FIND "${text}" "${quiet}" at)
  if(NOT at EQUAL -1)
    string(APPEND problems "reported although allowed: ${quiet}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "${problems}\nOutput of the check on the breaches:\n${text}")
endif()
