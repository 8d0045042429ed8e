#pragma once
// The program's text is UTF-8; Windows' own calls take UTF-16.
#include <string>
#include <string_view>

std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);
