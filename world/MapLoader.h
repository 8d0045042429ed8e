#pragma once
// The map loader. A map file is 8-bit text cut into lines at CR LF: a header
// line that is never read, then up to 256 grid rows of the symbols "0"-"9",
// "A"-"F" (walls), " " (floor) and "X" (floor, the player's start).
// A malformed file ends the program through FatalError.
#include <cstdint>
#include <string>

// A missing file loads as an empty one, unless missingIsError: then it ends the
// program with the reason the open gave.
void LoadMap(const std::string& path, bool missingIsError = false);
void ClearMap();
void LoadMap_AssignSymbol(std::int16_t x, std::int16_t y, char symbol);
// Shows the text in the "Operation aborted" box, on standard error as well,
// and ends the program with status 1.
[[noreturn]] void FatalError(const std::string& text);

// A byte as the Windows-1252 character it stands for, encoded in UTF-8.
std::string Windows1252ToUtf8(unsigned char byte);
// Text with every byte that is not part of valid UTF-8 taken as Windows-1252.
std::string ToValidUtf8(const std::string& text);
