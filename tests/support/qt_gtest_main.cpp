#include <gtest/gtest.h>

#include <QApplication>

// Widget tests need one QApplication for the whole program. Listing the tests
// (how ctest learns each case) needs no display, so it always uses the
// offscreen platform, whatever platform the cases themselves run on.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
