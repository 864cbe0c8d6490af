#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <optional>
#include <vector>

#include "platform/metafile/wmf_objects.h"
#include "platform/metafile/wmf_symbol_fonts.h"
#include "platform/metafile/wmf_text.h"

// Fonts and text lines as both metafile players draw them.

namespace platform::wmf {

// Text alignment flags (TA_*) and ExtTextOut options (ETO_*).
inline constexpr int kTaUpdateCp = 0x0001;
inline constexpr int kTaRight = 0x0002;
inline constexpr int kTaCenter = 0x0006;
inline constexpr int kTaBottom = 0x0008;
inline constexpr int kTaBaseline = 0x0018;
inline constexpr int kEtoOpaque = 0x0002;
inline constexpr int kEtoClipped = 0x0004;
// Text taller than this (in device pixels) is not drawn: it could only show a
// fragment of one glyph, and rasterising it costs without bound.
inline constexpr double kMaxTextPixels = 8192;

// The family to ask Qt for a face of the file (decoded to Unicode). Where
// fontconfig has no such face it may offer a symbol font (dingbats for
// "Impact"); then the face's generic family is used. Qt reads the installed
// fonts once a process, so each answer holds for every later play.
QString ResolveFamily(const QString& face, int charset, int pitchAndFamily);

// The Qt font a logical font draws with when a logical unit is sx by sy
// device pixels.
QFont BuildFont(const QString& family, const Font& font, double sx, double sy);

// A Qt font with its metrics and the symbol table its face stands for, built
// once per distinct font and scale: writers create the same font again and
// again, and draw a character a record.
struct TextFont {
  QFont font;
  QFontMetricsF metrics;
  SymbolFont symbol;
  QHash<QString, double> advances;  // of the pieces drawn so far
  double Advance(const QString& text);
};

// One line of text as a text record places it.
struct TextRun {
  QPointF origin;          // the reference point, in the painter's coordinates
  double angle = 0;        // degrees, counter-clockwise
  int align = 0;           // TA_* flags
  bool opaqueBox = false;  // fill the line's box with `background` first
  QRgb background = qRgb(255, 255, 255), color = qRgb(0, 0, 0);
  std::optional<QRectF> clip;  // ETO_CLIPPED's rectangle, in the painter's coordinates
};

// Paints `pieces` from the run's reference point with the painter's font:
// whole when `advances` is empty, else each piece at its own advance (device
// pixels). `width` is the line's width, which alignment and the box need.
void PaintTextRun(QPainter& painter, const QFontMetricsF& metrics, const TextRun& run,
                  const std::vector<TextPiece>& pieces, const std::vector<double>& advances, double width);

// The glyph outlines of the same run in the painter's coordinates, as text
// drawn inside an open path adds them to it (no box, no clip).
QPainterPath TextRunOutline(const QFont& font, const QFontMetricsF& metrics, const TextRun& run,
                            const std::vector<TextPiece>& pieces, const std::vector<double>& advances,
                            double width);

}  // namespace platform::wmf
