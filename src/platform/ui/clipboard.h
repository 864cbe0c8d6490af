#pragma once

#include <QString>

namespace platform {

class Picture;

// The desktop's clipboard (Qt's), as the logic uses it. Each Set puts a new
// set of formats on the clipboard in place of what it held.
void ClipboardClear();
void ClipboardSetText(const QString& text);
// The clipboard's text, or the empty text when it holds none (a picture only,
// or nothing).
QString ClipboardGetText();
// A picture in its own format: a bitmap (or an icon's pixels) as an image; a
// metafile as its file's bytes under image/x-wmf (an EMF: image/x-emf) together with a rendering of
// it as an image, for programs that read no metafiles. An empty picture puts
// nothing and leaves the clipboard as it was.
void ClipboardSetData(const Picture& picture);

}  // namespace platform
