// A name listed twice is one entry.
#include "core/repeated_names.h"

#include <gtest/gtest.h>

namespace kepstamp {
namespace {

// Checks that DropRepeatedNames shortens a listing in place; Names reduces the entries to their
// names for comparison.
std::vector<std::string> Names(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : entries) names.push_back(entry.name);
  return names;
}

// The second SALES.002 differs in regular_file, which shows whose facts survive. Names are
// compared with case, so sales.002 stays.
TEST(DropRepeatedNames, KeepsTheFirstOfEachNameInListingOrder) {
  std::vector<DirectoryEntry> entries = {
      {"SALES.002", true}, {"SALES.001", true}, {"SALES.002", false},
      {"sales.002", true}, {"SALES.001", true}, {"SALES.002", true}};
  DropRepeatedNames(&entries);
  EXPECT_EQ(Names(entries),
            (std::vector<std::string>{"SALES.002", "SALES.001", "sales.002"}));
  EXPECT_TRUE(entries[0].regular_file);  // the first one's facts

  std::vector<DirectoryEntry> none;
  DropRepeatedNames(&none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace kepstamp
