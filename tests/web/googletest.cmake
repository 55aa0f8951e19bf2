# GoogleTest for the web build: Debian's googletest package ships its sources, which are built
# here as WebAssembly with the rest (Debian's libgtest-dev is for the machine, not for wasm).
set(HARKIMUS_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
if(EXISTS ${HARKIMUS_GOOGLETEST_SOURCE}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${HARKIMUS_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  target_compile_options(gtest PRIVATE -w)  # its code, its warnings
  target_compile_options(gtest_main PRIVATE -w)
  if(NOT TARGET GTest::gtest)  # GoogleTest 1.12 names them itself
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  set(GTest_FOUND TRUE)
else()
  message(WARNING "${HARKIMUS_GOOGLETEST_SOURCE} is missing (Debian: googletest)")
  set(GTest_FOUND FALSE)
endif()
