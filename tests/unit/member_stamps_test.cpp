// The members' stamps, each read once a run.
#include "app/member_stamps.h"

#include <gtest/gtest.h>

#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

TEST(MemberStamps, EachMemberIsReadOnceByItsPlaceInThePlans) {
  testing::FakeSystem system;
  system.modified = {{"SALES.001", 100}, {"SALES.002", 200}};
  system.sizes = {{"SALES.001", 7}};
  MemberStamps stamps;
  for (int period = 0; period < 3; ++period) {
    EXPECT_EQ(stamps.Of(0, "SALES.001", system)->modified, 100);
    EXPECT_EQ(stamps.Of(0, "SALES.001", system)->size, 7u);
    EXPECT_EQ(stamps.Of(1, "SALES.002", system)->modified, 200);
    EXPECT_FALSE(stamps.Of(2, "SALES.003", system));  // cannot be read
  }
  EXPECT_EQ(system.stamp_reads, 3);
  // Another member at a known place is read for itself.
  EXPECT_EQ(stamps.Of(1, "SALES.001", system)->modified, 100);
  EXPECT_EQ(system.stamp_reads, 4);
}

}  // namespace
}  // namespace kepstamp
