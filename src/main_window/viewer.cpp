// The viewer: shows the selected file by its extension, the text encoding
// and the hex dump chosen by hand from the text panes' context menu, and the
// line-cut key of the second text pane.
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <array>

#include "main_window/form1.h"
#include "platform/core/drives.h"
#include "platform/core/error.h"
#include "platform/text/hex_dump.h"
#include "platform/text/line_cut.h"
#include "platform/text/text_file.h"
#include "platform/ui/clipboard.h"
#include "settings/settings_store.h"

namespace {

// Pictures: those of the picture box's own readers, then Qt's image readers'.
constexpr std::array<const char*, 16> kPictureExtensions = {"bmp",  "dib",  "ico",  "wmf",  //
                                                            "png",  "jpg",  "jpeg", "jpe", "gif",
                                                            "webp", "tif",  "tiff", "tga",  //
                                                            "svg",  "svgz", "pdf"};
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
  Picture1.CancelLoading();  // a picture still being decoded is no longer wanted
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
    // A large picture is decoded on a worker thread: the panes show what they
    // showed until Picture1_Loaded.
    bool loaded = true;
    platform::IgnoreFailure([&] { loaded = Picture1.LoadPicture(hostPath, PictureBound()); });
    if (loaded) ShowPanes();
    DecodeAhead();
    return;
  }
  if (IsOneOf(settings_.CurrentExt, kMediaExtensions)) {
    settings_.ViewKind = SettingsStore::kViewMedia;
    UpdateEditButtons();
    ShowPanes();
    DecodeAhead();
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
  DecodeAhead();
}

// The next pictures in the direction the user steps through the file list
// (down unless the last step went up) are decoded on the worker thread
// before they are selected. The picture shown stays the selected file's:
// what is decoded ahead only waits to be asked for. Not for the file the
// start shows: the start loads no image plugin and decodes nothing unasked.
void Form1::DecodeAhead() {
  constexpr int kPicturesAhead = 2;
  constexpr int kEntriesLooked = 4;
  const int index = File1.ListIndex();
  if (index < 0) return;
  const int step = index < LastShownIndex ? -1 : 1;
  LastShownIndex = index;
  if (Loading) return;
  QStringList hostPaths;
  for (int i = index + step, looked = 0;
       i >= 0 && i < File1.ListCount() && looked < kEntriesLooked && hostPaths.size() < kPicturesAhead;
       i += step, ++looked) {
    const QString name = File1.List(i);
    if (!IsOneOf(QFileInfo(name).suffix().toLower(), kPictureExtensions)) continue;
    platform::IgnoreFailure(
        [&] { hostPaths << drives_.HostPath(settings_.CurrentDir + QLatin1Char('\\') + name); });
  }
  Picture1.DecodeAhead(hostPaths, PictureBound());
}

// The rest of ShowFile for a picture decoded on a worker thread: it is the
// selected file's, since every ShowFile cancels the one before.
void Form1::Picture1_Loaded() {
  if (settings_.ViewKind == SettingsStore::kViewPicture) ShowPanes();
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
// detected, or the hex dump of the same bytes when that is chosen for it; an
// unreadable file leaves the pane empty.
void Form1::ShowText(const QString& hostPath) {
  if (settings_.CurrentFile != ChosenTextFile) ChosenTextEncoding.clear();
  if (settings_.CurrentFile != HexDumpFile) HexDumpFile.clear();
  QString text;
  platform::IgnoreFailure([&] {
    const QByteArray bytes = platform::ReadTextFileHead(hostPath);
    if (!HexDumpFile.isEmpty()) {
      // Its characters are CP932's, which "Sv" then writes them in.
      text = platform::HexDump(QByteArrayView(bytes).first(std::min(bytes.size(), platform::kMaxTextBytes)));
      ShownTextEncoding = platform::SystemEncoding();
      ShownTextBytes.clear();
      return;
    }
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

// Shows the text file in view again, as text or as a hex dump.
void Form1::ChooseTextView(bool hexDump) {
  if (settings_.ViewKind != SettingsStore::kViewText || settings_.CurrentName.isEmpty()) return;
  HexDumpFile = hexDump ? settings_.CurrentFile : QString();
  QString hostPath;
  platform::IgnoreFailure([&] { hostPath = drives_.HostPath(settings_.CurrentFile); });
  ShowText(hostPath);
}

// "文字コード": 自動判別 or an encoding for the text file in view, with the
// way it is read marked (an encoding outside the list shows under its name);
// "表示": the text file as text or as a hex dump.
void Form1::TextPane_ContextMenu(QMenu* menu) {
  menu->addSeparator();
  const bool textShown = settings_.ViewKind == SettingsStore::kViewText && !settings_.CurrentName.isEmpty();
  const bool hexDump = textShown && HexDumpFile == settings_.CurrentFile;
  QMenu* encodings = menu->addMenu(QStringLiteral("文字コード"));
  encodings->setEnabled(textShown && !hexDump);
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

  QMenu* views = menu->addMenu(QStringLiteral("表示"));
  views->setEnabled(textShown);
  for (const bool dump : {false, true}) {
    QAction* action = views->addAction(dump ? QStringLiteral("16進ﾀﾞﾝﾌﾟ") : QStringLiteral("ﾃｷｽﾄ"));
    action->setCheckable(true);
    action->setChecked(dump == hexDump);
    QObject::connect(action, &QAction::triggered, &Form, [this, dump] { ChooseTextView(dump); });
  }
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
