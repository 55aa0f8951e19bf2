# The web build's browser tests: the page in Debian's headless Chromium (tests/web/*.test.mjs,
# one CTest test for each file, each with a browser of its own). They read the site from this
# build and the golden screens from tests/goldens/. `web_tests` builds what the web build's
# tests need.
set(HARKIMUS_WEB_ARTIFACTS ${CMAKE_CURRENT_BINARY_DIR}/web-artifacts)
file(GLOB browser_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.test.mjs)
# Each file's time-out: some four times what it takes on a loaded machine (a file not named here,
# 120 s). The audits take Lighthouse's report up to three times.
set(browser_timeouts audits:240 devices:150 screen:120 keys:90 offline:90 english:60 game:60
                     server:60 words:30)
foreach(test_file IN LISTS browser_tests)
  get_filename_component(name ${test_file} NAME_WE)
  set(timeout 120)
  foreach(entry IN LISTS browser_timeouts)
    if(entry MATCHES "^${name}:([0-9]+)$")
      set(timeout ${CMAKE_MATCH_1})
    endif()
  endforeach()
  add_test(NAME browser_${name} COMMAND ${HARKIMUS_NODE} --test ${test_file})
  set_tests_properties(browser_${name} PROPERTIES
    TIMEOUT ${timeout} LABELS "browser;network"
    ENVIRONMENT "HARKIMUS_SITE=$<TARGET_FILE_DIR:harkimus_wasm>;HARKIMUS_GOLDENS=${PROJECT_SOURCE_DIR}/tests/goldens;HARKIMUS_ARTIFACTS=${HARKIMUS_WEB_ARTIFACTS}")
endforeach()
add_custom_target(web_tests)
add_dependencies(web_tests site)
