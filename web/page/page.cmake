# The page in the browser, eulersolver.html in the build directory: one file with everything
# inside (the module, viz-js, the workers' script, the examples, the licence texts), put together
# from page.html by cmake/assemblepage.cmake. Included by web/CMakeLists.txt once it has the
# module, viz-js and the licences.
set(page_dir ${CMAKE_CURRENT_LIST_DIR})
set(EULERSOLVER_PAGE ${CMAKE_BINARY_DIR}/eulersolver.html)
# The script's modules, in the order in which they go into it.
set(page_modules elements.js names.js workers.js editor.js running.js narration.js downloads.js links.js views.js framekeys.js
  start.js)
list(TRANSFORM page_modules PREPEND ${page_dir}/)
set(page_sources ${PROJECT_SOURCE_DIR}/cmake/assemblepage.cmake ${page_dir}/page.html ${page_dir}/page.css
  ${page_modules} ${page_dir}/worker.js)
file(GLOB page_examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.txt)
set(page_viz ${EULERSOLVER_WEB_NPM_DIR}/node_modules/@viz-js/viz)
add_custom_command(OUTPUT ${EULERSOLVER_PAGE}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${EULERSOLVER_PAGE} -DTEMPLATE=${page_dir}/page.html
    -P ${PROJECT_SOURCE_DIR}/cmake/assemblepage.cmake --
    STYLE=style ${page_dir}/page.css SCRIPT=script ${page_modules} WORKER=text ${page_dir}/worker.js
    MODULE=text ${EULERSOLVER_WEB_MODULE} VIZ=text ${page_viz}/dist/viz-global.js EXAMPLES=files ${page_examples}
    ABOUT=about ${page_viz}/package.json ${PROJECT_SOURCE_DIR}/LICENSE ${EULERSOLVER_WEB_LICENCES}
  DEPENDS ${page_sources} ${page_examples} ${PROJECT_SOURCE_DIR}/LICENSE ${EULERSOLVER_WEB_LICENCES}
    ${EULERSOLVER_WEB_MODULE} ${PROJECT_SOURCE_DIR}/web/package-lock.json
    ${EULERSOLVER_WEB_MODULE_TARGET} ${EULERSOLVER_WEB_NPM_TARGET}
  COMMENT "Putting the page in the browser together: eulersolver.html"
  VERBATIM)
add_custom_target(eulersolver_page ALL DEPENDS ${EULERSOLVER_PAGE})

# Its tests, under tests/web/, find it here.
set_target_properties(eulersolver_page PROPERTIES PAGE_FILE ${EULERSOLVER_PAGE})
