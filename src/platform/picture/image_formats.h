#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The format Qt's image readers know a picture by: from the signature its
// content starts with where the format has one (PNG, JPEG, GIF, WebP, TIFF,
// PDF, gzip for SVGZ), an SVG by its XML text, and TGA, which has no
// signature, by its file name's extension. Empty when none of them fits.
QByteArray ImageFormatOf(const QByteArray& head, const QString& fileName);

// The bytes the signatures are looked for in.
inline constexpr qsizetype kImageHeadSize = 64;

}  // namespace platform
