#pragma once
// Map files are 8-bit text; messages are UTF-8.
#include <string>

// A byte as the Windows-1252 character it stands for, encoded in UTF-8.
std::string Windows1252ToUtf8(unsigned char byte);
// Text with every byte that is not part of valid UTF-8 taken as Windows-1252.
std::string ToValidUtf8(const std::string& text);
