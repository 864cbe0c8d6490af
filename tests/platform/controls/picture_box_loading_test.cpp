// Pictures decoded on a worker thread, and animations played in the box.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWidget>

#include "platform/controls/picture_box.h"
#include "support/image_fixtures.h"
#include "support/sandbox.h"

namespace {

using platform::PictureBox;
using namespace testing_support;

class PictureBoxLoading : public ::testing::Test {
 protected:
  PictureBoxLoading() {
    box.SetAutoSize(true);
    window.resize(800, 600);
  }

  QString Png(const char* name, QSize size) { return files.write(name, Encoded(HalvesImage(size), "png")); }

  Sandbox files;
  QWidget window;
  PictureBox box{&window};
  QSignalSpy loaded{&box, &PictureBox::Loaded};
  const QSize unbounded{0x7fff, 0x7fff};
};

// A small picture loads at once; a large one keeps the picture before until
// it is decoded, then comes in with Loaded and sizes the box.
TEST_F(PictureBoxLoading, ALargePictureComesInWhenDecoded) {
  EXPECT_TRUE(box.LoadPicture(Png("small.png", {30, 20}), unbounded));
  EXPECT_EQ(box.Width(), 30 * 15);
  EXPECT_FALSE(box.Loading());

  EXPECT_FALSE(box.LoadPicture(Png("large.png", {1000, 700}), unbounded));
  EXPECT_TRUE(box.Loading());
  EXPECT_EQ(box.Width(), 30 * 15) << "the picture before stays until the new one is ready";
  QTRY_COMPARE(loaded.count(), 1);
  EXPECT_TRUE(loaded.at(0).at(0).toBool());
  EXPECT_FALSE(box.Loading());
  EXPECT_EQ(box.Width(), 1000 * 15);

  // Reduced to fit the bound.
  EXPECT_FALSE(box.LoadPicture(files.path("large.png"), QSize(500 * 15, 500 * 15)));
  QTRY_COMPARE(loaded.count(), 2);
  EXPECT_EQ(box.Width(), 500 * 15);
  EXPECT_EQ(box.Height(), 350 * 15);
}

// The picture asked for last wins: a decode under way is dropped when another
// picture is loaded or set, and a bad large file keeps the picture it had.
TEST_F(PictureBoxLoading, ThePictureAskedForLastWins) {
  const QString first = Png("first.png", {900, 600});
  const QString second = Png("second.png", {800, 600});
  EXPECT_FALSE(box.LoadPicture(first, unbounded));
  EXPECT_FALSE(box.LoadPicture(second, unbounded));
  QTRY_COMPARE(loaded.count(), 1);
  QTest::qWait(100);
  EXPECT_EQ(loaded.count(), 1) << "the first decode never comes in";
  EXPECT_EQ(box.Width(), 800 * 15);

  EXPECT_FALSE(box.LoadPicture(first, unbounded));
  EXPECT_TRUE(box.LoadPicture(Png("small.png", {10, 10}), unbounded));
  EXPECT_FALSE(box.LoadPicture(first, unbounded));
  box.CancelLoading();
  QTest::qWait(200);
  EXPECT_EQ(loaded.count(), 1);
  EXPECT_EQ(box.Width(), 10 * 15);

  QByteArray broken = Encoded(HalvesImage({900, 600}), "png");
  broken.truncate(broken.size() / 2);
  EXPECT_FALSE(box.LoadPicture(files.write("broken.png", broken), unbounded));
  QTRY_COMPARE(loaded.count(), 2);
  EXPECT_FALSE(loaded.at(1).at(0).toBool());
  EXPECT_EQ(box.Width(), 10 * 15) << "a bad picture keeps the one before";
}

// An animation plays while the box is shown, shows its frames in turn, pauses
// while the box is hidden and ends when another picture comes in.
TEST_F(PictureBoxLoading, AnAnimationPlaysWhileShownAndStopsForTheNextPicture) {
  window.show();
  EXPECT_TRUE(box.LoadPicture(files.write("anim.gif", RedBlueGif()), unbounded));
  EXPECT_TRUE(box.Playing());
  EXPECT_EQ(box.Width(), 4 * 15);
  const auto shownColour = [&] { return box.widget()->grab().toImage().pixelColor(1, 1); };
  QTRY_COMPARE(shownColour(), QColor(Qt::blue));
  QTRY_COMPARE(shownColour(), QColor(Qt::red));
  box.SetVisible(false);
  EXPECT_FALSE(box.Playing());
  box.SetVisible(true);
  EXPECT_TRUE(box.Playing());
  box.LoadPicture(Png("still.png", {8, 8}), unbounded);
  EXPECT_FALSE(box.Playing());
  EXPECT_EQ(box.Width(), 8 * 15);
}

}  // namespace

namespace {

// Pictures decoded ahead come in at once when asked for, even large ones;
// asked for while being decoded ahead, the decode is taken over (one event);
// dropped, they are decoded again.
TEST_F(PictureBoxLoading, PicturesDecodedAheadLoadAtOnce) {
  const QString first = Png("first.png", {900, 600});
  const QString second = Png("second.png", {800, 600});
  const QString third = Png("third.png", {700, 600});
  box.DecodeAhead({first, second}, unbounded);
  QTRY_COMPARE(box.DecodedCount(), 2);
  EXPECT_EQ(loaded.count(), 0) << "nothing shown by decoding ahead";
  EXPECT_TRUE(box.LoadPicture(second, unbounded));
  EXPECT_EQ(box.Width(), 800 * 15);
  EXPECT_FALSE(box.LoadPicture(second, QSize(400 * 15, 400 * 15))) << "another bound decodes again";
  QTRY_COMPARE(loaded.count(), 1);

  box.DecodeAhead({third}, unbounded);
  EXPECT_FALSE(box.LoadPicture(third, unbounded));  // while it is being decoded ahead
  QTRY_COMPARE(loaded.count(), 2);
  QTest::qWait(100);
  EXPECT_EQ(loaded.count(), 2);
  EXPECT_EQ(box.Width(), 700 * 15);

  box.DropDecoded();
  EXPECT_EQ(box.DecodedCount(), 0);
  EXPECT_FALSE(box.LoadPicture(first, unbounded));
}

}  // namespace
