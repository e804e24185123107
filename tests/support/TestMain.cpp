#include <gtest/gtest.h>

#include "Environment.h"

int main(int argc, char** argv) {
  zelkor::test::SetUpTestEnvironment();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
