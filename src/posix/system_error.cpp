#include "posix/system_error.hpp"

#include <locale.h>

#include <cstring>

namespace os {

std::string system_error_text(int error, std::span<const std::string> locales) {
    for (const std::string& name : locales) {
        // LC_CTYPE too: the text comes in the locale's own character set.
        const locale_t locale =
            ::newlocale(LC_CTYPE_MASK | LC_MESSAGES_MASK, name.c_str(), nullptr);
        if (locale == nullptr) continue;
        std::string text = ::strerror_l(error, locale);
        ::freelocale(locale);
        return text;
    }
    return std::strerror(error);
}

}  // namespace os
