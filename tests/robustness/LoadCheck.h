#pragma once
// One map file through the real loader, judged against what the format says.
#include <string>
#include <string_view>

// Writes the bytes to path (plain ASCII), loads it and returns what went wrong,
// or "" when the outcome is right: either a completed load or an error whose
// message is valid UTF-8; every cell a code from 0 to 16; grid, start and
// message as expected.
std::string CheckLoad(std::string_view bytes, const std::string& path);
