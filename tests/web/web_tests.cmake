# The unit tests as WebAssembly, run under node: the same executable as the native build's.
target_link_options(harkimus_tests PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                                           -sEXIT_RUNTIME=1)
# Without --no-experimental-fetch, emscripten 3.1.6's loader fetches the .wasm by URL.
add_test(NAME unit_tests_wasm COMMAND ${HARKIMUS_NODE} --no-experimental-fetch
                                      $<TARGET_FILE:harkimus_tests>)
set_tests_properties(unit_tests_wasm PROPERTIES TIMEOUT 300)
add_dependencies(web_tests harkimus_tests)
