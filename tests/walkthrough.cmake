# The winning path of tests/walkthrough.keys for C++ (the in-process tests and the benchmarks):
# walkthrough/steps.hpp, made here at configure time, holds its lines and the places its
# "# at PLACE" notes name; walkthrough.hpp beside this file reads them.
set(walkthrough_file ${CMAKE_CURRENT_LIST_DIR}/walkthrough.keys)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${walkthrough_file})
file(READ ${walkthrough_file} walkthrough_text)
string(REGEX REPLACE "\n$" "" walkthrough_text "${walkthrough_text}")
# Rows as a CMake list, a ";" of the text kept aside meanwhile.
string(REPLACE ";" "<semicolon>" walkthrough_text "${walkthrough_text}")
string(REPLACE "\n" ";" walkthrough_rows "${walkthrough_text}")
set(walkthrough_lines "")
set(walkthrough_places "")
set(walkthrough_count 0)
foreach(row IN LISTS walkthrough_rows)
  string(REPLACE "<semicolon>" ";" row "${row}")
  if(row MATCHES "^# at ([a-z_]+)")
    string(APPEND walkthrough_places "    Place{\"${CMAKE_MATCH_1}\", ${walkthrough_count}},\n")
  elseif(NOT row MATCHES "^#")
    string(APPEND walkthrough_lines "    R\"line(${row})line\",\n")
    math(EXPR walkthrough_count "${walkthrough_count} + 1")
  endif()
endforeach()
set(HARKIMUS_WALKTHROUGH_INCLUDE ${PROJECT_BINARY_DIR}/tests/generated)
file(CONFIGURE OUTPUT ${HARKIMUS_WALKTHROUGH_INCLUDE}/walkthrough/steps.hpp CONTENT
"// Made by tests/walkthrough.cmake from tests/walkthrough.keys.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace walkthrough {

struct Place {
    std::string_view name;
    std::size_t first_line;  // the index of the first line typed at its prompt
};

inline constexpr std::array<std::string_view, @walkthrough_count@> kLines = {
@walkthrough_lines@};

inline constexpr std::array kPlaces = {
@walkthrough_places@};

}  // namespace walkthrough
" @ONLY)
