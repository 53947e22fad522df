# Puts a page together from its template: each @NAME@ in the template is replaced by the part of
# that name, in one pass, so that a part's own text is never read for placeholders. Both pages are
# made by it: the page in the browser as an HTML file, eulerdraw's page as a C++ source that holds
# the page as one string, its placeholders for what eulerdraw fills in at run time left in it.
#
#   cmake -DOUTPUT=FILE -DTEMPLATE=FILE [-DCPP_VARIABLE=NAME] -P assemblepage.cmake -- PART...
#
# A part is NAME=KIND and its files:
#   style     the files' text, one after the other
#   script    the files, modules of one script, one after the other inside one function
#   text      the file's text, for a <script> element of any type
#   files     a JSON object of each file's name and its bytes in base64, by name
#   about     a JSON object of viz-js's version, from the package.json given first, and the licence
#             texts of the files after it, each with its title
# With CPP_VARIABLE, a placeholder that no part fills is kept, and a part may hold none of its own.
cmake_minimum_required(VERSION 3.24)

# JavaScript that may stand inside a <script> element of any type as it is. The parser ends the
# element at "</script" and treats "<!--" specially in it; in JavaScript "<\/" means "</" inside a
# string, a template or a regular expression (the only places they can be), and "<\!--" "<!--".
function(script_text text result)
  string(REGEX REPLACE "<(/[Ss][Cc][Rr][Ii][Pp][Tt]|!--)" "<\\\\\\1" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

# A JSON string of `text`, for a <script type="application/json"> element: no "<" that could end it.
function(json_string text result)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "<" "\\u003c" text "${text}")
  string(ASCII 1 first)
  string(ASCII 31 last)
  if(text MATCHES "[${first}-${last}]")
    message(FATAL_ERROR "assemblepage: a control character in a text for JSON")
  endif()
  set(${result} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(base64_of_file path result)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" length)
  set(encoded "")
  set(at 0)
  while(at LESS length)
    # Three bytes, six hexadecimal digits, make four characters; a last group of one or two bytes
    # is padded with zeros and its missing characters are "=".
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" digits)
    string(SUBSTRING "${group}000000" 0 6 group)
    math(EXPR value "0x${group}")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 character)
      string(APPEND encoded "${character}")
    endforeach()
    if(digits EQUAL 2)
      string(REGEX REPLACE "..$" "==" encoded "${encoded}")
    elseif(digits EQUAL 4)
      string(REGEX REPLACE ".$" "=" encoded "${encoded}")
    endif()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${result} "${encoded}" PARENT_SCOPE)
endfunction()

# What each licence text is for, by its file's name; another file is shown under its own name.
function(licence_title path result)
  get_filename_component(name "${path}" NAME)
  set(title "${name}")
  if(name STREQUAL "LICENSE")
    set(title "eulersolver and eulerdraw: MIT licence")
  elseif(name STREQUAL "viz-js-MIT.txt")
    set(title "viz-js: MIT licence")
  elseif(name STREQUAL "EPL-1.0.txt")
    set(title "Graphviz: Eclipse Public License 1.0")
  endif()
  set(${result} "${title}" PARENT_SCOPE)
endfunction()

function(part_text kind files result)
  set(text "")
  if(kind STREQUAL "style")
    foreach(file IN LISTS files)
      file(READ "${file}" piece)
      string(APPEND text "${piece}")
    endforeach()
    string(TOLOWER "${text}" lower)
    if(lower MATCHES "</style")
      message(FATAL_ERROR "assemblepage: the style may not hold </style")
    endif()
  elseif(kind STREQUAL "script")
    set(text "\"use strict\";\n(() => {\n")
    foreach(file IN LISTS files)
      file(READ "${file}" piece)
      string(APPEND text "${piece}")
    endforeach()
    string(APPEND text "})();\n")
    script_text("${text}" text)
  elseif(kind STREQUAL "text")
    file(READ "${files}" text)
    script_text("${text}" text)
  elseif(kind STREQUAL "files")
    list(SORT files)
    set(entries "")
    foreach(file IN LISTS files)
      get_filename_component(name "${file}" NAME)
      json_string("${name}" key)
      base64_of_file("${file}" bytes)
      list(APPEND entries "${key}: \"${bytes}\"")
    endforeach()
    list(JOIN entries ", " text)
    set(text "{${text}}")
  elseif(kind STREQUAL "about")
    list(POP_FRONT files package)
    file(READ "${package}" package)
    string(JSON version GET "${package}" version)
    json_string("${version}" version)
    # Texts are joined by string(APPEND), never as lists: a text may hold a semicolon.
    set(text "{\"vizjs\": ${version}, \"licences\": [")
    set(separator "")
    foreach(file IN LISTS files)
      licence_title("${file}" title)
      json_string("${title}" title)
      file(READ "${file}" licence)
      json_string("${licence}" licence)
      string(APPEND text "${separator}{\"title\": ${title}, \"text\": ${licence}}")
      set(separator ", ")
    endforeach()
    string(APPEND text "]}")
  else()
    message(FATAL_ERROR "assemblepage: no kind of part ${kind}")
  endif()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

# The parts, from the arguments after "--".
set(names "")
set(name "")
set(after FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(k RANGE ${last})
  set(argument "${CMAKE_ARGV${k}}")
  if(NOT after)
    if(argument STREQUAL "--")
      set(after TRUE)
    endif()
  elseif(argument MATCHES "^([A-Z]+)=([a-z]+)$")
    set(name ${CMAKE_MATCH_1})
    list(APPEND names ${name})
    set(kind_${name} ${CMAKE_MATCH_2})
    set(files_${name} "")
  elseif(name STREQUAL "")
    message(FATAL_ERROR "assemblepage: ${argument} belongs to no part")
  else()
    list(APPEND files_${name} "${argument}")
  endif()
endforeach()

file(READ "${TEMPLATE}" rest)
set(page "")
while(rest MATCHES "@([A-Z]+)@")
  set(placeholder "${CMAKE_MATCH_0}")
  set(name "${CMAKE_MATCH_1}")
  string(FIND "${rest}" "${placeholder}" at)
  string(SUBSTRING "${rest}" 0 ${at} before)
  string(APPEND page "${before}")
  string(LENGTH "${placeholder}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${rest}" ${at} -1 rest)
  if(name IN_LIST names)
    part_text(${kind_${name}} "${files_${name}}" text)
    if(DEFINED CPP_VARIABLE AND text MATCHES "@[A-Z]+@")
      message(FATAL_ERROR "assemblepage: ${name} holds ${CMAKE_MATCH_0}, which would read as a placeholder")
    endif()
    string(APPEND page "${text}")
  elseif(DEFINED CPP_VARIABLE)
    string(APPEND page "${placeholder}")
  else()
    message(FATAL_ERROR "assemblepage: no part for ${placeholder} of ${TEMPLATE}")
  endif()
endwhile()
string(APPEND page "${rest}")

if(DEFINED CPP_VARIABLE)
  set(delimiter "assembled_page")
  if(page MATCHES "\\)${delimiter}\"")
    message(FATAL_ERROR "assemblepage: the page holds )${delimiter}\", which would end its C++ string")
  endif()
  # A compiler need not take a string literal of more than 65,536 characters: the page is cut
  # after line feeds into pieces of at most 60,000 bytes, joined once when the program starts.
  set(pieces "")
  string(LENGTH "${page}" length)
  while(length GREATER 60000)
    string(SUBSTRING "${page}" 0 60000 head)
    string(FIND "${head}" "\n" cut REVERSE)
    if(cut LESS 1)
      message(FATAL_ERROR "assemblepage: a line of ${TEMPLATE}'s page is longer than 60,000 bytes")
    endif()
    math(EXPR cut "${cut} + 1")
    string(SUBSTRING "${page}" 0 ${cut} head)
    string(SUBSTRING "${page}" ${cut} -1 page)
    string(APPEND pieces "    R\"${delimiter}(${head})${delimiter}\",\n")
    string(LENGTH "${page}" length)
  endwhile()
  string(APPEND pieces "    R\"${delimiter}(${page})${delimiter}\",\n")
  set(page "// Made by cmake/assemblepage.cmake from a page's template and the files beside it: edit those.
#include <string>
#include <string_view>

namespace {
const std::string_view pieces[] = {
${pieces}};
std::string joined() {
  std::string whole;
  for (const std::string_view piece : pieces) whole += piece;
  return whole;
}
const std::string whole = joined();
}  // namespace

extern const std::string_view ${CPP_VARIABLE};
const std::string_view ${CPP_VARIABLE} = whole;
")
endif()
file(WRITE "${OUTPUT}.part" "${page}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
