#include "plain/charset.hpp"

#include "console/cp437.hpp"

namespace plain {

void Utf8Charset::encode(std::string_view cp437, std::string& out) const {
    for (char b : cp437)
        console::append_utf8(out, console::kCp437Glyphs[static_cast<unsigned char>(b)]);
}

std::string Utf8Charset::decode(std::string_view bytes) const {
    return console::utf8_to_cp437(bytes);
}

}  // namespace plain
