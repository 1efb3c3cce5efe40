// Reads a fuzz input as a sequence of small choices, front to back.
//
// Each choice takes one byte (two for larger ranges); once the input is
// used up every choice is 0, so that the first entry of each list is the
// plain case and a short input is a plain situation. Built on nothing but
// the standard library, so that the replay can run in the normal test build
// with any compiler.
#ifndef KEPSTAMP_TESTS_FUZZ_INPUT_READER_H_
#define KEPSTAMP_TESTS_FUZZ_INPUT_READER_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kepstamp::fuzz {

class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(size) {}

  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  // A number from 0 to count - 1.
  int Below(int count) {
    if (count <= 1) return 0;
    unsigned value = Byte();
    if (count > 256) value = value << 8 | Byte();
    return static_cast<int>(value % static_cast<unsigned>(count));
  }

  // True in about percent of the inputs; false once the input is used up.
  bool Chance(int percent) { return Below(100) >= 100 - percent; }

  template <typename T>
  const T& Pick(const std::vector<T>& choices) {
    return choices[static_cast<std::size_t>(
        Below(static_cast<int>(choices.size())))];
  }

  std::string PickText(std::initializer_list<const char*> choices) {
    std::vector<std::string> list(choices.begin(), choices.end());
    return Pick(list);
  }

  bool Exhausted() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace kepstamp::fuzz

#endif  // KEPSTAMP_TESTS_FUZZ_INPUT_READER_H_
