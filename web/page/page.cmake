# The page in the browser, eulersolver.html in the build directory: one file with everything
# inside (the module and viz-js compressed, the workers' script, the examples, the licence texts),
# put together from page.html by cmake/assemblepage.cmake. Included by web/CMakeLists.txt once it has the
# module, viz-js and the licences.
set(page_dir ${CMAKE_CURRENT_LIST_DIR})
set(EULERSOLVER_PAGE ${CMAKE_BINARY_DIR}/eulersolver.html)
# The script's modules, in the order in which they go into it.
set(page_modules elements.js names.js workers.js editor.js running.js narration.js downloads.js links.js views.js framekeys.js drawingjob.js
  start.js)
list(TRANSFORM page_modules PREPEND ${page_dir}/)
set(page_sources ${PROJECT_SOURCE_DIR}/cmake/assemblepage.cmake ${page_dir}/page.html ${page_dir}/page.css
  ${page_modules} ${page_dir}/worker.js)
file(GLOB page_examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.txt)
set(page_viz ${EULERSOLVER_WEB_NPM_DIR}/node_modules/@viz-js/viz)
# The module and viz-js go in compressed, each as base64 of its raw DEFLATE, by pack.mjs.
set(page_packed_module ${CMAKE_BINARY_DIR}/web-packed/eulermodule.js.deflate64)
set(page_packed_viz ${CMAKE_BINARY_DIR}/web-packed/viz-global.js.deflate64)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web-packed)
add_custom_command(OUTPUT ${page_packed_module}
  COMMAND ${EULERSOLVER_NODE} ${page_dir}/pack.mjs ${EULERSOLVER_WEB_MODULE} ${page_packed_module}
  DEPENDS ${page_dir}/pack.mjs ${EULERSOLVER_WEB_MODULE} ${EULERSOLVER_WEB_MODULE_TARGET}
  COMMENT "Compressing the module for the page in the browser"
  VERBATIM)
add_custom_command(OUTPUT ${page_packed_viz}
  COMMAND ${EULERSOLVER_NODE} ${page_dir}/pack.mjs ${page_viz}/dist/viz-global.js ${page_packed_viz}
  DEPENDS ${page_dir}/pack.mjs ${PROJECT_SOURCE_DIR}/web/package-lock.json ${EULERSOLVER_WEB_NPM_TARGET}
  COMMENT "Compressing viz-js for the page in the browser"
  VERBATIM)
add_custom_command(OUTPUT ${EULERSOLVER_PAGE}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${EULERSOLVER_PAGE} -DTEMPLATE=${page_dir}/page.html
    -P ${PROJECT_SOURCE_DIR}/cmake/assemblepage.cmake --
    STYLE=style ${page_dir}/page.css SCRIPT=script ${page_modules} WORKER=text ${page_dir}/worker.js
    MODULE=text ${page_packed_module} VIZ=text ${page_packed_viz} EXAMPLES=files ${page_examples}
    ABOUT=about ${page_viz}/package.json ${PROJECT_SOURCE_DIR}/LICENSE ${EULERSOLVER_WEB_LICENCES}
  DEPENDS ${page_sources} ${page_examples} ${PROJECT_SOURCE_DIR}/LICENSE ${EULERSOLVER_WEB_LICENCES}
    ${page_packed_module} ${page_packed_viz}
  COMMENT "Putting the page in the browser together: eulersolver.html"
  VERBATIM)
add_custom_target(eulersolver_page ALL DEPENDS ${EULERSOLVER_PAGE})

# Its tests, under tests/web/, find it here.
set_target_properties(eulersolver_page PROPERTIES PAGE_FILE ${EULERSOLVER_PAGE})
