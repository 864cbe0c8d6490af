#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QRegion>
#include <QString>
#include <variant>
#include <vector>

namespace platform::wmf {

// The drawing objects of the format, in the file's own terms; the player
// turns them into Qt pens, brushes and fonts when it uses them.
struct Pen {
  quint16 style = 0;  // PS_* with end-cap and join bits
  int width = 0;      // logical units; 0 is one device pixel
  QRgb color = qRgb(0, 0, 0);
  // Of extended pens: PS_USERSTYLE's dash and gap lengths (logical units, or
  // pixels for a one-pixel pen), and the brush a pattern or hatch pen draws
  // with (none: the colour).
  std::vector<double> dashes;
  QBrush fill = Qt::NoBrush;
  bool operator==(const Pen&) const = default;
};

struct Brush {
  quint16 style = 0;  // BS_SOLID, BS_NULL, BS_HATCHED, BS_PATTERN, BS_DIBPATTERN...
  QRgb color = qRgb(255, 255, 255);
  quint16 hatch = 0;
  QImage pattern;
};

struct Font {
  int height = 0;  // < 0: character height, > 0: cell height, 0: default
  int width = 0;
  int escapement = 0;  // tenths of a degree, counter-clockwise
  int weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  int charset = 1;
  int pitchAndFamily = 0;
  QByteArray face;  // in the font's character set
};

struct Palette {
  std::vector<QRgb> colors;
};

// A region in logical units.
struct Region {
  QRegion area;
};

using Object = std::variant<std::monostate, Pen, Brush, Font, Palette, Region>;

// Brush styles and pen styles that drawing code tests for.
enum : quint16 {
  kBsSolid = 0,
  kBsNull = 1,
  kBsHatched = 2,
  kBsPattern = 3,
  kBsDibPattern = 5,
  kBsDibPatternPt = 6
};
enum : quint16 { kPsNull = 5, kPsUserStyle = 7, kPsAlternate = 8, kPsStyleMask = 0x000F };

}  // namespace platform::wmf
