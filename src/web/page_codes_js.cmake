# Writes the page's codes.js from the C++ side's own lines, so that page.js sends the modifier
# bits that translate_key() reads and knows the waits that Page::waiting() tells and the pieces
# that Page::text() gives: web::modifier's constants (kAltGraph as ALT_GRAPH), web::Wait's
# enumerators (key as WAIT_KEY) and web::Text's (prose as TEXT_PROSE).
#
#   cmake -DKEYS=src/web/key_translation.hpp -DPAGE=src/web/page.hpp -DOUTPUT=.../codes.js
#         -P page_codes_js.cmake
file(READ ${KEYS} keys)
string(REGEX MATCH "namespace modifier {[^}]*}" modifiers "${keys}")
string(REGEX MATCHALL "k[A-Za-z]+ = [0-9]+" modifiers "${modifiers}")
file(READ ${PAGE} page)
string(REGEX MATCH "enum class Wait : int {[^}]*}" waits "${page}")
string(REGEX MATCHALL "[a-z_]+ = [0-9]+" waits "${waits}")
string(REGEX MATCH "enum class Text : int {[^}]*}" texts "${page}")
string(REGEX MATCHALL "[a-z_]+ = [0-9]+" texts "${texts}")
if(NOT modifiers OR NOT waits OR NOT texts)
  message(FATAL_ERROR "${KEYS} or ${PAGE}: web::modifier's constants, web::Wait's or web::Text's "
                      "values are not where page_codes_js.cmake looks for them")
endif()

# "kAltGraph = 16" and "key = 1" as JavaScript: ALT_GRAPH = 16 and WAIT_KEY = 1.
set(modifier_list "")
foreach(entry IN LISTS modifiers)
  string(REGEX REPLACE "^k([A-Za-z]+) = ([0-9]+)$" "\\1" name "${entry}")
  string(REGEX REPLACE "^k([A-Za-z]+) = ([0-9]+)$" "\\2" value "${entry}")
  string(REGEX REPLACE "([a-z])([A-Z])" "\\1_\\2" name "${name}")
  string(TOUPPER "${name}" name)
  list(APPEND modifier_list "${name} = ${value}")
endforeach()
set(wait_list "")
foreach(entry IN LISTS waits)
  string(REGEX REPLACE "^([a-z_]+) = ([0-9]+)$" "WAIT_\\1 = \\2" entry "${entry}")
  string(TOUPPER "${entry}" entry)
  list(APPEND wait_list "${entry}")
endforeach()
set(text_list "")
foreach(entry IN LISTS texts)
  string(REGEX REPLACE "^([a-z_]+) = ([0-9]+)$" "TEXT_\\1 = \\2" entry "${entry}")
  string(TOUPPER "${entry}" entry)
  list(APPEND text_list "${entry}")
endforeach()
list(JOIN text_list ", " text_list)
list(JOIN modifier_list ", " modifier_list)
list(JOIN wait_list ", " wait_list)
file(WRITE ${OUTPUT} "// Made from src/web/key_translation.hpp and src/web/page.hpp when the site is built: the
// numbers the page and the game share.
// The modifier bits of web::modifier, as the page sends them with a key.
export const ${modifier_list};
// The waits of web::Wait, as the game tells them.
export const ${wait_list};
// The pieces of the game as text of web::Text, as the game gives them.
export const ${text_list};
")
