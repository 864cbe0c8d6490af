// Stepping through a folder of pictures: the next ones in the direction of
// stepping are decoded ahead, so each shows as soon as it is selected; the
// picture shown is always the selected file's; a folder change drops them.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "support/image_fixtures.h"
#include "support/program_session.h"

namespace {

using namespace testing_support;

QColor Colour(int i) { return QColor::fromHsv(i * 60, 255, 255); }
QImage Solid(QSize size, const QColor& colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// The start shows c:\a.txt, with c:\b.png next in the list. c:\photos holds five pictures too large to decode
// at once (the middle one a text), c:\texts only a text; the program starts in c:\.
class DecodeAhead : public ProgramUnderTest {
 protected:
  DecodeAhead() {
    for (int i = 0; i < 5; ++i) {
      const QString name = i == 2 ? QStringLiteral("p2.txt") : QStringLiteral("p%1.png").arg(i);
      map.box().write("c/photos/" + name,
                      i == 2 ? QByteArray("text") : Encoded(Solid(QSize(800, 700), Colour(i)), "png"));
    }
    map.box().write("c/texts/a.txt", "text");
    map.box().write("c/a.txt", "the start shows this");
    map.box().write("c/b.png", Encoded(Solid(QSize(800, 700), Colour(0)), "png"));
    map.box().write("config/quorvin/Quorvin.INI", "[Pattern]\nMode=1\n");  // every file listed
    QDir::setCurrent(map.host("c"));
    Start();
    QTest::qWait(100);
    decodedAtStart = form->Picture1.DecodedCount();
    form->Form.Show();
    form->Dir1.SetPath(QStringLiteral("c:\\photos"));
  }
  // Selects an entry as the arrow keys do and says whether its picture was
  // there at once.
  bool StepTo(int index) {
    form->File1.SetListIndex(index);
    return !form->Picture1.Loading();
  }
  // Which picture is shown, by its colour.
  int decodedAtStart = -1;
  int Shown() const {
    const QImage& image = form->Picture1.Picture().image();
    for (int i = 0; i < 5; ++i)
      if (!image.isNull() && image.pixel(0, 0) == Colour(i).rgb()) return i;
    return -1;
  }
};

TEST_F(DecodeAhead, TheNextPicturesInTheDirectionOfSteppingShowAtOnce) {
  EXPECT_EQ(decodedAtStart, 0) << "the start decodes nothing ahead";
  ASSERT_EQ(form->File1.ListCount(), 5);
  EXPECT_EQ(settings->CurrentName, QStringLiteral("p0.png"));
  QTRY_COMPARE(form->Picture1.Loading(), false);
  EXPECT_EQ(Shown(), 0);
  QTRY_COMPARE(form->Picture1.DecodedCount(), 3);  // p0, and p1 and p3 ahead (p2 is a text)

  EXPECT_TRUE(StepTo(1));
  EXPECT_EQ(Shown(), 1);
  EXPECT_TRUE(StepTo(2));
  EXPECT_EQ(settings->ViewKind, 0) << "the text between";
  EXPECT_TRUE(StepTo(3));
  EXPECT_EQ(Shown(), 3);
  QTRY_COMPARE(form->Picture1.DecodedCount(), 4);  // p4 ahead
  EXPECT_TRUE(StepTo(4));
  EXPECT_EQ(Shown(), 4);

  // Up from the end: p3 and p1 are there still; jumping to p0 finds it kept.
  EXPECT_TRUE(StepTo(3));
  EXPECT_EQ(Shown(), 3);
  EXPECT_TRUE(StepTo(0));
  EXPECT_EQ(Shown(), 0);

  form->Dir1.SetPath(QStringLiteral("c:\\texts"));
  EXPECT_EQ(form->Picture1.DecodedCount(), 0) << "another folder: dropped";
}

// A picture changed after it was decoded ahead is decoded again when selected.
TEST_F(DecodeAhead, AFileChangedSinceItWasDecodedIsDecodedAgain) {
  QTRY_COMPARE(form->Picture1.DecodedCount(), 3);
  QTest::qWait(20);  // a later modification time
  map.box().write("c/photos/p1.png", Encoded(Solid(QSize(800, 700), Colour(4)), "png"));
  EXPECT_FALSE(StepTo(1));
  QTRY_COMPARE(form->Picture1.Loading(), false);
  EXPECT_EQ(Shown(), 4);
}

}  // namespace
