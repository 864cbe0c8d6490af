#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <array>
#include <map>
#include <optional>
#include <variant>

#include "platform/metafile/wmf_bytes.h"

// The EMF+ records that GDI+ writes into an enhanced metafile's comments, and
// their objects, in Qt's terms.

namespace platform::emf::plus {

// EMF+ record types (EmfPlusRecordType).
enum RecordType : quint16 {
  kHeader = 0x4001,
  kEndOfFile = 0x4002,
  kGetDc = 0x4004,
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
  kDrawPath = 0x4015,
  kDrawBeziers = 0x4019,
  kDrawImage = 0x401A,
  kDrawImagePoints = 0x401B,
  kDrawString = 0x401C,
  kSave = 0x4025,
  kRestore = 0x4026,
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
  kDrawDriverString = 0x4036,
};

struct Pen {
  QPen pen;
  double width = 0;  // in the pen's unit, before the transform
  int unit = 0;
};

struct Font {
  QString family;
  double emSize = 0;
  int unit = 0;
  int style = 0;  // 1 bold, 2 italic, 4 underline, 8 strikeout
};

using Object = std::variant<std::monostate, QBrush, Pen, QPainterPath, QImage, Font>;

// The object an EmfPlusObject record defines; monostate for kinds not drawn.
// `continued` holds the data of an object spread over several records.
Object ReadObject(int kind, QByteArrayView data);

// A colour of the format: ARGB, blue in the lowest byte.
inline QColor Argb(quint32 v) { return QColor::fromRgba(v); }

QTransform ReadMatrix(wmf::ByteReader& in);
// A point of a record: two floats, or two 16-bit integers where the record's
// compressed flag is set.
QPointF ReadPoint(wmf::ByteReader& in, bool compressed);
QRectF ReadRect(wmf::ByteReader& in, bool compressed);
float ReadFloat(wmf::ByteReader& in);

// Device pixels of one unit (UnitType) at `dpi`.
double UnitScale(int unit, double dpi);

}  // namespace platform::emf::plus
