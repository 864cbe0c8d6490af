#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <map>
#include <optional>
#include <tuple>
#include <variant>
#include <vector>

#include "platform/metafile/emf_document.h"
#include "platform/metafile/emf_plus.h"
#include "platform/metafile/metafile_font.h"
#include "platform/metafile/wmf_bytes.h"
#include "platform/metafile/wmf_objects.h"
#include "platform/metafile/wmf_text.h"

namespace platform::emf {

using wmf::Brush;
using wmf::ByteReader;
using wmf::Pen;

// A LOGFONTW: the shared font fields, with the face in Unicode.
struct Font {
  wmf::Font font;  // its face holds the name in Latin-1, for the symbol tables
  QString face;
};

using Object = std::variant<std::monostate, Pen, Brush, Font, wmf::Palette>;

// Plays the records of an enhanced metafile onto a painter, fitting the
// header's frame into `target` (in the painter's coordinates). One player
// plays once. Records it does not know, and records whose fields do not fit
// in them, are skipped.
class Player {
 public:
  Player(const Document& doc, QPainter& painter, const QRectF& target);
  void Play();

 private:
  // The drawing state that SaveDC and RestoreDC keep.
  struct State {
    QPointF windowOrg, windowExt{1, 1}, viewportOrg, viewportExt{1, 1};
    int mapMode = 1;  // MM_TEXT
    QTransform world;
    Pen pen;
    Brush brush;
    Font font;
    std::vector<QRgb> palette;
    QRgb bkColor = qRgb(255, 255, 255);
    QRgb textColor = qRgb(0, 0, 0);
    int bkMode = 2;  // OPAQUE
    int textAlign = 0;
    int polyFillMode = 1;
    int rop2 = 13;
    int stretchMode = 1;
    bool clockwise = false;  // arcs
    double miterLimit = 10;
    int breakExtra = 0, breakCount = 0;
    QPointF position;                      // current position, logical
    std::optional<QPainterPath> clip;      // in target coordinates; none = the whole target
    std::optional<QPainterPath> metaClip;  // SetMetaRgn's, which every clip stays within
    QPointF brushOrg;                      // device units
  };

  void Execute(const Record& r);
  bool ExecuteStateRecord(quint32 type, ByteReader& in);
  bool ExecuteObjectRecord(quint32 type, ByteReader& in, QByteArrayView record);
  bool ExecuteShapeRecord(quint32 type, ByteReader& in);
  bool ExecutePathRecord(quint32 type, ByteReader& in);
  bool ExecuteClipRecord(quint32 type, ByteReader& in);
  bool ExecuteTextRecord(quint32 type, ByteReader& in, QByteArrayView record);
  bool ExecuteBitmapRecord(quint32 type, ByteReader& in, QByteArrayView record);
  bool ExecuteFillRecord(quint32 type, ByteReader& in);

  // Mapping from logical units to the painter's coordinates.
  void UpdateTransform();
  QPointF Map(QPointF p) const { return transform_.map(p); }
  // Device pixels per logical unit along each axis, and on average.
  double ScaleX() const;
  double ScaleY() const;
  double Scale() const;

  // Objects.
  QRgb ReadColor(ByteReader& in) const;
  void SetObject(quint32 index, Object object);
  const Object* ObjectAt(quint32 index) const;
  void SelectObject(quint32 index);

  // Drawing: a shape's outline in logical units is mapped, then added to the
  // open path or filled and stroked.
  QPen QtPen() const;
  void Draw(const QPainterPath& logical, bool fill, bool stroke = true);
  void DrawDevice(const QPainterPath& path, bool fill, bool stroke);
  // Runs of MoveTo and LineTo (with pen selections that change nothing between
  // them) are stroked as one path: lines drawn one by one would darken every
  // joint where their anti-aliased ends overlap, and cost a call each.
  void FlushLines();
  // The path with points far outside the target pulled in (see the definition).
  QPainterPath Bounded(const QPainterPath& path) const;
  bool BeginRop2();
  void EndRop2();
  QPainterPath ArcPath(quint32 type, const QRectF& box, QPointF start, QPointF end) const;
  void SetClip(std::optional<QPainterPath> clip);
  const QPainterPath& BaseClip() const { return state_.metaClip ? *state_.metaClip : baseClip_; }
  void CombineClip(const QPainterPath& area, int mode);
  void ApplyClip();
  QPainterPath ReadRegion(ByteReader& in, quint32 size, bool logical);

  // Text.
  wmf::TextFont& CurrentTextFont();
  void DrawText(ByteReader& in, QByteArrayView record, bool wide);

  // EMF+: the records of EMR_COMMENT, where the file's EMF+ part is drawn
  // (plus::ChoosePart).
  bool ExecuteEmfPlusComment(quint32 type, QByteArrayView record);
  void ExecutePlusRecord(quint16 type, quint16 flags, QByteArrayView data);
  bool ExecutePlusTransformRecord(quint16 type, quint16 flags, ByteReader& in);
  void ExecutePlusDrawRecord(quint16 type, quint16 flags, ByteReader& in);
  void ExecutePlusTextRecord(quint16 type, quint16 flags, ByteReader& in);
  void DefinePlusObject(quint16 flags, QByteArrayView data);
  QTransform PlusTransform() const;
  plus::Brush PlusBrush(quint32 id, bool isColor) const;
  void PlusFill(const QPainterPath& world, const plus::Brush& brush);
  void FillPlusTarget(const QPainterPath& target, const plus::Brush& brush);
  void PlusStroke(const QPainterPath& world, int penId);
  // A pen's custom caps at the ends of each figure of `target`, `width`
  // pixels to a unit of the cap.
  void DrawPlusCaps(const QPainterPath& target, const plus::Pen& p, double width);
  QFont PlusFont(int fontId, double* scale) const;
  void DrawPlusString(ByteReader& in, double scale);
  void DrawPlusDriverString(ByteReader& in, const QFont& font, double scale);
  // An EMF+ image that is a metafile, its `source` rectangle drawn onto the
  // unit square that `place` puts in world units.
  void DrawPlusMetafile(const plus::EmbeddedMetafile& m, const QRectF& source, const QTransform& place);

  // Bitmaps: the DIB a record points to, bits included.
  QImage ReadDib(QByteArrayView record, quint32 offBmi, quint32 cbBmi, quint32 offBits, quint32 cbBits,
                 quint32 usage, bool alpha, bool* bottomUp) const;
  void DrawImage(const QImage& image, QRectF source, QRectF dest, quint32 rop, double opacity = 1);
  void PatBlt(const QRectF& dest, quint32 rop);

  const Document& doc_;
  QPainter& painter_;
  QRectF target_;
  QPainterPath baseClip_;
  QTransform deviceToTarget_;
  State state_;
  std::vector<State> saved_;
  std::vector<std::optional<Object>> objects_;
  QTransform transform_;
  std::optional<QPainterPath> path_;        // the open path (BeginPath..EndPath), in target coordinates
  std::optional<QPainterPath> closedPath_;  // the path EndPath closed, for FillPath and the rest
  QPainterPath lines_;                      // the run of lines not drawn yet, in target coordinates
  struct PlusState {
    QTransform world;
    QTransform container;  // the world transform outside the innermost container
    int pageUnit = 1;
    double pageScale = 1;
    std::optional<QPainterPath> clip;
  };
  plus::Part part_;
  bool gdiRecords_ =
      false;  // while the EMF+ part is drawn: after an EmfPlusGetDC, up to the next EMF+ record
  PlusState plus_;
  std::map<quint32, PlusState> plusSaved_;
  std::array<plus::Object, 64> plusObjects_;
  plus::ObjectParts plusParts_;
  int metafileDrawsLeft_ = 256;  // EMF+ images that are metafiles, at every depth below this picture
  wmf::TextDecoder decoder_;
  using TextFontKey = std::tuple<QString, int, int, int, int, int, bool, bool, bool, double, double>;
  std::map<TextFontKey, wmf::TextFont> textFonts_;
  const wmf::TextFont* painterFont_ = nullptr;
  qint64 pixelBudget_;  // pixels flood fills and gradient triangles may still compute
};

}  // namespace platform::emf
