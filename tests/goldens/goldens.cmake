# The golden screens, each written once: those the in-process tests and the browser tests share,
# and those several in-process tests show. NAME.txt is a whole screen, the 25 rows as
# headless::screen_text writes them (trailing blanks cut, each row ending in a line feed);
# NAME.colours, where there is one, its colours as headless::screen_colours writes them. The C++
# tests get them as constants in goldens.hpp (NAME, NAME_colours), made here; the browser tests
# read the files.
set(golden_names title credits briefing signpost arrival
  title_en credits_en briefing_en signpost_en)
set(goldens_content "")
foreach(name IN LISTS golden_names)
  foreach(kind IN ITEMS txt colours)
    set(file ${CMAKE_CURRENT_LIST_DIR}/${name}.${kind})
    if(kind STREQUAL "colours" AND NOT EXISTS ${file})
      continue()
    endif()
    set(constant ${name})
    if(kind STREQUAL "colours")
      set(constant ${name}_colours)
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(READ ${file} text)
    string(APPEND goldens_content "inline constexpr std::string_view ${constant} = R\"golden(${text})golden\";\n")
  endforeach()
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/goldens/goldens.hpp CONTENT
"// Made by tests/goldens/goldens.cmake from the screens in tests/goldens/*.txt.
#pragma once

#include <string_view>

namespace goldens {

@goldens_content@
}  // namespace goldens
" @ONLY)
