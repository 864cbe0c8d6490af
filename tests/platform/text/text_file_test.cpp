/*
 * Reads the start of files in a sandbox and checks how much comes back and which error number a
 * failure carries. ErrorNumberOf turns the thrown error into a plain number to compare. Paths that
 * are no regular files must be refused.
 */
#include "platform/text/text_file.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/core/base/error.h"
#include "platform/text/text_codec.h"
#include "support/permission_bits.h"
#include "support/sandbox.h"

namespace {

using platform::ReadTextFileHead;

// Returns 0 when the read succeeds, so an expected failure that does not happen shows as a
// mismatch.
int ErrorNumberOf(const QString& path) {
  try {
    ReadTextFileHead(path);
  } catch (const platform::Error& e) {
    return e.number();
  }
  return 0;
}

TEST(ReadTextFileHead, ReadsAtMostOneByteMoreThanTheLimit) {
  testing_support::Sandbox box;
  // The extra byte lets DecodeText tell a file that was cut from one that ends exactly at the
  // limit.
  EXPECT_EQ(ReadTextFileHead(box.write("long.txt", QByteArray(40000, 'x'))).size(),
            platform::kMaxTextBytes + 1);
  EXPECT_EQ(ReadTextFileHead(box.write("short.txt", "abc")), QByteArray("abc"));
  EXPECT_EQ(ReadTextFileHead(box.write("empty.txt", {})), QByteArray());
}

TEST(ReadTextFileHead, FailsWithTheClassicErrorNumbers) {
  testing_support::Sandbox box;
  EXPECT_EQ(ErrorNumberOf(box.path("missing.txt")), platform::kErrFileNotFound);
  EXPECT_EQ(ErrorNumberOf(box.mkdir("folder")), platform::kErrPathFileAccess);
  EXPECT_EQ(ErrorNumberOf(box.fifo("pipe.txt")), platform::kErrPathFileAccess)
      << "not opened, so not waited for";
  EXPECT_EQ(ErrorNumberOf(QStringLiteral("/dev/zero")), platform::kErrPathFileAccess)
      << "a device is no text";
  // Stays in scope to the end, because root would otherwise read the locked file.
  const testing_support::PermissionBitsHold bitsHold;
  if (!bitsHold.failure().empty()) GTEST_SKIP() << "root reads every file here: " << bitsHold.failure();
  const QString locked = box.write("locked.txt", "secret");
  QFile::setPermissions(locked, QFileDevice::WriteOwner);
  EXPECT_EQ(ErrorNumberOf(locked), platform::kErrPathFileAccess);
}

}  // namespace
