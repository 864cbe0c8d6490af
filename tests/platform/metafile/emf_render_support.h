#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "emf_builder.h"
#include "metafile_render.h"
#include "platform/metafile/emf_records.h"
#include "platform/metafile/metafile.h"

// What the EMF tests draw with: a canvas of device pixels, brushes, DIBs, and
// a rendering on white.

namespace testing_support::emf_render {

using namespace platform::emf;

inline constexpr quint32 kStock = 0x80000000;
inline constexpr quint32 kBlackBrush = kStock | 4, kNullPen = kStock | 8;
inline const QRgb kRed = qRgb(255, 0, 0), kWhite = qRgb(255, 255, 255);

// One inch on a device of 1000 pixels over 254 mm: the frame is 100 device
// pixels, and a 100 x 100 rendering draws device pixels one to one.
inline EmfBuilder Canvas() {
  EmfBuilder b;
  b.Record(kSelectObject, {kNullPen});
  return b;
}

inline EmfBuilder& SolidBrush(EmfBuilder& b, quint32 index, QRgb c) {
  b.Record(kCreateBrushIndirect, {index, 0, EmfBuilder::Rgb(qRed(c), qGreen(c), qBlue(c)), 0});
  return b.Record(kSelectObject, {index});
}

inline QImage Render(const QByteArray& bytes, QSize size = {100, 100}) { return RenderMetafile(bytes, size); }

inline QByteArray Utf16(const QString& s) {
  return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// A bottom-up 24-bit DIB, BITMAPINFOHEADER then rows padded to four bytes.
inline QByteArray Dib(int w, int h, const std::vector<QRgb>& pixels) {
  QByteArray d;
  auto put = [&d](quint32 v, int n) {
    for (int i = 0; i < n; ++i) d += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(40, 4), put(w, 4), put(h, 4), put(1, 2), put(24, 2);
  for (int i = 0; i < 6; ++i) put(0, 4);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const QRgb p = pixels[static_cast<std::size_t>(y * w + x)];
      put(qBlue(p), 1), put(qGreen(p), 1), put(qRed(p), 1);
    }
    while (d.size() % 4) d += '\0';
  }
  return d;
}

}  // namespace testing_support::emf_render
