// A test fixture that runs each test in a fresh temporary directory of its
// own, removed afterwards, for the tests of the POSIX side on real files.
#ifndef KEPSTAMP_TESTS_UNIT_IN_TEMPORARY_DIRECTORY_H_
#define KEPSTAMP_TESTS_UNIT_IN_TEMPORARY_DIRECTORY_H_

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kepstamp::testing {

class InTemporaryDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kepstamp-unit-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_NE(::getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(::chdir(previous_), 0);
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static std::string Read(const std::string& name) {
    std::ostringstream content;
    content << std::ifstream(name, std::ios::binary).rdbuf();
    return content.str();
  }

  std::string dir_;

 private:
  char previous_[4096] = {};
};

}  // namespace kepstamp::testing

#endif  // KEPSTAMP_TESTS_UNIT_IN_TEMPORARY_DIRECTORY_H_
