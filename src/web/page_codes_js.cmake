# Writes the page's codes.js from the C++ side's own lines, so that page.js sends the modifier
# bits that translate_key() reads, knows the waits that Page::waiting() tells and the pieces
# that Page::text() gives: web::modifier's constants (kAltGraph as ALT_GRAPH), web::Wait's
# enumerators (key as WAIT_KEY) and web::Text's (prose as TEXT_PROSE); and the languages of
# story::kLanguages, the default first (LANGUAGES = ['fi', 'en']), for the page's language
# switch. With CSS and CSS_OUTPUT it also writes the page's style sheet with the rule that shows
# each language's words on that language's page only, one selector a language.
#
#   cmake -DKEYS=src/web/key_translation.hpp -DPAGE=src/web/page.hpp
#         -DLANGUAGES=src/story/languages.hpp -DOUTPUT=.../codes.js
#         [-DCSS=web/harkimus.css -DCSS_OUTPUT=.../harkimus.css] -P page_codes_js.cmake
file(READ ${KEYS} keys)
string(REGEX MATCH "namespace modifier {[^}]*}" modifiers "${keys}")
string(REGEX MATCHALL "k[A-Za-z]+ = [0-9]+" modifiers "${modifiers}")
file(READ ${PAGE} page)
string(REGEX MATCH "enum class Wait : int {[^}]*}" waits "${page}")
string(REGEX MATCHALL "[a-z_]+ = [0-9]+" waits "${waits}")
string(REGEX MATCH "enum class Text : int {[^}]*}" texts "${page}")
string(REGEX MATCHALL "[a-z_]+ = [0-9]+" texts "${texts}")
file(READ ${LANGUAGES} languages)
string(REGEX MATCH "kLanguages = {[^;]*}" languages "${languages}")
string(REGEX MATCHALL "Language{\"[a-z]+\"" languages "${languages}")
if(NOT modifiers OR NOT waits OR NOT texts OR NOT languages)
  message(FATAL_ERROR "${KEYS}, ${PAGE} or ${LANGUAGES}: web::modifier's constants, web::Wait's "
                      "or web::Text's values or story::kLanguages are not where "
                      "page_codes_js.cmake looks for them")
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
set(language_list "")
set(hidden_list "")
foreach(entry IN LISTS languages)
  string(REGEX REPLACE "^Language{\"([a-z]+)\"$" "\\1" code "${entry}")
  list(APPEND language_list "'${code}'")
  list(APPEND hidden_list "html:not(:lang(${code})) [data-l=\"${code}\"]")
endforeach()
list(JOIN language_list ", " language_list)
set(text_list "")
foreach(entry IN LISTS texts)
  string(REGEX REPLACE "^([a-z_]+) = ([0-9]+)$" "TEXT_\\1 = \\2" entry "${entry}")
  string(TOUPPER "${entry}" entry)
  list(APPEND text_list "${entry}")
endforeach()
list(JOIN text_list ", " text_list)
list(JOIN modifier_list ", " modifier_list)
list(JOIN wait_list ", " wait_list)
file(WRITE ${OUTPUT} "// Made from src/web/key_translation.hpp, src/web/page.hpp and src/story/languages.hpp when
// the site is built: the numbers and names the page and the game share.
// The modifier bits of web::modifier, as the page sends them with a key.
export const ${modifier_list};
// The waits of web::Wait, as the game tells them.
export const ${wait_list};
// The languages of story::kLanguages, the default first, by the codes --lang takes.
export const LANGUAGES = [${language_list}];
// The pieces of the game as text of web::Text, as the game gives them.
export const ${text_list};
")

if(CSS)
  # The rule that follows the marker comment, whatever languages it was written for.
  file(READ ${CSS} css)
  set(marker "/* Each language's words on its own page only")
  string(FIND "${css}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${CSS}: no rule after \"${marker}\"")
  endif()
  string(SUBSTRING "${css}" 0 ${at} before)
  string(SUBSTRING "${css}" ${at} -1 rule)
  string(FIND "${rule}" "*/" end)
  math(EXPR end "${end} + 2")
  string(SUBSTRING "${rule}" 0 ${end} comment)
  string(SUBSTRING "${rule}" ${end} -1 after)
  string(FIND "${after}" "{" brace)
  string(SUBSTRING "${after}" ${brace} -1 after)
  list(JOIN hidden_list ",\n" selectors)
  file(WRITE ${CSS_OUTPUT} "${before}${comment}\n${selectors} ${after}")
endif()
