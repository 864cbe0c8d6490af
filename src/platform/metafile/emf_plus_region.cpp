#include <algorithm>

#include "platform/metafile/emf_plus.h"

// EmfPlusRegion: a tree of rectangles and paths combined as clipping regions
// combine, stored depth first.

namespace platform::emf::plus {
namespace {

using wmf::ByteReader;

enum NodeType : quint32 {
  kAnd = 0,
  kUnion = 1,
  kXor = 2,
  kExclude = 3,
  kComplement = 4,
  kRect = 0x10000000,
  kPath = 0x10000001,
  kEmpty = 0x10000002,
  kInfinite = 0x10000003,
};
// Deeper trees and more nodes than GDI+ writes for any real clip: each
// combination is a path operation, which can take long on many nodes.
constexpr int kMaxDepth = 32;
constexpr int kMaxNodes = 256;
// The whole plane as a path, where an operation needs one: far beyond any
// picture's world units.
constexpr double kPlane = 1 << 24;

QPainterPath Plane() {
  QPainterPath p;
  p.addRect(-kPlane, -kPlane, 2 * kPlane, 2 * kPlane);
  return p;
}

QPainterPath AreaOf(const Region& r) { return r.infinite ? Plane() : r.area; }

Region Combine(quint32 type, const Region& a, const Region& b) {
  switch (type) {
    case kAnd:
      if (a.infinite) return b;
      if (b.infinite) return a;
      return {a.area.intersected(b.area), false};
    case kUnion:
      if (a.infinite || b.infinite) return {{}, true};
      return {a.area.united(b.area), false};
    case kXor: {
      const QPainterPath pa = AreaOf(a), pb = AreaOf(b);
      return {pa.subtracted(pb).united(pb.subtracted(pa)), false};
    }
    case kExclude:
      if (b.infinite) return {};
      return {AreaOf(a).subtracted(b.area), false};
    default:  // complement: what b holds outside a
      if (a.infinite) return {};
      return {AreaOf(b).subtracted(a.area), false};
  }
}

std::optional<Region> ReadNode(ByteReader& in, int depth, int* nodes) {
  if (depth > kMaxDepth || ++*nodes > kMaxNodes) return std::nullopt;
  const quint32 type = in.u32();
  if (!in.ok()) return std::nullopt;
  switch (type) {
    case kAnd:
    case kUnion:
    case kXor:
    case kExclude:
    case kComplement: {
      const std::optional<Region> left = ReadNode(in, depth + 1, nodes);
      if (!left) return std::nullopt;
      const std::optional<Region> right = ReadNode(in, depth + 1, nodes);
      if (!right) return std::nullopt;
      return Combine(type, *left, *right);
    }
    case kRect: {
      const QRectF r = ReadRect(in, false);
      if (!in.ok()) return std::nullopt;
      Region region;
      region.area.addRect(r.normalized());
      return region;
    }
    case kPath: {
      const quint32 size = in.u32();
      if (!in.ok() || size > static_cast<quint64>(in.remaining())) return std::nullopt;
      ByteReader path(in.bytes(size));
      Region region{ReadPath(path), false};
      if (!path.ok()) return std::nullopt;
      return region;
    }
    case kEmpty:
      return Region{};
    case kInfinite:
      return Region{{}, true};
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Region> ReadRegion(ByteReader& in) {
  in.skip(4);                      // version
  const quint32 count = in.u32();  // the nodes after the first
  if (!in.ok() || count >= kMaxNodes) return std::nullopt;
  int nodes = 0;
  return ReadNode(in, 0, &nodes);
}

}  // namespace platform::emf::plus
