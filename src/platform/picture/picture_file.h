#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <atomic>

#include "platform/picture/picture.h"

class QIODevice;

namespace platform {

// Pictures are recognised by their content, whatever their file's name:
// "BM" starts a bitmap (a .dib is one too), 0 0 1 0 an icon, the placeable
// key or a metafile header a metafile; then the images of Qt's other readers
// (PNG, JPEG, GIF, WebP, TIFF, SVG, PDF by their signatures, TGA by its
// name: image_formats.h). Bitmaps are read by Qt's BMP reader (every variant
// it knows); of an icon's images the one nearest 32 × 32 is taken, and of
// those the one with the most colours; metafiles by the program's own reader;
// the other images as DecodeImage says (image_decoder.h): reduced to fit
// `bound` where they are larger.
// A picture that needs more than kPictureMemoryLimitMb to decode fails like
// any other bad picture.
inline constexpr int kPictureMemoryLimitMb = 256;

// Loads a picture file. Throws Error 53 when there is no such file, 75 when
// it cannot be read, 481 when it holds no picture that can be decoded (or
// when `cancelled` turned true while it was decoded). Any thread.
Picture LoadPictureFile(const QString& hostPath, QSize bound = {},
                        const std::atomic<bool>* cancelled = nullptr);

// Decodes the bytes of a picture file named `fileName`. Throws Error 481.
Picture DecodePicture(const QByteArray& bytes, const QString& fileName = {}, QSize bound = {});

// Whether the file decodes within about a frame: a bitmap, icon or metafile,
// a file that holds no picture (it fails at once), or an image of at most
// kQuickPixels pixels by its header; an SVG or PDF never does (it is drawn
// whole to learn its size). Reads the file's head only; never throws.
inline constexpr qint64 kQuickPixels = 512 * 512;
bool DecodesQuickly(const QString& hostPath);

}  // namespace platform
