#pragma once

#include <cstddef>

namespace data::code_page_tables {

// One single-byte code page: its name as messages give it and the character
// of every byte (0xFFFD where the page has none).
struct Page {
    const char* label;
    char16_t characters[256];
};

inline constexpr std::size_t kPageCount = 22;
extern const Page kPages[kPageCount];

} // namespace data::code_page_tables
