#pragma once
// One map file through the real loader, judged against what the format says.
#include <string>
#include <string_view>

// Writes the bytes to path (plain ASCII), loads it with the headless program
// services and returns what went wrong, or "" when the outcome is right: either
// a completed load or exactly one fatal message, valid UTF-8, with status 1;
// every cell a code from 0 to 16; grid, player and message as expected.
std::string CheckLoad(std::string_view bytes, const std::string& path);
