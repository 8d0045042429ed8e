/*
 * Turns a RuntimeFault into a thrown RuntimeError: Raise builds the exception, FaultText supplies
 * its what() text, and the fault itself stays readable through fault().
 */
#include "world/Numbers.h"

namespace {
const char* FaultText(RuntimeFault fault) {
  switch (fault) {
    case RuntimeFault::Overflow: return "Overflow";
    case RuntimeFault::DivisionByZero: return "Division by zero";
    case RuntimeFault::InvalidOperation: return "Invalid floating-point operation";
    case RuntimeFault::OutOfRange: return "Grid index out of range";
  }
  // Reached only by a value that matches no enumerator.
  return "Run-time error";
}
}  // namespace

RuntimeError::RuntimeError(RuntimeFault fault) : std::runtime_error(FaultText(fault)), fault_(fault) {}

namespace numbers_detail {
void Raise(RuntimeFault fault) { throw RuntimeError(fault); }
}  // namespace numbers_detail
