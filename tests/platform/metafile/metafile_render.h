#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <optional>

#include "platform/metafile/metafile.h"

namespace testing_support {

// The metafile in `bytes` drawn over an image of `size` on white (white alone,
// and a test failure, where it does not load).
inline QImage RenderMetafile(const QByteArray& bytes, QSize size) {
  std::optional<platform::Metafile> m = platform::Metafile::Load(bytes);
  EXPECT_TRUE(m.has_value());
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  if (!m) return image;
  QPainter painter(&image);
  m->Render(painter, QRectF(QPointF(0, 0), size));
  return image;
}

}  // namespace testing_support
