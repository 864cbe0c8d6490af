// The frame of a file with neither a placeable header nor a window: the area
// its drawing records reach, text turned by its font's escapement.
#include <gtest/gtest.h>

#include "platform/metafile/wmf_document.h"
#include "platform/metafile/wmf_records.h"
#include "wmf_builder.h"

namespace {

using namespace platform::wmf;
using testing_support::WmfBuilder;

// TextOut of `length` characters at x, y.
WmfBuilder& Text(WmfBuilder& b, int length, int x, int y) {
  QByteArray tail(length + length % 2, 'x');
  for (int v : {y, x}) {
    tail += static_cast<char>(v & 0xFF);
    tail += static_cast<char>((v >> 8) & 0xFF);
  }
  return b.Record(kTextOut, {length}, tail);
}

WmfBuilder& Font(WmfBuilder& b, int height, int escapement) {
  return b.Record(kCreateFontIndirect, {-height, 0, escapement, escapement, 400, 0, 0, 0},
                  QByteArray(32, '\0'));
}

TEST(MetafileFrame, TextWithoutAWindowReachesAlongItsEscapement) {
  struct Case {
    const char* what;
    int escapement, x, y;
    QPoint origin, extent;
  };
  // 10 characters of a 20-unit font: 120 units long, 20 high.
  const Case cases[] = {
      {"horizontal", 0, 10, 20, {0, 0}, {130, 40}},
      {"60 degrees rises above 0 and is narrower", 600, 10, 100, {0, -4}, {88, 114}},
      {"upwards", 900, 50, 10, {0, -110}, {70, 120}},
      {"upside down runs left", 1800, 200, 50, {0, 0}, {200, 50}},
      {"clockwise", -900, 10, 10, {-10, 0}, {20, 130}},
      {"left of 0", 0, -50, 10, {-50, 0}, {120, 30}},
  };
  for (const Case& c : cases) {
    WmfBuilder b;
    // Another font first takes slot 0: the text's font is the one selected.
    Font(b, 20, 0);
    Font(b, 20, c.escapement).Record(kSelectObject, {1});
    Text(b, 10, c.x, c.y);
    const auto doc = Document::Parse(b.bytes(), nullptr);
    ASSERT_TRUE(doc.has_value()) << c.what;
    EXPECT_EQ(doc->frameOrigin(), c.origin) << c.what;
    EXPECT_EQ(doc->frameExtent(), c.extent) << c.what;
  }
}

TEST(MetafileFrame, CharacterSpacingWidensTheText) {
  WmfBuilder b;
  Font(b, 20, 0).Record(kSelectObject, {0}).Record(kSetTextCharExtra, {10});
  Text(b, 10, 0, 0);
  const auto doc = Document::Parse(b.bytes(), nullptr);
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(doc->frameExtent(), QPoint(220, 20));
}

TEST(MetafileFrame, ADeletedFontsSlotGoesToTheNextObject) {
  // The rotated font is deleted and a pen takes its slot: selecting that
  // slot selects no font, and the text stays as the last font selected.
  WmfBuilder b;
  Font(b, 20, 0).Record(kSelectObject, {0});
  Font(b, 20, 900).Record(kDeleteObject, {1});
  b.Record(kCreatePenIndirect, {0, 1, 0, 0, 0}).Record(kSelectObject, {1});
  Text(b, 10, 10, 10);
  const auto doc = Document::Parse(b.bytes(), nullptr);
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(doc->frameOrigin(), QPoint(0, 0));
  EXPECT_EQ(doc->frameExtent(), QPoint(130, 30));
}

}  // namespace
