#include "platform/core/files/listing_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <thread>

#include "platform/core/base/error.h"
#include "platform/core/files/host_listing_cache.h"
#include "support/sandbox.h"

namespace {

using platform::BackgroundWork;
using testing_support::Sandbox;

constexpr int kMany = 20000;  // names enough that a read is still going on when it is cancelled

QString FolderOfManyFiles(const Sandbox& box) {
  const QString dir = box.mkdir("many");
  const QByteArray prefix = QFile::encodeName(dir) + "/f";
  for (int i = 0; i < kMany; ++i) {
    const int fd = ::open((prefix + QByteArray::number(i)).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
  }
  return dir;
}

void AwaitTheEnd(BackgroundWork& work, const QString&) {
  while (!work.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CancelAtOnce(BackgroundWork& work, const QString&) { work.Cancel(); }

// A read done within its moment never asks the wait; a longer one does, with
// the folder, a count that reaches every name and no total known beforehand.
TEST(ListingRead, AReadWithinItsMomentIsMadeInPlaceAndALongerOneWaitsWithItsCount) {
  Sandbox box;
  box.write("small/b.txt", "");
  box.write("small/a.txt", "");
  box.mkdir("small/sub");
  int waits = 0;
  const auto small = platform::ReadListingWaiting(box.path("small"), false, 60'000,
                                                  [&](BackgroundWork&, const QString&) { ++waits; });
  ASSERT_TRUE(small);
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(small->directories, QStringList{"sub"});
  EXPECT_EQ(small->files.size(), 2);

  const QString many = FolderOfManyFiles(box);
  QString waitedFor;
  qint64 total = 0, done = 0;
  const auto listing =
      platform::ReadListingWaiting(many, false, 0, [&](BackgroundWork& work, const QString& dir) {
        ++waits;
        waitedFor = dir;
        total = work.Total();
        AwaitTheEnd(work, dir);
        done = work.Done();
      });
  ASSERT_TRUE(listing);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(waitedFor, many);
  EXPECT_EQ(listing->files.size(), kMany);
  EXPECT_LT(total, 0);
  EXPECT_GE(done, kMany);
}

TEST(ListingRead, ACancelledReadGivesNoneAndAFailedOneThrowsItsError) {
  Sandbox box;
  const QString many = FolderOfManyFiles(box);
  EXPECT_FALSE(platform::ReadListingWaiting(many, false, 0, CancelAtOnce));
  try {
    platform::ReadListingWaiting(box.path("gone"), false, 0, AwaitTheEnd);
    ADD_FAILURE() << "a folder that is not there was read";
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.number(), platform::kErrPathNotFound);
  }
}

// The lists of one turn share a read: a cancelled one is empty for all of
// them, without asking again, and is read anew in the next turn.
TEST(ListingRead, ACancelledReadShowsTheFolderEmptyForTheRestOfItsTurnOnly) {
  Sandbox box;
  const QString many = FolderOfManyFiles(box);
  platform::HostListingCache cache;
  int waits = 0;
  cache.SetSlowReadWait(
      [&](BackgroundWork& work, const QString& dir) {
        ++waits;
        CancelAtOnce(work, dir);
      },
      0);
  EXPECT_TRUE(cache.Read(many).files.isEmpty());
  EXPECT_TRUE(cache.Read(many).files.isEmpty());
  EXPECT_EQ(waits, 1);

  QCoreApplication::processEvents();  // the turn ends
  cache.SetSlowReadWait(
      [&](BackgroundWork& work, const QString& dir) {
        ++waits;
        AwaitTheEnd(work, dir);
      },
      0);
  EXPECT_EQ(cache.Read(many).files.size(), kMany);
  EXPECT_EQ(waits, 2);
}

}  // namespace
