/*
 * Turns input bytes into code page 437 by way of UTF-8.
 */
#include "plain/charset.hpp"

#include "console/cp437.hpp"

namespace plain {

std::string Charset::decode(std::string_view bytes) const {
    return console::utf8_to_cp437(tables_.to_utf8(bytes));
}

}  // namespace plain
