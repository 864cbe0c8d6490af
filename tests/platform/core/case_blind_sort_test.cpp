#include "platform/core/files/case_blind_sort.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

namespace {

// The order the sorter must give: by the case-folded UTF-8 bytes, names that
// fold alike by their own characters.
QStringList Reference(QStringList names) {
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const QByteArray ka = a.toCaseFolded().toUtf8(), kb = b.toCaseFolded().toUtf8();
    return ka != kb ? ka < kb : a < b;
  });
  return names;
}

QStringList Sorted(const QStringList& names) {
  platform::CaseBlindSorter sorter;
  for (const QString& name : names) sorter.Add(name);
  return sorter.TakeSorted();
}

// The records compare the first 8 and 16 bytes of a key before the rest:
// names around those lengths, one the beginning of another, alike up to the
// last byte, alike but for case, and beyond ASCII.
TEST(CaseBlindSort, OrdersLikeComparingTheFoldedKeysWhole) {
  QStringList names = {"a",
                       "A",
                       "abcdefg",
                       "abcdefgh",
                       "ABCDEFGH",
                       "abcdefghi",
                       "abcdefgh_",
                       "abcdefghijklmnop",
                       "abcdefghijklmnoP",
                       "abcdefghijklmnopq",
                       "abcdefghijklmnopqr",
                       "abcdefghijklmnopqs",
                       "abcdefghijklmnopqR",
                       "abcdefghijklmnoq",
                       "IMG_0012345.BMP",
                       "img_0012345.bmp",
                       "img_0012346.bmp",
                       "img_00123450.bmp",
                       "Éclair-du-matin-longue.txt",
                       "éclair-du-matin-longue.txt",
                       "éclair-du-matin-long.txt",
                       "zebra",
                       "日本語のファイル名がとても長い.txt",
                       "日本語のファイル名.txt",
                       "~tilde"};
  const QStringList expected = Reference(names);
  EXPECT_EQ(Sorted(names), expected);
  std::reverse(names.begin(), names.end());
  EXPECT_EQ(Sorted(names), expected);
  EXPECT_TRUE(Sorted({}).isEmpty());
}

}  // namespace
