#include <gtest/gtest.h>

#include "engine/Game.h"

namespace zelkor {
namespace {

TEST(Accuracy, RoundsHalvesToEven) {
  EXPECT_EQ(AccuracyPercent(25, 40), 62);
  EXPECT_EQ(AccuracyPercent(15, 40), 38);
  EXPECT_EQ(AccuracyPercent(0, 0), 0);
}

}  // namespace
}  // namespace zelkor
