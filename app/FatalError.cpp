/*
 * Writes and flushes the message to standard error before the box, so it is out whatever the box
 * does.
 */
#include "app/FatalError.h"

#include <cstdio>

#include "platform/Program.h"

void FatalError(const std::string& text) {
  const std::string message = text.empty() ? "Unknown error: Aborting" : text;
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  ShowErrorBox(message, "Operation aborted");
  EndProgram(1);
}
