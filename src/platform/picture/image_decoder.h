#pragma once

#include <QByteArray>
#include <QSize>
#include <atomic>

#include "platform/picture/picture.h"

namespace platform {

// Decodes the bytes of an image in a format ImageFormatOf names, through Qt's
// image readers (their plugins load when the first such image is read):
// - a JPEG's EXIF orientation is applied;
// - an image larger than `bound` (logical pixels; an empty bound is none) is
//   decoded reduced to fit in it, keeping its proportions, where the format's
//   reader decodes reduced (JPEG, PNG, SVG, PDF), and otherwise whole: then
//   the picture memory limit applies as to any picture;
// - an SVG or PDF takes its natural size, a PDF page at 96 dpi, on white;
//   only a PDF's first page is shown;
// - a JPEG that libjpeg would decode with every coefficient held in memory
//   (progressive, or a first scan without every component) fails before
//   decoding when those need more than kDecodeScratchLimitMb: a small file
//   claiming a huge size costs nothing;
// - an animated GIF or WebP gives its first frame and its bytes for a player;
// - while `cancelled` (when given) is true, reading fails: a decode running
//   for a picture no longer wanted ends early, as a bad picture.
// Any thread. Throws Error 481 when the image cannot be decoded.
Picture DecodeImage(QByteArray bytes, const QByteArray& format, QSize bound,
                    const std::atomic<bool>* cancelled = nullptr);

// The memory, beyond the picture itself, that decoding may hold.
inline constexpr int kDecodeScratchLimitMb = 128;

// The bytes a JPEG's decoder holds for its coefficients when it must buffer
// the whole image before the first row comes out; 0 when it decodes row by
// row, or when the bytes do not say (the reader then decides).
qint64 JpegCoefficientBytes(const QByteArray& bytes);

}  // namespace platform
