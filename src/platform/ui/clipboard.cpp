#include "platform/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

#include "platform/picture/picture.h"

namespace platform {

void ClipboardClear() { QGuiApplication::clipboard()->clear(); }

void ClipboardSetText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString ClipboardGetText() { return QGuiApplication::clipboard()->text(); }

void ClipboardSetData(const Picture& picture) {
  auto data = std::make_unique<QMimeData>();
  if (const Metafile* metafile = picture.metafile()) {
    data->setData(QStringLiteral("image/x-wmf"), metafile->bytes());
    data->setImageData(metafile->ToImage());
  } else if (!picture.image().isNull()) {
    data->setImageData(picture.image());
  } else {
    return;
  }
  QGuiApplication::clipboard()->setMimeData(data.release());  // the clipboard owns it
}

}  // namespace platform
