#pragma once
// The folder of the running program's file, its links resolved, without a
// trailing separator; for the window and for the tools that draw without one.
// Where it cannot be found, says so on standard error and ends with status 1.
#include <string>

std::string SdlProgramDirectory();
