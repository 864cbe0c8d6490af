/*
 * Draws the gradient and flood-fill records of an enhanced metafile through the painter, and
 * stores the brush origin in the state. ExecuteFillRecord returns true for the types it handles
 * even when a short record draws nothing, and false for the rest. Gradient vertices are mapped to
 * the painter's coordinates as they are read; rectangles then become a QLinearGradient, while
 * triangles go to FillTriangle, which computes an image pixel by pixel. Triangle images and flood
 * fills are handed the same pixelBudget_.
 */
#include <QLinearGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/metafile/emf_player.h"
#include "platform/metafile/emf_records.h"
#include "platform/metafile/metafile_pixels.h"

// Gradients, flood fills and the brush origin.

namespace platform::emf {
namespace {

constexpr int kMaxGradientSide = 1024;  // pixels of a triangle's colour image on a side
constexpr quint32 kGradientFillTriangle = 2, kFloodFillSurface = 1;

struct Vertex {
  QPointF p;  // in the painter's coordinates
  std::array<double, 3> rgb;
};

// Fills `area` (a triangle's outline, within `visible`) with the colours of
// its corners mixed by each point's barycentric weights, through an image of
// at most the device's resolution, whose pixels count off `budget`.
void FillTriangle(QPainter& painter, const QPainterPath& area, const QRectF& visible,
                  const std::array<Vertex, 3>& v, qint64& budget) {
  const QRectF box = area.boundingRect() & visible;
  const QPointF e1 = v[1].p - v[0].p, e2 = v[2].p - v[0].p;
  // Twice the triangle's signed area. Near zero the corners lie on one line and the weights below,
  // which divide by it, would have no meaning; its sign does not matter, as the numerators change
  // sign with it.
  const double det = e1.x() * e2.y() - e2.x() * e1.y();
  if (box.isEmpty() || std::abs(det) < 1e-12) return;
  // The determinant scales areas, so its root scales lengths: stretching by 2 and 8 gives 16,
  // hence 4. A box 300 wide then wants 1200 pixels and gets 1024, which the brush's transform
  // stretches over the box.
  const double scale = std::max(1.0, std::sqrt(std::abs(painter.deviceTransform().determinant())));
  const int w = std::clamp(static_cast<int>(std::ceil(box.width() * scale)), 1, kMaxGradientSide);
  const int h = std::clamp(static_cast<int>(std::ceil(box.height() * scale)), 1, kMaxGradientSide);
  if (budget < qint64{w} * h) {
    // past the budget, in the corners' mean colour
    auto mean = [&](int c) { return qRound((v[0].rgb[c] + v[1].rgb[c] + v[2].rgb[c]) / 3); };
    painter.fillPath(area, QColor(mean(0), mean(1), mean(2)));
    return;
  }
  budget -= qint64{w} * h;
  QImage image(w, h, QImage::Format_RGB32);
  if (image.isNull()) return;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const QPointF d =
          box.topLeft() + QPointF((x + 0.5) * box.width() / w, (y + 0.5) * box.height() / h) - v[0].p;
      // weights of corners 1 and 2, held inside the triangle for the pixels on its edges
      double b1 = std::clamp((d.x() * e2.y() - e2.x() * d.y()) / det, 0.0, 1.0);
      double b2 = std::clamp((e1.x() * d.y() - d.x() * e1.y()) / det, 0.0, 1.0);
      // Weights clamped one by one can still add up to more than 1: 0.75 and 0.5 become 0.6 and
      // 0.4, so that b0 does not go negative.
      if (b1 + b2 > 1) {
        const double sum = b1 + b2;
        b1 /= sum, b2 /= sum;
      }
      const double b0 = 1 - b1 - b2;
      auto mix = [&](int c) {
        return qBound(0, qRound(b0 * v[0].rgb[c] + b1 * v[1].rgb[c] + b2 * v[2].rgb[c]), 255);
      };
      row[x] = qRgb(mix(0), mix(1), mix(2));
    }
  }
  QBrush brush(image);
  brush.setTransform(QTransform::fromScale(box.width() / w, box.height() / h) *
                     QTransform::fromTranslate(box.x(), box.y()));
  painter.fillPath(area, brush);
}

}  // namespace

bool Player::ExecuteFillRecord(quint32 type, ByteReader& in) {
  switch (type) {
    case kGradientFill: {
      in.skip(16);
      const quint32 vertices = in.u32(), shapes = in.u32(), mode = in.u32();
      // A vertex takes 16 bytes, so the count is checked against the data left before the vector
      // is sized by it.
      if (!in.ok() || vertices > static_cast<quint64>(in.remaining()) / 16) return true;
      std::vector<Vertex> v(vertices);
      for (Vertex& vertex : v) {
        const int x = in.i32(), y = in.i32();
        for (double& c : vertex.rgb) c = in.u16() >> 8;  // the high byte, as GDI takes it
        in.skip(2);
        vertex.p = Map(QPointF(x, y));
      }
      const bool triangles = mode == kGradientFillTriangle;
      for (quint32 i = 0; i < shapes && in.ok() && !path_; ++i) {
        const quint32 a = in.u32(), b = in.u32(), c = triangles ? in.u32() : 0;
        // For rectangles c is 0 and passes whenever a does. A bad index skips its own shape alone,
        // as the reader already stands at the next one.
        if (!in.ok() || a >= vertices || b >= vertices || c >= vertices) continue;
        if (triangles) {
          QPainterPath outline;
          outline.addPolygon(QPolygonF{v[a].p, v[b].p, v[c].p});
          outline.closeSubpath();
          FillTriangle(painter_, Bounded(outline), target_, {v[a], v[b], v[c]}, pixelBudget_);
          continue;
        }
        auto color = [](const Vertex& vertex) {
          return QColor(qRound(vertex.rgb[0]), qRound(vertex.rgb[1]), qRound(vertex.rgb[2]));
        };
        const QRectF box = QRectF(v[a].p, v[b].p).normalized();
        // For corners (10, 20) and (50, 80) the gradient ends at (10, 80) in mode 1 and at (50,
        // 20) otherwise. It starts from v[a], not from the normalized box, so swapped corners keep
        // their own colours.
        const QPointF end = mode == 1 ? QPointF(v[a].p.x(), v[b].p.y()) : QPointF(v[b].p.x(), v[a].p.y());
        QLinearGradient gradient(v[a].p, end);
        gradient.setColorAt(0, color(v[a]));
        gradient.setColorAt(1, color(v[b]));
        painter_.fillRect(box, gradient);
      }
      return true;
    }
    case kSetBrushOrgEx: {
      const int x = in.i32(), y = in.i32();
      if (in.ok()) state_.brushOrg = QPointF(x, y);
      return true;
    }
    case kExtFloodFill: {
      const int x = in.i32(), y = in.i32();
      const QRgb color = ReadColor(in);
      const quint32 mode = in.u32();
      if (!in.ok() || path_ || state_.brush.style != wmf::kBsSolid) return true;
      wmf::FloodFillPixels(painter_, Map(QPointF(x, y)), color, mode == kFloodFillSurface,
                           0xFF000000 | state_.brush.color, pixelBudget_);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace platform::emf
