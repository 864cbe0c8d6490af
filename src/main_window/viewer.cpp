// The viewer: shows the selected file by its extension, and the line-cut key
// of the second text pane.
#include <array>

#include "main_window/form1.h"
#include "platform/core/drives.h"
#include "platform/core/error.h"
#include "platform/text/line_cut.h"
#include "platform/text/text_file.h"
#include "platform/ui/clipboard.h"
#include "settings/settings_store.h"

namespace {

constexpr std::array<const char*, 4> kPictureExtensions = {"bmp", "dib", "ico", "wmf"};
constexpr std::array<const char*, 3> kMediaExtensions = {"wav", "mid", "avi"};
constexpr int kCtrlY = 25;

template <size_t N>
bool IsOneOf(const QString& ext, const std::array<const char*, N>& list) {
  for (const char* e : list)
    if (ext == QLatin1String(e)) return true;
  return false;
}

// Runs one step of ShowFile; a step that fails is skipped without a word.
template <typename Step>
void Try(Step&& step) {
  try {
    step();
  } catch (const platform::Error&) {
  }
}

}  // namespace

void Form1::ShowFile() {
  if (settings_.CurrentName.isEmpty()) {
    Text1.SetText(QString());
    settings_.ViewKind = 0;
    settings_.TextLayout = 0;
    UpdateEditButtons();
    ShowPanes();
    return;
  }
  QString hostPath;  // stays empty on a drive that is gone: every step then fails
  Try([&] { hostPath = drives_.HostPath(settings_.CurrentFile); });
  if (IsOneOf(settings_.CurrentExt, kPictureExtensions)) {
    settings_.ViewKind = 1;
    UpdateEditButtons();
    Try([&] { Picture1.LoadPicture(hostPath); });
    ShowPanes();
    return;
  }
  if (IsOneOf(settings_.CurrentExt, kMediaExtensions)) {
    settings_.ViewKind = 2;
    UpdateEditButtons();
    ShowPanes();
    Try([&] { MMControl1.SetCommand(QStringLiteral("Close")); });
    Try([&] { MMControl1.SetFileName(hostPath); });
    Try([&] { MMControl1.SetCommand(QStringLiteral("Open")); });
    if (MMControl1.CanPlay()) {
      Try([&] { MMControl1.SetCommand(QStringLiteral("Prev")); });
      Try([&] { MMControl1.SetCommand(QStringLiteral("Play")); });
    }
    return;
  }
  settings_.ViewKind = 0;
  UpdateEditButtons();
  QString text;  // an unreadable file leaves the pane empty
  Try([&] {
    const QByteArray bytes = platform::ReadTextFileHead(hostPath);
    const platform::DecodedText decoded = platform::DecodeText(bytes);
    text = decoded.text;
    ShownTextEncoding = decoded.encoding;
    ShownTextBytes = bytes;
  });
  Text1.SetText(text);
  ShowPanes();
}

// Ctrl+Y cuts the caret's line, with its line end, to the clipboard.
void Form1::Text2_KeyPress(int& KeyAscii) {
  if (KeyAscii != kCtrlY) return;
  const platform::LineCut cut = platform::FindLineCut(Text2.Text(), Text2.SelStart(), Text2.LineEnd());
  Text2.SetSelStart(cut.start);
  Text2.SetSelLength(cut.length);
  platform::ClipboardSetText(Text2.SelText());
  Text2.SetSelText(QString());
  KeyAscii = 0;
}
