#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/metafile/metafile.h"
#include "platform/metafile/wmf_bytes.h"

namespace platform::emf {
class Document;
}

// The EMF+ records that GDI+ writes into an enhanced metafile's comments, and
// their objects, in Qt's terms.

namespace platform::emf::plus {

// EMF+ record types (EmfPlusRecordType).
enum RecordType : quint16 {
  kHeader = 0x4001,
  kEndOfFile = 0x4002,
  kGetDc = 0x4004,
  kMultiFormatStart = 0x4005,
  kMultiFormatSection = 0x4006,
  kMultiFormatEnd = 0x4007,
  kObject = 0x4008,
  kClear = 0x4009,
  kFillRects = 0x400A,
  kDrawRects = 0x400B,
  kFillPolygon = 0x400C,
  kDrawLines = 0x400D,
  kFillEllipse = 0x400E,
  kDrawEllipse = 0x400F,
  kFillPie = 0x4010,
  kDrawPie = 0x4011,
  kDrawArc = 0x4012,
  kFillPath = 0x4014,
  kFillRegion = 0x4013,
  kDrawPath = 0x4015,
  kFillClosedCurve = 0x4016,
  kDrawClosedCurve = 0x4017,
  kDrawCurve = 0x4018,
  kDrawBeziers = 0x4019,
  kDrawImage = 0x401A,
  kDrawImagePoints = 0x401B,
  kDrawString = 0x401C,
  kSetRenderingOrigin = 0x401D,
  kSetCompositingQuality = 0x4024,
  kSave = 0x4025,
  kRestore = 0x4026,
  kBeginContainer = 0x4027,
  kBeginContainerNoParams = 0x4028,
  kEndContainer = 0x4029,
  kSetWorldTransform = 0x402A,
  kResetWorldTransform = 0x402B,
  kMultiplyWorldTransform = 0x402C,
  kTranslateWorldTransform = 0x402D,
  kScaleWorldTransform = 0x402E,
  kRotateWorldTransform = 0x402F,
  kSetPageTransform = 0x4030,
  kResetClip = 0x4031,
  kSetClipRect = 0x4032,
  kSetClipPath = 0x4033,
  kSetClipRegion = 0x4034,
  kOffsetClip = 0x4035,
  kDrawDriverString = 0x4036,
  kSerializableObject = 0x4038,
};

// Object kinds (ObjectType).
enum ObjectKind {
  kBrushObject = 1,
  kPenObject = 2,
  kPathObject = 3,
  kRegionObject = 4,
  kImageObject = 5,
  kFontObject = 6,
  kStringFormatObject = 7
};

struct Pen {
  QPen pen;
  double width = 0;  // in the pen's unit, before the transform
  int unit = 0;
  // Custom caps (arrow heads and the like): outlines in pen widths, the
  // line's end at the origin and the line running towards negative y.
  struct Cap {
    QPainterPath outline;
    bool fill = true;
  };
  std::optional<Cap> startCap, endCap;
};

struct Font {
  QString family;
  double emSize = 0;
  int unit = 0;
  int style = 0;  // 1 bold, 2 italic, 4 underline, 8 strikeout
};

// A brush; a hatch's background colour beside it, which Qt's pattern brushes
// leave out.
struct Brush {
  QBrush brush;
  QColor back = Qt::transparent;
};

// The layout of a DrawString (EmfPlusStringFormat), as far as it is drawn.
struct StringFormat {
  quint32 flags = 0;
  int align = 0, lineAlign = 0;  // near, centre, far
};

// A region: an area, or the whole plane (which no path can hold).
struct Region {
  QPainterPath area;
  bool infinite = false;
};

// A metafile inside an EmfPlusImage, drawn by this program's own players.
struct EmbeddedMetafile {
  std::shared_ptr<const Metafile> file;
  QSizeF size;  // in the units of a DrawImage's source rectangle
};

using Object = std::variant<std::monostate, Brush, Pen, QPainterPath, QImage, Font, Region, EmbeddedMetafile,
                            StringFormat>;

// The object an EmfPlusObject record defines; monostate for kinds not drawn
// and for objects that do not read.
Object ReadObject(int kind, QByteArrayView data);
// Whether ReadObject would give an object that draws, without decoding an
// image's pixels.
bool ObjectReads(int kind, QByteArrayView data);

// The pieces of the objects (each reads from `in` and leaves it !ok() where
// the data does not hold them).
Brush ReadBrush(wmf::ByteReader& in);
Pen ReadPen(wmf::ByteReader& in);
QPainterPath ReadPath(wmf::ByteReader& in);
std::optional<Region> ReadRegion(wmf::ByteReader& in);
// An EmfPlusImage: a QImage or an EmbeddedMetafile; with `decode` false, a
// 1x1 image stands for a bitmap whose header and size read.
Object ReadImageObject(wmf::ByteReader& in, bool decode);
// An EmfPlusImage that is a bitmap.
QImage ReadImage(wmf::ByteReader& in);

// A colour of the format: ARGB, blue in the lowest byte.
inline QColor Argb(quint32 v) { return QColor::fromRgba(v); }

QTransform ReadMatrix(wmf::ByteReader& in);
// A point of a record: two floats, or two 16-bit integers where the record's
// compressed flag is set.
QPointF ReadPoint(wmf::ByteReader& in, bool compressed);
QRectF ReadRect(wmf::ByteReader& in, bool compressed);
// `count` points; none where the reader does not hold them all or they are
// more than kMaxPoints.
constexpr quint32 kMaxPoints = 1 << 20;
std::vector<QPointF> ReadPoints(wmf::ByteReader& in, quint32 count, bool compressed);
float ReadFloat(wmf::ByteReader& in);

// Device pixels of one unit (UnitType) at `dpi`.
double UnitScale(int unit, double dpi);

constexpr quint32 kSignature = 0x2B464D45;  // "EMF+", an EMR_COMMENT's first field after its size
constexpr quint16 kContinuedFlag = 0x8000;  // of EmfPlusObject: more parts follow

// Calls f(type, flags, data) for each EMF+ record of an EMR_COMMENT (`params`:
// the record after its type and size fields), in order; nothing unless it is
// an EMF+ comment. Stops at the first record whose sizes do not fit.
template <class F>
void ForEachRecord(QByteArrayView params, F f) {
  wmf::ByteReader in(params);
  const quint32 size = in.u32();
  if (in.u32() != kSignature || size < 4) return;
  wmf::ByteReader records(in.bytes(std::min<qsizetype>(size - 4, in.remaining())));
  while (records.remaining() >= 12) {
    const quint16 type = records.u16(), flags = records.u16();
    const quint32 recordSize = records.u32(), dataSize = records.u32();
    if (recordSize < 12 || dataSize > recordSize - 12 || recordSize - 12 > records.remaining()) return;
    f(type, flags, records.bytes(recordSize - 12).first(dataSize));
  }
}

// Joins the parts of an object spread over several EmfPlusObject records.
class ObjectParts {
 public:
  // The whole object's data once its last part has come; none before (or
  // when the parts grow beyond any real object).
  std::optional<QByteArray> Add(quint16 flags, QByteArrayView data);
  void Drop() { pending_.clear(); }
  bool empty() const { return pending_.isEmpty(); }

 private:
  QByteArray pending_;
};

// Which part of an enhanced metafile is drawn. GDI+ writes its EMF+ records
// into comments; in a "dual" file the EMF records beside them draw the same
// picture again, without anti-aliasing and with coarser images. The EMF+ part
// is drawn wherever the file has one, except that a dual file whose EMF+ part
// holds a drawing record this player does not know, or an object that does not
// read, is drawn from its EMF records instead (when they draw anything). While
// the EMF+ part is drawn, EMF records draw only after an EmfPlusGetDC, up to
// the next EMF+ record.
struct Part {
  bool plus = false;
  double dpi = 96;  // the EMF+ header's logical dpi
};
Part ChoosePart(const Document& doc);

}  // namespace platform::emf::plus
