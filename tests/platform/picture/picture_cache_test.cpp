#include "platform/picture/picture_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "platform/core/files/host_name.h"
#include "support/sandbox.h"

namespace {

using platform::FileStamp;
using platform::Picture;
using platform::PictureCache;

Picture Grey(int width) {  // width × 256 pixels of 4 bytes: width KB
  QImage image(width, 256, QImage::Format_RGB32);
  image.fill(Qt::gray);
  return Picture::FromBitmap(image);
}

// Within its budget, the least recently used go first; a file changed since it
// was decoded, or asked for at another bound, is not found.
TEST(PictureCache, KeepsTheRecentlyUsedWithinItsBudgetWhileTheFileStaysTheSame) {
  testing_support::Sandbox box;
  const QString a = box.write("a.png", "a");
  const QString b = box.write("b.png", "b");
  const QString c = box.write("c.png", "c");
  const QSize bound(100, 100);
  PictureCache cache(3 * 1024 * 1024);
  cache.Insert(a, bound, FileStamp::Of(a), Grey(1024));
  cache.Insert(b, bound, FileStamp::Of(b), Grey(1024));
  EXPECT_TRUE(cache.Find(a, bound)) << "a used after b";
  EXPECT_FALSE(cache.Find(a, QSize(50, 50)));
  cache.Insert(c, bound, FileStamp::Of(c), Grey(1536));
  EXPECT_TRUE(cache.Contains(a, bound));
  EXPECT_FALSE(cache.Contains(b, bound)) << "the least recently used made room";
  EXPECT_EQ(cache.bytes(), 2560 * 1024);
  cache.Insert(b, bound, FileStamp::Of(b), Grey(4096));
  EXPECT_FALSE(cache.Contains(b, bound)) << "larger than the whole budget";

  QFile file(c);
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write("changed");
  file.close();
  EXPECT_FALSE(cache.Find(c, bound)) << "the file changed";
  EXPECT_EQ(cache.count(), 1);
  cache.Clear();
  EXPECT_EQ(cache.count(), 0);
  EXPECT_EQ(cache.bytes(), 0);
}

// A file whose name is not UTF-8 is stamped by its bytes, so its change is
// seen too.
TEST(PictureCache, AFileNamedInOtherBytesIsStampedByThem) {
  testing_support::Sandbox box;
  const QByteArray bytes = QFile::encodeName(box.path("")) + "/caf\xE9.png";
  const QString path = platform::HostPathText(bytes);
  QFile file;
  const int fd = ::open(bytes.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  ASSERT_TRUE(fd >= 0 && file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
  file.write("abc");
  file.flush();
  EXPECT_EQ(FileStamp::Of(path).size, 3);
  PictureCache cache(1024 * 1024);
  cache.Insert(path, QSize(10, 10), FileStamp::Of(path), Grey(1));
  EXPECT_TRUE(cache.Find(path, QSize(10, 10)));
  file.write("more");
  file.flush();
  EXPECT_FALSE(cache.Find(path, QSize(10, 10))) << "the file changed";
}

}  // namespace
