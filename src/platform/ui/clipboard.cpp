#include "platform/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

#include "platform/picture/picture.h"

namespace platform {

void ClipboardClear() { QGuiApplication::clipboard()->clear(); }

void ClipboardSetText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

// The owner's list of formats is asked once, so an owner that does not answer
// costs one time-out of the toolkit's (5 s under X11), not one per text format.
QString ClipboardGetText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText() ? data->text() : QString();
}

void ClipboardSetData(const Picture& picture) {
  auto data = std::make_unique<QMimeData>();
  if (const Metafile* metafile = picture.metafile()) {
    data->setData(metafile->mimeType(), metafile->bytes());
    data->setImageData(metafile->ToImage());
  } else if (!picture.image().isNull()) {
    data->setImageData(picture.image());
  } else {
    return;
  }
  QGuiApplication::clipboard()->setMimeData(data.release());  // the clipboard owns it
}

}  // namespace platform
