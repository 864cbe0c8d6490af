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
  const std::lock_guard lock(mutex);
  const auto key = std::make_tuple(face, charset, pitchAndFamily);
  if (auto it = families.find(key); it != families.end()) return it->second;
  QString family = MapFaceName(face, charset);
  const QString resolved = QFontInfo(QFont(family)).family();
  if (QFontDatabase::writingSystems(resolved).contains(QFontDatabase::Symbol) &&
      resolved.compare(family, Qt::CaseInsensitive) != 0) {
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
  const double height = f.height == 0 ? kDefaultFontPixels : std::abs(f.height * sy);
  font.setPixelSize(std::max(1, qRound(height)));
  if (f.height > 0) {  // a cell height: the em is the cell less the internal leading
    const QFontMetricsF m(font);
    font.setPixelSize(std::max(1, qRound(height * font.pixelSize() / std::max(1.0, m.height()))));
  }
  font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight == 0 ? 400 : f.weight, 1, 1000)));
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  font.setKerning(false);
  if (f.width > 0) {
    const double average = QFontMetricsF(font).averageCharWidth();
    if (average > 0) font.setStretch(std::clamp(qRound(100 * std::abs(f.width * sx) / average), 1, 4000));
  }
  return font;
}

double TextFont::Advance(const QString& text) {
  auto it = advances.find(text);
  if (it == advances.end()) it = advances.insert(text, metrics.horizontalAdvance(text));
  return *it;
}

void PaintTextRun(QPainter& painter, const QFontMetricsF& metrics, const TextRun& run,
                  const std::vector<TextPiece>& pieces, const std::vector<double>& advances, double width) {
  double x = 0;
  if ((run.align & kTaCenter) == kTaCenter)
    x = -width / 2;
  else if (run.align & kTaRight)
    x = -width;
  const int vertical = run.align & kTaBaseline;
  const double baseline = vertical == kTaBaseline ? 0
                          : vertical == kTaBottom ? -metrics.descent()
                                                  : metrics.ascent();
  painter.save();
  if (run.clip) painter.setClipRect(*run.clip, Qt::IntersectClip);
  painter.translate(run.origin);
  if (run.angle != 0) painter.rotate(-run.angle);
  // The text's background is this one box over the whole string, spacing
  // included; the painter itself must not fill behind each piece again.
  if (run.opaqueBox)
    painter.fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.height()), QColor(run.background));
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setPen(QColor(run.color));
  if (advances.empty()) {
    QString whole;
    for (const TextPiece& p : pieces) whole += p.text;
    painter.drawText(QPointF(x, baseline), whole);
  } else {
    for (std::size_t i = 0; i < pieces.size() && i < advances.size(); ++i) {
      painter.drawText(QPointF(x, baseline), pieces[i].text);
      x += advances[i];
    }
  }
  painter.restore();
}

}  // namespace platform::wmf
