#include "platform/metafile/metafile_pixels.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::wmf {
namespace {

// The image of 32-bit pixels the painter paints on, if it paints on one.
QImage* ImageOf(QPainter& painter) {
  QPaintDevice* device = painter.device();
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format f = image->format();
  const bool rgb32 =
      f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
  return rgb32 ? image : nullptr;
}

// The device pixels one call may change: its box, and within it a mask where
// the painter's clip is not a rectangle.
class Area {
 public:
  Area(QPainter& painter, QImage& image, const QRect& box) : image_(image), box_(box) {
    if (!painter.hasClipping() || box_.isEmpty()) return;
    const QPainterPath clip = painter.deviceTransform().map(painter.clipPath());
    if (const std::optional<QRectF> rect = PathAsRect(clip)) {
      // Qt clips aliased drawing to a rectangle's rounded edges.
      box_ &= QRect(QPoint(qRound(rect->left()), qRound(rect->top())),
                    QPoint(qRound(rect->right()) - 1, qRound(rect->bottom()) - 1));
      return;
    }
    box_ &= clip.boundingRect().toAlignedRect();
    if (box_.isEmpty()) return;
    mask_ = QImage(box_.size(), QImage::Format_Grayscale8);
    mask_.fill(0);
    QPainter m(&mask_);
    m.translate(-box_.x(), -box_.y());
    m.fillPath(clip, Qt::white);
  }
  const QRect& box() const { return box_; }

  void Combine(int x, int y, quint32 color, int rop2) {
    if (!box_.contains(x, y)) return;
    if (!mask_.isNull() && mask_.constScanLine(y - box_.y())[x - box_.x()] == 0) return;
    auto* row = reinterpret_cast<quint32*>(image_.scanLine(y));
    row[x] = ApplyRop2(rop2, color, row[x]);
  }

 private:
  QImage& image_;
  QRect box_;
  QImage mask_;
};

// A line from a to b (device coordinates) as a one-pixel pen draws it: on
// each column (or row, along the longer axis) whose centre lies from a up to
// b, the pixel the line crosses there; the end pixel is left out, as GDI leaves it.
void DrawLine(Area& area, QPointF a, QPointF b, quint32 color, int rop2) {
  auto bounded = [](double v) { return std::clamp(v, -1e8, 1e8); };
  const double ax = bounded(a.x()), ay = bounded(a.y()), bx = bounded(b.x()), by = bounded(b.y());
  const bool alongX = std::abs(bx - ax) >= std::abs(by - ay);
  const double from = alongX ? ax : ay, to = alongX ? bx : by, minorFrom = alongX ? ay : ax;
  if (from == to) return;
  const double slope = alongX ? (by - ay) / (bx - ax) : (bx - ax) / (by - ay);
  const QRect& box = area.box();
  const int low = alongX ? box.left() : box.top(), high = alongX ? box.right() : box.bottom();
  const int step = to > from ? 1 : -1;
  // the first and last pixel centres m + 0.5 on the way, inside the box
  double first = step > 0 ? std::ceil(from - 0.5) : std::floor(from - 0.5);
  double last = step > 0 ? std::ceil(to - 0.5) - 1 : std::floor(to - 0.5) + 1;
  first = step > 0 ? std::max<double>(first, low) : std::min<double>(first, high);
  last = step > 0 ? std::min<double>(last, high) : std::max<double>(last, low);
  if ((last - first) * step < 0) return;
  for (int m = static_cast<int>(first);; m += step) {
    const int minor = static_cast<int>(std::floor(bounded(minorFrom + (m + 0.5 - from) * slope)));
    area.Combine(alongX ? m : minor, alongX ? minor : m, color, rop2);
    if (m == static_cast<int>(last)) break;
  }
}

// Whether Qt would stroke the pen as a one-pixel line at this device scale.
bool IsHairline(const QPen& pen, const QTransform& toDevice) {
  if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern) return false;
  const double width =
      pen.isCosmetic() ? pen.widthF() : pen.widthF() * std::sqrt(std::abs(toDevice.determinant()));
  return width <= 1;
}

// Draws with Qt onto a transparent image, then combines its opaque pixels.
void DrawThroughScratch(QPainter& painter, QImage& image, const QRect& box, const QPainterPath& path,
                        const QPen& pen, const QBrush& brush, int rop2) {
  QImage scratch(box.size(), QImage::Format_ARGB32_Premultiplied);
  scratch.fill(Qt::transparent);
  {
    QPainter s(&scratch);
    s.setTransform(painter.deviceTransform() * QTransform::fromTranslate(-box.x(), -box.y()));
    if (painter.hasClipping()) s.setClipPath(painter.clipPath());
    s.setBackgroundMode(painter.backgroundMode());
    s.setBackground(painter.background());
    s.setBrushOrigin(painter.brushOrigin());
    s.setPen(pen);
    s.setBrush(brush);
    s.drawPath(path);
  }
  for (int y = 0; y < box.height(); ++y) {
    const auto* from = reinterpret_cast<const quint32*>(scratch.constScanLine(y));
    auto* to = reinterpret_cast<quint32*>(image.scanLine(y + box.y())) + box.x();
    for (int x = 0; x < box.width(); ++x)
      if (qAlpha(from[x]) >= 128) to[x] = ApplyRop2(rop2, from[x], to[x]);
  }
}

}  // namespace

std::optional<QRectF> PathAsRect(const QPainterPath& path) {
  const QPolygonF outline = path.elementCount() <= 5 ? path.toFillPolygon() : QPolygonF();
  const QRectF box = outline.boundingRect();
  const bool isRect =
      outline.size() == 5 && std::all_of(outline.begin(), outline.end(), [&](QPointF p) {
        return (p.x() == box.left() || p.x() == box.right()) && (p.y() == box.top() || p.y() == box.bottom());
      });
  if (!isRect) return std::nullopt;
  return box;
}

bool DrawRop2Path(QPainter& painter, const QPainterPath& path, int rop2) {
  QImage* target = ImageOf(painter);
  if (!target) return false;
  QImage& image = *target;
  const QTransform toDevice = painter.deviceTransform();
  const QPen pen = painter.pen();
  const QBrush brush = painter.brush();
  const bool stroke = pen.style() != Qt::NoPen;
  const double reach =
      stroke ? pen.widthF() * std::max(1.0, std::sqrt(std::abs(toDevice.determinant()))) + 2 : 2;
  // Held to the image before it becomes whole pixels, which far shapes would overflow.
  QRectF touched =
      toDevice.mapRect(path.controlPointRect()).adjusted(-reach, -reach, reach, reach) & image.rect();
  if (painter.hasClipping()) touched &= toDevice.mapRect(painter.clipBoundingRect());
  const QRect box = touched.toAlignedRect();
  if (box.isEmpty()) return true;
  if (brush.style() != Qt::NoBrush) DrawThroughScratch(painter, image, box, path, Qt::NoPen, brush, rop2);
  if (!stroke) return true;
  if (!IsHairline(pen, toDevice)) {
    DrawThroughScratch(painter, image, box, path, pen, Qt::NoBrush, rop2);
    return true;
  }
  Area area(painter, image, box);
  if (area.box().isEmpty()) return true;
  const quint32 color = qPremultiply(pen.color().rgba());
  for (const QPolygonF& line : path.toSubpathPolygons(toDevice))
    for (qsizetype i = 1; i < line.size(); ++i) DrawLine(area, line[i - 1], line[i], color, rop2);
  return true;
}

void FloodFillPixels(QPainter& painter, QPointF start, QRgb color, bool surface, QRgb fill, qint64& budget) {
  QImage* image = ImageOf(painter);
  if (!image) return;
  const QPoint first = painter.deviceTransform().map(start).toPoint();
  if (!image->rect().contains(first)) return;
  const QRgb key = color & 0xFFFFFF;
  auto inside = [&](QRgb p) { return ((p & 0xFFFFFF) == key) == surface; };
  const int w = image->width(), h = image->height();
  std::vector<bool> done(static_cast<std::size_t>(w) * h, false);
  std::vector<QPoint> stack{first};
  while (!stack.empty() && budget > 0) {
    const QPoint p = stack.back();
    stack.pop_back();
    if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h) continue;
    const std::size_t i = static_cast<std::size_t>(p.y()) * w + p.x();
    auto* row = reinterpret_cast<QRgb*>(image->scanLine(p.y()));
    if (done[i] || !inside(row[p.x()])) continue;
    done[i] = true;
    --budget;
    row[p.x()] = fill;
    stack.insert(stack.end(),
                 {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}});
  }
}

}  // namespace platform::wmf
