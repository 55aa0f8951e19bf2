// The command line's tests read errors in English: parse() gives what was understood and the
// error as the English words say it ("" for none).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/options.hpp"

namespace app::test_support {

struct Parsed {
    Options options;
    std::string error;
};

inline Parsed parse(std::vector<std::string_view> arguments) {
    const ParseResult r = parse_options(arguments);
    return {r.options,
            r.error ? error_message(*r.error, *story::find_language("en")) : std::string()};
}

}  // namespace app::test_support
