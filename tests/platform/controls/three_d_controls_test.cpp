#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include "platform/controls/command_button.h"
#include "platform/controls/panel_3d.h"

namespace {

using namespace platform;

// The panel is light grey, with white on its top and left edge and dark grey
// on its bottom and right edge; raised or inset swaps them. Its controls sit
// relative to its corner.
TEST(Panel3D, LightGreyWithItsBevelAndItsControlsRelativeToIt) {
  QWidget window;
  window.resize(200, 100);
  Panel3D panel(&window);
  panel.Move(150, 150, 1500, 900);  // 10, 10, 100 × 60 px
  CommandButton inside(panel.container());
  inside.Move(300, 300, 375, 270);
  EXPECT_EQ(inside.widget()->mapTo(&window, QPoint(0, 0)), QPoint(30, 30));

  auto pixel = [&](int x, int y) { return panel.widget()->grab().toImage().pixelColor(x, y); };
  EXPECT_EQ(pixel(50, 5), QColor(192, 192, 192));
  EXPECT_EQ(pixel(50, 0), QColor(255, 255, 255));
  EXPECT_EQ(pixel(0, 30), QColor(255, 255, 255));
  EXPECT_EQ(pixel(50, 59), QColor(128, 128, 128));
  EXPECT_EQ(pixel(99, 30), QColor(128, 128, 128));

  panel.SetBevelOuter(Panel3D::kInset);
  EXPECT_EQ(pixel(50, 0), QColor(128, 128, 128));
  EXPECT_EQ(pixel(99, 30), QColor(255, 255, 255));
  panel.SetBevelOuter(Panel3D::kNone);
  EXPECT_EQ(pixel(50, 0), QColor(192, 192, 192));
}

}  // namespace
