#include <gtest/gtest.h>

#include <QApplication>

#include "Environment.h"

int main(int argc, char** argv) {
  // Listing the tests needs no display; running them uses the offscreen platform unless the
  // test run chose another.
  zelkor::test::SetUpTestEnvironment();
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
