# The web build's browser tests: the page in Debian's headless Chromium (tests/web/*.test.mjs,
# one CTest test for each file, each with a browser of its own). They read the site from this
# build and the golden screens from tests/goldens/. `web_tests` builds what the web build's
# tests need.
set(HARKIMUS_WEB_ARTIFACTS ${CMAKE_CURRENT_BINARY_DIR}/web-artifacts)
file(GLOB browser_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.test.mjs)
foreach(test_file IN LISTS browser_tests)
  get_filename_component(name ${test_file} NAME_WE)
  add_test(NAME browser_${name} COMMAND ${HARKIMUS_NODE} --test ${test_file})
  set_tests_properties(browser_${name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "HARKIMUS_SITE=$<TARGET_FILE_DIR:harkimus_wasm>;HARKIMUS_GOLDENS=${PROJECT_SOURCE_DIR}/tests/goldens;HARKIMUS_ARTIFACTS=${HARKIMUS_WEB_ARTIFACTS}")
endforeach()
add_custom_target(web_tests)
add_dependencies(web_tests site)
