# The golden screens that the in-process tests and the browser tests share: each file here is a
# whole screen, the 25 rows as headless::screen_text writes them (trailing blanks cut, each row
# ending in a line feed). The C++ tests get them as constants in goldens.hpp, made here; the
# browser tests read the files.
set(golden_names title credits briefing signpost title_en credits_en briefing_en signpost_en)
set(goldens_content "")
foreach(name IN LISTS golden_names)
  set(file ${CMAKE_CURRENT_LIST_DIR}/${name}.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} text)
  string(APPEND goldens_content "inline constexpr std::string_view ${name} = R\"golden(${text})golden\";\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/goldens/goldens.hpp CONTENT
"// Made by tests/goldens/goldens.cmake from the screens in tests/goldens/*.txt.
#pragma once

#include <string_view>

namespace goldens {

@goldens_content@
}  // namespace goldens
" @ONLY)
