# The web build's tests: the unit tests as WebAssembly under node, and the page in Debian's
# headless Chromium (tests/web/*.test.mjs, one CTest test for each file, each with a browser of
# its own). They read the site from this build and the golden screens from tests/goldens/.
target_link_options(harkimus_tests PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                                           -sEXIT_RUNTIME=1)
# Without --no-experimental-fetch, emscripten 3.1.6's loader fetches the .wasm by URL.
add_test(NAME unit_tests_wasm COMMAND ${HARKIMUS_NODE} --no-experimental-fetch
                                      $<TARGET_FILE:harkimus_tests>)
set_tests_properties(unit_tests_wasm PROPERTIES TIMEOUT 300)

set(HARKIMUS_WEB_ARTIFACTS ${CMAKE_CURRENT_BINARY_DIR}/web-artifacts)
file(GLOB browser_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.test.mjs)
foreach(test_file IN LISTS browser_tests)
  get_filename_component(name ${test_file} NAME_WE)
  add_test(NAME browser_${name} COMMAND ${HARKIMUS_NODE} --test ${test_file})
  set_tests_properties(browser_${name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "HARKIMUS_SITE=$<TARGET_FILE_DIR:harkimus_wasm>;HARKIMUS_GOLDENS=${PROJECT_SOURCE_DIR}/tests/goldens;HARKIMUS_ARTIFACTS=${HARKIMUS_WEB_ARTIFACTS}")
endforeach()
