# Writes the page's palette.js from the core's palette, so that the canvas draws the colours the
# terminal sends: the 16 {0xRR, 0xGG, 0xBB} entries of kVgaPalette, in order.
#
#   cmake -DPALETTE=src/console/palette.hpp -DOUTPUT=.../palette.js -P palette_js.cmake
file(READ ${PALETTE} header)
string(REGEX MATCH "kVgaPalette = {{[^;]*}};" table "${header}")
string(REGEX MATCHALL "{0x[0-9A-Fa-f][0-9A-Fa-f], 0x[0-9A-Fa-f][0-9A-Fa-f], 0x[0-9A-Fa-f][0-9A-Fa-f]}"
       entries "${table}")
list(LENGTH entries count)
if(NOT count EQUAL 16)
  message(FATAL_ERROR "${PALETTE}: found ${count} colours in kVgaPalette, not 16")
endif()
set(rows "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "{(.*)}" "    [\\1]," row "${entry}")
  string(TOLOWER "${row}" row)
  string(APPEND rows "${row}\n")
endforeach()
file(WRITE ${OUTPUT} "// Made from src/console/palette.hpp when the site is built: the VGA's 16 colours as
// [red, green, blue], in the order of the text mode's colour numbers.
export const PALETTE = [
${rows}];
")
