/*
 * Turns the fonts that metafile records ask for into Qt fonts, and places runs of text for
 * painting or as outlines. A face name is resolved to a family, a font is built from it at the
 * wanted pixel size, and its metrics then give the advances and the start of a run. Painting and
 * outlining share the placement helpers, so both put a run in the same place.
 */
#include "platform/metafile/metafile_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace platform::wmf {
namespace {

constexpr double kDefaultFontPixels = 16;

}  // namespace

QString ResolveFamily(const QString& face, int charset, int pitchAndFamily) {
  static std::mutex mutex;
  static std::map<std::tuple<QString, int, int>, QString> families;
  // Guards the cache and is held through the font lookup as well, so a key is resolved once.
  const std::lock_guard lock(mutex);
  const auto key = std::make_tuple(face, charset, pitchAndFamily);
  if (auto it = families.find(key); it != families.end()) return it->second;
  QString family = MapFaceName(face, charset);
  const QString resolved = QFontInfo(QFont(family)).family();
  // A substitute that is a symbol font would show letters as signs, so a generic family replaces
  // it. A symbol font asked for by name resolves to itself and is kept.
  if (QFontDatabase::writingSystems(resolved).contains(QFontDatabase::Symbol) &&
      resolved.compare(family, Qt::CaseInsensitive) != 0) {
    // The low two bits hold the pitch, the high ones the family: 0x31 gives monospace, 0x12 serif
    // and 0x22 sans-serif.
    const int generic = pitchAndFamily >> 4;
    family = (pitchAndFamily & 3) == 1 || generic == 3 ? QStringLiteral("monospace")
             : generic == 1                            ? QStringLiteral("serif")
                                                       : QStringLiteral("sans-serif");
  }
  families.emplace(key, family);
  return family;
}

QFont BuildFont(const QString& family, const Font& f, double sx, double sy) {
  QFont font(family);
  // The sign of the height chooses its meaning: negative is the em itself, positive a cell height
  // corrected below, and zero the default size.
  const double height = f.height == 0 ? kDefaultFontPixels : std::abs(f.height * sy);
  font.setPixelSize(std::max(1, qRound(height)));
  if (f.height > 0) {  // a cell height: the em is the cell less the internal leading
    const QFontMetricsF m(font);
    // Set to 20 pixels, a font whose cell measures 25 becomes 20 * 20 / 25 = 16, so that its cell
    // is about 20.
    font.setPixelSize(std::max(1, qRound(height * font.pixelSize() / std::max(1.0, m.height()))));
  }
  // Zero means no weight was given and becomes normal; the clamp keeps to the range Qt accepts.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight == 0 ? 400 : f.weight, 1, 1000)));
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  font.setKerning(false);
  if (f.width > 0) {
    // Measured after weight and slant are set, as they can change the average. An average of 8 and
    // a wanted width of 12 give a stretch of 150.
    const double average = QFontMetricsF(font).averageCharWidth();
    if (average > 0) font.setStretch(std::clamp(qRound(100 * std::abs(f.width * sx) / average), 1, 4000));
  }
  return font;
}

double TextFont::Advance(const QString& text) {
  // Cached widths belong to the present metrics; whoever changes those must clear the cache.
  auto it = advances.find(text);
  if (it == advances.end()) it = advances.insert(text, metrics.horizontalAdvance(text));
  return *it;
}

namespace {

// Where a run's first piece starts along its baseline, and its baseline,
// from the reference point in the run's own (unrotated) coordinates.
QPointF RunStart(const QFontMetricsF& metrics, const TextRun& run, double width) {
  // Centre is tested first and in full because its bits include the one for right. A width of 100
  // starts at -50 when centred and at -100 when right-aligned.
  double x = 0;
  if ((run.align & kTaCenter) == kTaCenter)
    x = -width / 2;
  else if (run.align & kTaRight)
    x = -width;
  // The baseline value likewise contains the bottom bit, so the masked value is compared whole.
  // With neither set, the reference point is the top and the baseline lies one ascent below it.
  const int vertical = run.align & kTaBaseline;
  const double baseline = vertical == kTaBaseline ? 0
                          : vertical == kTaBottom ? -metrics.descent()
                                                  : metrics.ascent();
  return {x, baseline};
}

// Calls draw(position, text) for the run's pieces: whole when `advances` is
// empty, else each at its own advance.
template <typename Draw>
void ForEachPiece(QPointF start, const std::vector<TextPiece>& pieces, const std::vector<double>& advances,
                  Draw draw) {
  if (advances.empty()) {
    QString whole;
    for (const TextPiece& p : pieces) whole += p.text;
    draw(start, whole);
    return;
  }
  // Stops at the shorter list, so a piece without an advance is not drawn.
  for (std::size_t i = 0; i < pieces.size() && i < advances.size(); ++i) {
    draw(start, pieces[i].text);
    start.rx() += advances[i];
  }
}

}  // namespace

void PaintTextRun(QPainter& painter, const QFontMetricsF& metrics, const TextRun& run,
                  const std::vector<TextPiece>& pieces, const std::vector<double>& advances, double width) {
  const QPointF start = RunStart(metrics, run, width);
  painter.save();
  // Set before the translation and rotation, since the rectangle is in the caller's coordinates
  // and must not turn with the text.
  if (run.clip) painter.setClipRect(*run.clip, Qt::IntersectClip);
  painter.translate(run.origin);
  // Run angles go counterclockwise, Qt's clockwise, hence the sign.
  if (run.angle != 0) painter.rotate(-run.angle);
  // The text's background is this one box over the whole string, spacing
  // included; the painter itself must not fill behind each piece again.
  if (run.opaqueBox)
    painter.fillRect(QRectF(start.x(), start.y() - metrics.ascent(), width, metrics.height()),
                     QColor(run.background));
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setPen(QColor(run.color));
  ForEachPiece(start, pieces, advances,
               [&painter](QPointF at, const QString& text) { painter.drawText(at, text); });
  painter.restore();
}

QPainterPath TextRunOutline(const QFont& font, const QFontMetricsF& metrics, const TextRun& run,
                            const std::vector<TextPiece>& pieces, const std::vector<double>& advances,
                            double width) {
  QPainterPath outline;
  ForEachPiece(RunStart(metrics, run, width), pieces, advances,
               [&](QPointF at, const QString& text) { outline.addText(at, font, text); });
  // Calls on a QTransform act on points in reverse order: the outline turns about the reference
  // point first, then moves to the origin. The run's clip, colours and background box play no part
  // here.
  QTransform place;
  place.translate(run.origin.x(), run.origin.y());
  place.rotate(-run.angle);
  return place.map(outline);
}

}  // namespace platform::wmf
