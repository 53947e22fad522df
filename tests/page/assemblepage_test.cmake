# cmake/assemblepage.cmake on a small page of every kind of part, its output compared whole:
#   cmake -DASSEMBLER=cmake/assemblepage.cmake -DWORK=DIRECTORY -P assemblepage_test.cmake
cmake_minimum_required(VERSION 3.24)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/files")

# A part that holds "@SCRIPT@" is not read for placeholders; a script that says "</script>" or
# "<!--" is escaped; a licence keeps its semicolons, quotation marks and line ends; files of one,
# two and three bytes are padded as base64 pads them.
file(WRITE "${WORK}/page.html" "<style>@STYLE@</style><script>@SCRIPT@</script>@RUNTIME@\n@TEXT@\n@FILES@\n@ABOUT@\n")
file(WRITE "${WORK}/page.css" "p { content: \"@SCRIPT@\"; }\n")
file(WRITE "${WORK}/one.js" "const a = \"</script>\";\n")
file(WRITE "${WORK}/two.js" "const b = \"<!-- </SCRIPT \";\n")
file(WRITE "${WORK}/text.js" "x </Script y")
file(WRITE "${WORK}/files/c.txt" "abc")
file(WRITE "${WORK}/files/a.txt" "a")
file(WRITE "${WORK}/files/b.txt" "ab")
file(WRITE "${WORK}/package.json" "{\"name\": \"viz\", \"version\": \"3.1.0\"}")
file(WRITE "${WORK}/LICENSE" "One; \"two\" \\ <b>\n\tthree\n")

set(parts STYLE=style "${WORK}/page.css" SCRIPT=script "${WORK}/one.js" "${WORK}/two.js" TEXT=text "${WORK}/text.js"
  FILES=files "${WORK}/files/c.txt" "${WORK}/files/a.txt" "${WORK}/files/b.txt"
  ABOUT=about "${WORK}/package.json" "${WORK}/LICENSE")
set(script "\"use strict\";\n(() => {\nconst a = \"<\\/script>\";\nconst b = \"<\\!-- <\\/SCRIPT \";\n})();\n")
set(rest "\nx <\\/Script y\n{\"a.txt\": \"YQ==\", \"b.txt\": \"YWI=\", \"c.txt\": \"YWJj\"}\n{\"vizjs\": \"3.1.0\", \"licences\": [{\"title\": \"eulersolver and eulerdraw: MIT licence\", \"text\": \"One; \\\"two\\\" \\\\ \\u003cb>\\n\\tthree\\n\"}]}\n")

# The page: a placeholder that no part fills is refused.
execute_process(COMMAND ${CMAKE_COMMAND} -DOUTPUT=${WORK}/page.out -DTEMPLATE=${WORK}/page.html -P ${ASSEMBLER} --
  ${parts} RESULT_VARIABLE status ERROR_VARIABLE message)
if(status EQUAL 0 OR NOT message MATCHES "no part for @RUNTIME@")
  message(FATAL_ERROR "a page with a placeholder that no part fills was made: ${message}")
endif()

# The C++ source keeps the placeholder for the program to fill.
execute_process(COMMAND ${CMAKE_COMMAND} -DOUTPUT=${WORK}/page.cpp -DTEMPLATE=${WORK}/page.html -DCPP_VARIABLE=pageText
  -P ${ASSEMBLER} -- STYLE=style "${WORK}/LICENSE" SCRIPT=script "${WORK}/one.js" "${WORK}/two.js" TEXT=text "${WORK}/text.js"
  FILES=files "${WORK}/files/c.txt" "${WORK}/files/a.txt" "${WORK}/files/b.txt"
  ABOUT=about "${WORK}/package.json" "${WORK}/LICENSE" RESULT_VARIABLE status ERROR_VARIABLE message)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the C++ source was not made: ${message}")
endif()
file(READ "${WORK}/page.cpp" made)
# The pieces of the page in the C++ source `source`, which joins them once as `pageText`.
function(pieces_of source variable)
  string(FIND "${source}" "const std::string_view pieces[] = {\n" begin)
  string(FIND "${source}" "};\nstd::string joined()" end)
  if(begin LESS 0 OR end LESS begin OR NOT source MATCHES "const std::string_view pageText = whole;\n$")
    message(FATAL_ERROR "the C++ source does not join its pieces as pageText:\n${source}")
  endif()
  math(EXPR begin "${begin} + 36")
  math(EXPR length "${end} - ${begin}")
  string(SUBSTRING "${source}" ${begin} ${length} pieces)
  set(${variable} "${pieces}" PARENT_SCOPE)
endfunction()
pieces_of("${made}" pieces)
set(expected "    R\"assembled_page(<style>One; \"two\" \\ <b>\n\tthree\n</style><script>${script}</script>@RUNTIME@${rest})assembled_page\",\n")
if(NOT pieces STREQUAL expected)
  message(FATAL_ERROR "the C++ source's pieces are\n${pieces}\ninstead of\n${expected}")
endif()

# A page longer than a string literal that every compiler takes is cut after a line feed into
# pieces of at most 60,000 bytes; a line longer than a piece is refused.
function(assemble_long page)
  file(WRITE "${WORK}/long.html" "${page}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DOUTPUT=${WORK}/long.cpp -DTEMPLATE=${WORK}/long.html -DCPP_VARIABLE=pageText
    -P ${ASSEMBLER} -- RESULT_VARIABLE status ERROR_VARIABLE message)
  set(status "${status}" PARENT_SCOPE)
  set(message "${message}" PARENT_SCOPE)
endfunction()
string(REPEAT "a" 25000 line)
assemble_long("${line}\n${line}\n${line}\n")
file(READ "${WORK}/long.cpp" made)
pieces_of("${made}" pieces)
if(NOT status EQUAL 0 OR NOT pieces STREQUAL "    R\"assembled_page(${line}\n${line}\n)assembled_page\",\n    R\"assembled_page(${line}\n)assembled_page\",\n")
  message(FATAL_ERROR "a long page was not cut after its second line: ${message}")
endif()
string(REPEAT "a" 60001 line)
assemble_long("${line}\n")
if(status EQUAL 0 OR NOT message MATCHES "longer")
  message(FATAL_ERROR "a line longer than a piece went into a C++ source: ${message}")
endif()

# A part of a C++ source that holds a placeholder of its own is refused: the program would fill it.
execute_process(COMMAND ${CMAKE_COMMAND} -DOUTPUT=${WORK}/page.cpp -DTEMPLATE=${WORK}/page.html -DCPP_VARIABLE=pageText
  -P ${ASSEMBLER} -- ${parts} RESULT_VARIABLE status ERROR_VARIABLE message)
if(status EQUAL 0 OR NOT message MATCHES "STYLE holds @SCRIPT@")
  message(FATAL_ERROR "a part that holds a placeholder went into a C++ source: ${message}")
endif()

# The page with every placeholder filled, the style's "@SCRIPT@" as it is.
file(WRITE "${WORK}/page.html" "<style>@STYLE@</style><script>@SCRIPT@</script>\n@TEXT@\n@FILES@\n@ABOUT@\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DOUTPUT=${WORK}/page.out -DTEMPLATE=${WORK}/page.html -P ${ASSEMBLER} --
  ${parts} RESULT_VARIABLE status ERROR_VARIABLE message)
file(READ "${WORK}/page.out" made)
set(expected "<style>p { content: \"@SCRIPT@\"; }\n</style><script>${script}</script>${rest}")
if(NOT status EQUAL 0 OR NOT made STREQUAL expected)
  message(FATAL_ERROR "the page is\n${made}\ninstead of\n${expected}\n${message}")
endif()

# A style that would end its element is refused.
file(WRITE "${WORK}/page.css" "p {} </STYLE>")
execute_process(COMMAND ${CMAKE_COMMAND} -DOUTPUT=${WORK}/page.out -DTEMPLATE=${WORK}/page.html -P ${ASSEMBLER} --
  ${parts} RESULT_VARIABLE status ERROR_VARIABLE message)
if(status EQUAL 0 OR NOT message MATCHES "may not hold </style")
  message(FATAL_ERROR "a style that holds </style went into a page: ${message}")
endif()
file(REMOVE_RECURSE "${WORK}")
