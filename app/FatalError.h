#pragma once
// The program's one way to end on an error.
#include <string>

// Shows the text in the "Operation aborted" box, on standard error as well,
// and ends the program with status 1.
[[noreturn]] void FatalError(const std::string& text);
