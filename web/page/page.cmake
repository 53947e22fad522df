# The page in the browser, eulersolver.html in the build directory: one file with everything
# inside (the module, viz-js, the workers' script, the examples, the licence texts), put together by
# assemble.py, and its tests in headless Chromium. Included by web/CMakeLists.txt once it has the
# module, viz-js and the licences.
# emscripten's tools are Python programs: where the module builds, python3 is there.
find_program(EULERSOLVER_PAGE_PYTHON python3 REQUIRED)
set(page_dir ${CMAKE_CURRENT_LIST_DIR})
set(EULERSOLVER_PAGE ${CMAKE_BINARY_DIR}/eulersolver.html)
set(page_sources ${page_dir}/assemble.py ${page_dir}/page.html ${page_dir}/page.css ${page_dir}/page.js
  ${page_dir}/worker.js)
file(GLOB page_examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.txt)
set(page_viz ${EULERSOLVER_WEB_NPM_DIR}/node_modules/@viz-js/viz)
add_custom_command(OUTPUT ${EULERSOLVER_PAGE}
  COMMAND ${EULERSOLVER_PAGE_PYTHON} ${page_dir}/assemble.py ${EULERSOLVER_PAGE} ${page_dir}/page.html
    ${page_dir}/page.css ${page_dir}/page.js ${page_dir}/worker.js ${EULERSOLVER_WEB_MODULE} ${page_viz}
    ${PROJECT_SOURCE_DIR}/examples ${PROJECT_SOURCE_DIR}/LICENSE ${EULERSOLVER_WEB_LICENCES}
  DEPENDS ${page_sources} ${page_examples} ${PROJECT_SOURCE_DIR}/LICENSE ${EULERSOLVER_WEB_LICENCES}
    ${EULERSOLVER_WEB_MODULE} ${PROJECT_SOURCE_DIR}/web/package-lock.json
    ${EULERSOLVER_WEB_MODULE_TARGET} ${EULERSOLVER_WEB_NPM_TARGET}
  COMMENT "Putting the page in the browser together: eulersolver.html"
  VERBATIM)
add_custom_target(eulersolver_page ALL DEPENDS ${EULERSOLVER_PAGE})

# The tests need what eulerdraw's page's tests need: tests/page/CMakeLists.txt looks for it, says
# what is missing, and fails when EULERDRAW_BROWSER_TESTS is ON without it. These run where those run.
if(NOT BUILD_TESTING OR EULERDRAW_BROWSER_TESTS STREQUAL "OFF" OR NOT EULERDRAW_CHROMIUM OR NOT EULERDRAW_CHROMEDRIVER
   OR NOT EULERDRAW_TEST_PYTHON)
  return()
endif()
execute_process(COMMAND ${EULERDRAW_TEST_PYTHON} -c "import selenium, PIL" RESULT_VARIABLE page_test_missing
  OUTPUT_QUIET ERROR_QUIET)
if(page_test_missing)
  return()
endif()
add_test(NAME Web.Page.InHeadlessChromium
  COMMAND ${EULERDRAW_TEST_PYTHON} ${PROJECT_SOURCE_DIR}/tests/web/page_test.py ${EULERSOLVER_PAGE} $<TARGET_FILE:eulersolver>
    $<TARGET_FILE:eulerdraw> ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/page-screenshots ${EULERDRAW_CHROMIUM}
    ${EULERDRAW_CHROMEDRIVER})
set_tests_properties(Web.Page.InHeadlessChromium PROPERTIES TIMEOUT 600)
