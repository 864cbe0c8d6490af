#pragma once

#include <QByteArray>
#include <QString>

#include "platform/picture/picture.h"

class QIODevice;

namespace platform {

// Pictures are recognised by their content, whatever their file's name:
// "BM" starts a bitmap (a .dib is one too), 0 0 1 0 an icon, the placeable
// key or a metafile header a metafile. Bitmaps are read by Qt's BMP reader
// (every variant it knows); of an icon's images the one nearest 32 × 32 is
// taken, and of those the one with the most colours; metafiles by the
// program's own reader.
// A picture that needs more than kPictureMemoryLimitMb to decode fails like
// any other bad picture.
inline constexpr int kPictureMemoryLimitMb = 256;

// Loads a picture file. Throws Error 53 when there is no such file, 75 when
// it cannot be read, 481 when it holds no picture that can be decoded.
Picture LoadPictureFile(const QString& hostPath);

// Decodes the bytes of a picture file. Throws Error 481.
Picture DecodePicture(const QByteArray& bytes);

}  // namespace platform
