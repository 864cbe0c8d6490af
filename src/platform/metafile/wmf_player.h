#pragma once

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/metafile/gdi_constants.h"
#include "platform/metafile/wmf_bytes.h"
#include "platform/metafile/wmf_document.h"
#include "platform/metafile/wmf_objects.h"
#include "platform/metafile/wmf_text.h"

namespace platform::wmf {

// Plays the records of a document onto a painter, fitting the picture's frame
// into `target` (in the painter's coordinates). One player plays once.
// Records it does not know, and records whose fields do not fit, are skipped.
class Player {
 public:
  Player(const Document& doc, QPainter& painter, const QRectF& target);
  void Play();

 private:
  // The drawing state that SaveDC and RestoreDC keep.
  struct State {
    QPoint windowOrg, windowExt, viewportOrg, viewportExt;
    int mapMode = kMmAnisotropic;
    Pen pen;
    Brush brush;
    Font font;
    std::vector<QRgb> palette;
    QRgb bkColor = qRgb(255, 255, 255);
    QRgb textColor = qRgb(0, 0, 0);
    int bkMode = kOpaque;
    int textAlign = 0;
    int polyFillMode = kAlternate;
    int rop2 = kR2CopyPen;
    int stretchMode = kBlackOnWhite;
    int charExtra = 0;
    int breakExtra = 0, breakCount = 0;  // SetTextJustification: extra space over the blanks
    QPointF position;                    // current position, logical
    std::optional<QRegion> clip;         // in target coordinates; none = the whole target
  };

  void Execute(const Record& r);
  bool ExecuteStateRecord(quint16 function, ByteReader& in);
  bool ExecuteObjectRecord(quint16 function, ByteReader& in);
  bool ExecuteShapeRecord(quint16 function, ByteReader& in);
  bool ExecuteClipRecord(quint16 function, ByteReader& in);
  bool ExecuteTextRecord(quint16 function, ByteReader& in);
  bool ExecuteBitmapRecord(quint16 function, ByteReader& in, qsizetype paramSize);

  // Mapping from logical units to the painter's coordinates.
  void UpdateTransform();
  QPointF Map(double x, double y) const { return transform_.map(QPointF(x, y)); }
  QRectF MapRect(int left, int top, int right, int bottom) const;
  double ScaleX() const { return transform_.m11(); }
  double ScaleY() const { return transform_.m22(); }

  // Objects.
  QRgb ReadColor(ByteReader& in) const;
  void AddObject(Object object);
  const Object* ObjectAt(int index) const;
  void SelectObject(int index);
  void ReadRegion(ByteReader& in);
  QRegion MapRegion(const QRegion& logical) const;

  // Drawing.
  QPen QtPen() const;
  QBrush QtBrush(const Brush& brush) const;
  bool BeginRop2();  // false when the raster operation draws nothing
  // The painter's background follows the device context's mode and colour, so
  // that every record (hatches, dashes, region fills) draws with the mode in
  // force when it is played.
  void ApplyBackground();
  void FillAndStroke(const QPainterPath& path, bool fill);
  void DrawArcRecord(quint16 function, ByteReader& in);
  void FloodFill(int x, int y, QRgb color, bool surface);
  void SetClip(std::optional<QRegion> clip);
  void ApplyClip();

  // Text.
  void DrawText(QPointF logical, QByteArrayView text, int options, std::optional<QRectF> rect,
                const std::vector<int>& dx);
  // The Qt font a logical font draws with at the current scale, its metrics,
  // and the symbol table its face stands for. Built once per distinct font
  // and scale: MathType writes one text record a character and creates the
  // same font again and again.
  struct TextFont {
    QFont font;
    QFontMetricsF metrics;
    SymbolFont symbol;
    QHash<QString, double> advances;  // of the pieces drawn so far
    double Advance(const QString& text);
  };
  // Everything TextFont is built from.
  using TextFontKey = std::tuple<QByteArray, int, int, int, int, int, bool, bool, bool, double, double>;
  TextFont& CurrentTextFont();
  QFont QtFont(const Font& font);
  QString FamilyFor(const Font& font);

  // Bitmaps.
  // Copies `source` (bitmap pixels) onto `dest` (logical). Blits without a
  // stretch give sizes in logical units that rarely match the bitmap's pixels:
  // the part of the source inside the bitmap then fills the destination.
  void DrawImage(const QImage& image, QRect source, bool bottomUp, QRect dest, quint32 rop, bool stretch);
  void PatBlt(QRect dest, quint32 rop);

  const Document& doc_;
  QPainter& painter_;
  QRectF target_;
  QRegion baseClip_;
  QPointF frameScale_;
  int deviceUnitsPerInch_;
  State state_;
  std::vector<State> saved_;
  std::vector<std::optional<Object>> objects_;
  QTransform transform_;
  TextDecoder decoder_;
  std::map<TextFontKey, TextFont> textFonts_;
  const TextFont* painterFont_ = nullptr;  // the one the painter holds
  qint64 floodBudget_;
};

}  // namespace platform::wmf
