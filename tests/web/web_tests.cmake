# The unit tests as WebAssembly, run under node: the same executable as the native build's.
target_link_options(harkimus_tests PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                                           -sEXIT_RUNTIME=1)
# Each unit a test of its own under node, as in the native build: one that loops or crashes
# fails by its name, within its time-out. Without --no-experimental-fetch, emscripten 3.1.6's
# loader fetches the .wasm by URL.
set_target_properties(harkimus_tests PROPERTIES CROSSCOMPILING_EMULATOR
                                                "${HARKIMUS_NODE};--no-experimental-fetch")
gtest_discover_tests(harkimus_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                     PROPERTIES TIMEOUT 60 LABELS unit)
add_dependencies(web_tests harkimus_tests)
