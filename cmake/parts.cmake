# The optional parts of the build (the tests, the benchmarks, Graphviz's pictures, the browser tests,
# the WebAssembly module and page, the fuzzers), each switched by one option of three values:
# AUTO builds the part where what it needs is found and says in one line what it leaves out
# otherwise, ON requires it (configuring stops, naming the Debian packages to install), OFF leaves
# it out without looking.
#
#   eulersolver_option(EULERSOLVER_WEB "Build the WebAssembly module and the page")
#   if(EULERSOLVER_WEB)                       # AUTO or ON: look for what it needs
#     find_program(EULERSOLVER_NODE node)
#     eulersolver_needs(EULERSOLVER_WEB "${EULERSOLVER_NODE}" node nodejs)
#   endif()
#   eulersolver_part(EULERSOLVER_WEB web_found "the WebAssembly module and the page are left out")

# Declares the option `name`, AUTO unless DEFAULT says otherwise. TRUE, YES, 1 and their opposites
# read as ON and OFF.
function(eulersolver_option name summary)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" DEFAULT "")
  if(NOT DEFINED arg_DEFAULT)
    set(arg_DEFAULT AUTO)
  endif()
  set(doc "${summary}: AUTO where what it needs is found, ON to require it, OFF to leave it out")
  set(${name} ${arg_DEFAULT} CACHE STRING "${doc}")
  set_property(CACHE ${name} PROPERTY STRINGS AUTO ON OFF)
  string(TOUPPER "${${name}}" value)
  if(value MATCHES "^(ON|YES|TRUE|Y|1)$")
    set(value ON)
  elseif(value MATCHES "^(OFF|NO|FALSE|N|0)$")
    set(value OFF)
  elseif(NOT value STREQUAL "AUTO")
    message(FATAL_ERROR "${name} is ${${name}}: it takes AUTO, ON or OFF")
  endif()
  set(${name} ${value} CACHE STRING "${doc}" FORCE)
endfunction()

# Notes for the part of `option` that `what` is missing when `found` is false (empty, 0, FALSE or
# *-NOTFOUND), and that the Debian package `package` provides it.
function(eulersolver_needs option found what package)
  if(NOT found)
    set(${option}_MISSING ${${option}_MISSING} "${what}" PARENT_SCOPE)
    set(${option}_PACKAGES ${${option}_PACKAGES} ${package} PARENT_SCOPE)
  endif()
endfunction()

# Sets `result` to whether the part of `option` is built: not OFF and nothing missing. Under AUTO a
# missing part is told in one line ending in `left_out`, what the build does without it; under ON
# configuring stops.
function(eulersolver_part option result left_out)
  set(${result} FALSE PARENT_SCOPE)
  if(NOT ${option})
    return()
  endif()
  if(NOT ${option}_MISSING)
    set(${result} TRUE PARENT_SCOPE)
    return()
  endif()
  list(JOIN ${option}_MISSING ", " missing)
  set(packages ${${option}_PACKAGES})
  list(REMOVE_DUPLICATES packages)
  list(LENGTH packages count)
  list(JOIN packages ", " packages)
  set(install "install the Debian package ${packages}")
  if(count GREATER 1)
    set(install "install the Debian packages ${packages}")
  endif()
  if(${option} STREQUAL "ON")
    message(FATAL_ERROR "${option} is ON, but ${missing} not found: ${install}")
  endif()
  message(NOTICE "${missing} not found: ${left_out} (${install})")
endfunction()
