#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {

// Of the images of an icon file, the one nearest 32 × 32 (by the sum of the
// differences of width and height), and of those the one with the most
// colours; the first such one in the file. Null when none decodes. Images are
// decoded within the picture memory limit, all of them together.
QImage ReadIcon(const QByteArray& bytes);

}  // namespace platform
