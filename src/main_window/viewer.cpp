// The viewer: shows the selected file by its extension, the text encoding
// chosen by hand from the text panes' context menu, and the line-cut key of
// the second text pane.
#include <QMenu>
#include <QTimer>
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

struct EncodingChoice {
  const char* label;
  const char* encoding;  // iconv's name
};
// ISO-2022-JP as glibc's ISO-2022-JP-3, which also reads half-width katakana.
constexpr std::array<EncodingChoice, 6> kEncodingChoices = {{
    {"Shift-JIS (CP932)", "CP932"},
    {"EUC-JP", "EUC-JP"},
    {"ISO-2022-JP", "ISO-2022-JP-3"},
    {"UTF-8", "UTF-8"},
    {"UTF-16LE", "UTF-16LE"},
    {"UTF-16BE", "UTF-16BE"},
}};

template <size_t N>
bool IsOneOf(const QString& ext, const std::array<const char*, N>& list) {
  for (const char* e : list)
    if (ext == QLatin1String(e)) return true;
  return false;
}

}  // namespace

void Form1::ShowFile() {
  ++FilesShown;
  if (settings_.CurrentName.isEmpty()) {
    Text1.SetText(QString());
    settings_.ViewKind = SettingsStore::kViewText;
    settings_.TextLayout = SettingsStore::kLayoutFirst;
    UpdateEditButtons();
    ShowPanes();
    return;
  }
  QString hostPath;  // stays empty on a drive that is gone: every step then fails
  platform::IgnoreFailure([&] { hostPath = drives_.HostPath(settings_.CurrentFile); });
  if (IsOneOf(settings_.CurrentExt, kPictureExtensions)) {
    settings_.ViewKind = SettingsStore::kViewPicture;
    UpdateEditButtons();
    platform::IgnoreFailure([&] { Picture1.LoadPicture(hostPath); });
    ShowPanes();
    return;
  }
  if (IsOneOf(settings_.CurrentExt, kMediaExtensions)) {
    settings_.ViewKind = SettingsStore::kViewMedia;
    UpdateEditButtons();
    ShowPanes();
    if (!Loading) {
      OpenMediaFile(hostPath);
      return;
    }
    // The file Form_Load shows: "Open" waits for the preroll, and for
    // GStreamer's start, which the window should not wait with. The file
    // opens as soon as the window is up, unless another file has been shown
    // by then.
    QTimer::singleShot(0, &Form, [this, hostPath, shown = FilesShown] {
      if (shown == FilesShown) OpenMediaFile(hostPath);
    });
    return;
  }
  settings_.ViewKind = SettingsStore::kViewText;
  UpdateEditButtons();
  ShowText(hostPath);
  ShowPanes();
}

// The media control plays the file from its start.
void Form1::OpenMediaFile(const QString& hostPath) {
  platform::IgnoreFailure([&] { MMControl1.SetCommand(QStringLiteral("Close")); });
  platform::IgnoreFailure([&] { MMControl1.SetFileName(hostPath); });
  platform::IgnoreFailure([&] { MMControl1.SetCommand(QStringLiteral("Open")); });
  if (MMControl1.CanPlay()) {
    platform::IgnoreFailure([&] { MMControl1.SetCommand(QStringLiteral("Prev")); });
    platform::IgnoreFailure([&] { MMControl1.SetCommand(QStringLiteral("Play")); });
  }
}

// Text1 shows the file's text in the encoding chosen for it, else in the one
// detected; an unreadable file leaves the pane empty.
void Form1::ShowText(const QString& hostPath) {
  if (settings_.CurrentFile != ChosenTextFile) ChosenTextEncoding.clear();
  QString text;
  platform::IgnoreFailure([&] {
    const QByteArray bytes = platform::ReadTextFileHead(hostPath);
    const platform::DecodedText decoded = ChosenTextEncoding.isEmpty()
                                              ? platform::DecodeText(bytes)
                                              : platform::DecodeText(bytes, ChosenTextEncoding);
    text = decoded.text;
    ShownTextEncoding = decoded.encoding;
    ShownTextBytes = bytes;
  });
  Text1.SetText(text);
}

// Shows the text file in view again, in the encoding chosen.
void Form1::ChooseTextEncoding(const QByteArray& encoding) {
  if (settings_.ViewKind != SettingsStore::kViewText || settings_.CurrentName.isEmpty()) return;
  ChosenTextEncoding = encoding;
  ChosenTextFile = settings_.CurrentFile;
  QString hostPath;
  platform::IgnoreFailure([&] { hostPath = drives_.HostPath(settings_.CurrentFile); });
  ShowText(hostPath);
}

// "文字コード": 自動判別 or an encoding for the text file in view, with the
// way it is read marked (an encoding outside the list shows under its name).
void Form1::TextPane_ContextMenu(QMenu* menu) {
  menu->addSeparator();
  QMenu* encodings = menu->addMenu(QStringLiteral("文字コード"));
  encodings->setEnabled(settings_.ViewKind == SettingsStore::kViewText && !settings_.CurrentName.isEmpty());
  const auto addChoice = [&](const QString& label, const QByteArray& encoding, bool marked) {
    QAction* action = encodings->addAction(label);
    action->setCheckable(true);
    action->setChecked(marked);
    QObject::connect(action, &QAction::triggered, &Form, [this, encoding] { ChooseTextEncoding(encoding); });
    return action;
  };
  const bool detected = ChosenTextEncoding.isEmpty() || ChosenTextFile != settings_.CurrentFile;
  addChoice(QStringLiteral("自動判別"), QByteArray(), detected);
  encodings->addSeparator();
  bool listed = false;
  for (const EncodingChoice& choice : kEncodingChoices) {
    const bool shown = ShownTextEncoding.name == choice.encoding;
    addChoice(QString::fromLatin1(choice.label), choice.encoding, shown);
    listed = listed || shown;
  }
  if (!listed)
    addChoice(QString::fromLatin1(ShownTextEncoding.name), ShownTextEncoding.name, true)->setEnabled(false);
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
