/*
 * Creates, selects and deletes the numbered drawing objects of an enhanced metafile. Creation
 * records are read field by field into a pen, brush, font or palette, which SetObject stores under
 * the record's index for later records to select. Pattern bitmaps are found by offset, so ReadDib
 * gets the whole record beside the reader. Selecting a palette copies its colours into
 * state_.palette, and the records that change or resize palettes work on that copy, not on the
 * stored object.
 */
#include <algorithm>

#include "platform/metafile/emf_player.h"
#include "platform/metafile/emf_records.h"
#include "platform/metafile/metafile_paint.h"

// Pens, brushes, fonts and palettes.

namespace platform::emf {
namespace {

constexpr quint32 kPsGeometric = 0x00010000;
constexpr quint32 kMaxStyleEntries = 16;  // GDI takes at most 16 dash and gap lengths

}  // namespace

bool Player::ExecuteObjectRecord(quint32 type, ByteReader& in, QByteArrayView record) {
  switch (type) {
    case kCreatePen: {
      const quint32 index = in.u32();
      Pen pen;
      pen.style = static_cast<quint16>(in.u32());
      pen.width = std::abs(in.i32());
      // Passes over the second half of the width, which is a point of which the x alone counts.
      in.skip(4);
      pen.color = ReadColor(in);
      if (in.ok()) SetObject(index, pen);
      return true;
    }
    case kExtCreatePen: {
      const quint32 index = in.u32();
      const quint32 offBmi = in.u32(), cbBmi = in.u32(), offBits = in.u32(), cbBits = in.u32();
      const quint32 style = in.u32(), width = in.u32(), brushStyle = in.u32();
      Pen pen;
      // The cast drops kPsGeometric (0x00010002 becomes 2), so the tests below use `style` itself.
      // The limit on a geometric width keeps it positive as an int: 0xFFFFFFFF becomes 16777216.
      pen.style = static_cast<quint16>(brushStyle == wmf::kBsNull ? quint32{wmf::kPsNull} : style);
      // A cosmetic pen is one pixel wide whatever the mapping.
      pen.width = style & kPsGeometric ? static_cast<int>(std::min<quint32>(width, 1 << 24)) : 0;
      pen.color = ReadColor(in);
      const quint32 hatch = in.u32(), entries = in.u32();
      if (!in.ok()) return true;
      // Entries past the limit are ignored, and a list cut short keeps the lengths that were read.
      if ((style & wmf::kPsStyleMask) == wmf::kPsUserStyle)
        for (quint32 i = 0; i < std::min(entries, kMaxStyleEntries) && in.remaining() >= 4; ++i)
          pen.dashes.push_back(in.u32());
      if (brushStyle == wmf::kBsHatched)
        pen.fill = QBrush(QColor(pen.color), wmf::HatchStyle(static_cast<int>(hatch)));
      if (brushStyle == wmf::kBsPattern || brushStyle == wmf::kBsDibPattern ||
          brushStyle == wmf::kBsDibPatternPt) {
        // the pattern's bitmap, whose colour usage the hatch field holds; a
        // monochrome one draws its 0 bits in the pen's colour, as a mono brush does
        QImage pattern = ReadDib(record, offBmi, cbBmi, offBits, cbBits,
                                 brushStyle == wmf::kBsPattern ? 0 : hatch, false, nullptr);
        // Changing the two table entries recolours the whole pattern without touching its pixels.
        // The colours are those current now; a later change of the background colour does not
        // reach this pen.
        if (brushStyle == wmf::kBsPattern && pattern.format() == QImage::Format_Indexed8 &&
            pattern.colorCount() == 2) {
          pattern.setColor(0, 0xFF000000 | pen.color);
          pattern.setColor(1, 0xFF000000 | state_.bkColor);
        }
        // With an unreadable bitmap the pen is still stored, its fill left as it was, so the index
        // does not stay empty.
        if (!pattern.isNull()) pen.fill = QBrush(pattern);
      }
      SetObject(index, pen);
      return true;
    }
    case kCreateBrushIndirect: {
      const quint32 index = in.u32();
      Brush brush;
      brush.style = static_cast<quint16>(in.u32());
      brush.color = ReadColor(in);
      brush.hatch = static_cast<quint16>(in.u32());
      // This record carries no bitmap, so a pattern style falls back to a solid brush in the
      // record's colour.
      if (brush.style == wmf::kBsPattern || brush.style >= wmf::kBsDibPattern) brush.style = wmf::kBsSolid;
      if (in.ok()) SetObject(index, brush);
      return true;
    }
    case kCreateDibPatternBrushPt:
    case kCreateMonoBrush: {
      const quint32 index = in.u32(), usage = in.u32();
      const quint32 offBmi = in.u32(), cbBmi = in.u32(), offBits = in.u32(), cbBits = in.u32();
      if (!in.ok()) return true;
      Brush brush;
      brush.style = wmf::kBsDibPattern;
      brush.pattern = ReadDib(record, offBmi, cbBmi, offBits, cbBits, usage, false, nullptr);
      // A two-colour bitmap from kCreateDibPatternBrushPt keeps its own colours; the type alone
      // tells the two cases apart.
      if (type == kCreateMonoBrush && brush.pattern.format() == QImage::Format_Indexed8 &&
          brush.pattern.colorCount() == 2) {
        // a monochrome brush paints its 0 bits in the text colour, its 1 bits in the background
        brush.pattern.setColor(0, 0xFF000000 | state_.textColor);
        brush.pattern.setColor(1, 0xFF000000 | state_.bkColor);
      }
      if (brush.pattern.isNull()) brush.style = wmf::kBsNull;  // a bitmap we cannot read paints nothing
      SetObject(index, brush);
      return true;
    }
    case kExtCreateFontIndirectW: {
      const quint32 index = in.u32();
      Font f;
      wmf::Font& font = f.font;
      font.height = in.i32();
      font.width = in.i32();
      font.escapement = in.i32();
      in.skip(4);  // orientation
      font.weight = in.i32();
      font.italic = in.u8();
      font.underline = in.u8();
      font.strikeOut = in.u8();
      font.charset = in.u8();
      in.skip(3);
      font.pitchAndFamily = in.u8();
      // The name field is 32 UTF-16 units at most. Clearing the lowest bit keeps the length even
      // for a record cut short: 31 bytes left give 30, or 15 units.
      const QByteArrayView face = in.bytes(std::min<qsizetype>(64, in.remaining() & ~qsizetype{1}));
      if (!in.ok()) return true;
      f.face = QString::fromUtf16(reinterpret_cast<const char16_t*>(face.data()), face.size() / 2);
      if (const qsizetype end = f.face.indexOf(QChar(0)); end >= 0) f.face.truncate(end);
      // Latin-1 cannot hold every name, so f.face keeps the full one, from which CurrentTextFont
      // resolves the family; this copy serves to recognise symbol fonts.
      font.face = f.face.toLatin1();
      SetObject(index, f);
      return true;
    }
    case kCreatePalette: {
      const quint32 index = in.u32();
      in.skip(2);  // version
      wmf::Palette palette;
      for (int n = in.u16(); n > 0 && in.remaining() >= 4; --n) {
        const int r = in.u8(), g = in.u8(), b = in.u8();
        in.skip(1);
        palette.colors.push_back(qRgb(r, g, b));
      }
      if (in.ok()) SetObject(index, palette);
      return true;
    }
    case kSelectObject:
    case kSelectPalette:
    case kDeleteObject: {
      const quint32 index = in.u32();
      if (!in.ok()) return true;
      if (type == kSelectObject) SelectObject(index);
      const Object* o = ObjectAt(index);
      if (type == kSelectPalette && o && std::holds_alternative<wmf::Palette>(*o))
        state_.palette = std::get<wmf::Palette>(*o).colors;
      // Deleting a palette that is selected leaves its colours in use, since state_.palette holds
      // a copy.
      if (type == kDeleteObject && o) objects_[index].reset();
      return true;
    }
    case kSetPaletteEntries: {
      in.skip(4);  // the palette object: entries change the selected one
      const quint32 start = in.u32();
      for (quint32 i = start, n = in.u32(); n > 0 && in.remaining() >= 4; --n, ++i) {
        const int r = in.u8(), g = in.u8(), b = in.u8();
        in.skip(1);
        // Entries beyond the palette are read but dropped: with 16 colours, a start of 14 and 4
        // entries, 14 and 15 change and the other two are lost.
        if (i < state_.palette.size()) state_.palette[i] = qRgb(r, g, b);
      }
      return true;
    }
    case kResizePalette: {
      in.skip(4);
      const quint32 n = in.u32();
      // The limit keeps a record from asking for a huge table; a larger count leaves the palette
      // as it was. Growing adds black entries, shrinking cuts the tail.
      if (in.ok() && n <= 1024) state_.palette.resize(n, qRgb(0, 0, 0));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace platform::emf
