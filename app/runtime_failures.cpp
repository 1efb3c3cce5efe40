// Routes the C++ runtime's own error paths to the failure report.
//
// The program is built without exceptions. The few places where the library
// would throw (memory exhausted, a string too long, a broken assertion) are
// defined here and end the run through the failure report instead, so that
// the exception machinery, and the memory pool it sets up at every start,
// stay out of the binary: most days the program only starts, reads one
// directory and ends. Linked into the program only; the tests keep the
// library's own definitions.
//
// The std::__throw_* functions below are GNU libstdc++'s internals, not the
// standard's: its headers call them where they would throw, and these
// definitions take the place of the library's. Another standard library
// names its error paths otherwise, so the build accepts libstdc++ alone
// (app/CMakeLists.txt stops the configure on any other).
#include "app/runtime_failures.h"

#include <cstdlib>
#include <new>

#include "app/failure_report.h"

namespace kepstamp {
namespace {

Console* failure_console = nullptr;

// The one place that ends the process from deep inside a step: no memory
// is left to go back through the steps with.
[[noreturn]] void RuntimeFailure(int number) {
  if (failure_console != nullptr)
    std::exit(ReportFailureWithoutMemory(*failure_console,
                                         Failure{number, Failed::kMemory}));
  std::abort();
}

}  // namespace

void RouteRuntimeFailuresTo(Console* console) { failure_console = console; }

}  // namespace kepstamp

using kepstamp::RuntimeFailure;

void* operator new(std::size_t size) {
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) RuntimeFailure(kepstamp::kOutOfMemory);
  return memory;
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
// The forms that answer null instead (std::stable_sort asks for its buffer
// so, and sorts in place without one) take the same heap as the others, so
// that every delete above frees what they gave.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

namespace std {

void __throw_bad_alloc() { RuntimeFailure(kepstamp::kOutOfMemory); }
void __throw_bad_array_new_length() { RuntimeFailure(kepstamp::kOutOfMemory); }
void __throw_length_error(const char*) {
  RuntimeFailure(kepstamp::kOutOfStringSpace);
}
// The rest can only mean a fault in the program itself.
void __throw_logic_error(const char*) {
  RuntimeFailure(kepstamp::kIllegalFunctionCall);
}
void __throw_out_of_range(const char*) {
  RuntimeFailure(kepstamp::kIllegalFunctionCall);
}
void __throw_out_of_range_fmt(const char*, ...) {
  RuntimeFailure(kepstamp::kIllegalFunctionCall);
}
void __throw_invalid_argument(const char*) {
  RuntimeFailure(kepstamp::kIllegalFunctionCall);
}
void __throw_bad_function_call() {
  RuntimeFailure(kepstamp::kIllegalFunctionCall);
}
void __glibcxx_assert_fail(const char*, int, const char*,
                           const char*) noexcept {
  RuntimeFailure(kepstamp::kIllegalFunctionCall);
}

}  // namespace std
