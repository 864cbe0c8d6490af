// The text panes' "文字コード" menu: reading the text file in view in an
// encoding chosen by hand.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <memory>

#include "platform/core/iconv_codec.h"
#include "platform/text/text_codec.h"
#include "support/program_session.h"

namespace {

using testing_support::ProgramFiles;
using testing_support::ProgramSession;

const QString kAutomatic = QStringLiteral("自動判別");
const QString kCp932 = QStringLiteral("Shift-JIS (CP932)");
const QString kEucJp = QStringLiteral("EUC-JP");
const QString kUtf16Le = QStringLiteral("UTF-16LE");
const QStringList kChoices = {kAutomatic,
                              kCp932,
                              kEucJp,
                              QStringLiteral("ISO-2022-JP"),
                              QStringLiteral("UTF-8"),
                              kUtf16Le,
                              QStringLiteral("UTF-16BE")};

// A pane's context menu, open as a right click (or the Menu key) leaves it,
// and its "文字コード" submenu (or another one named).
class EncodingMenu {
 public:
  enum class Opened { kRightClick, kMenuKey };
  explicit EncodingMenu(platform::TextBox& pane, Opened how = Opened::kRightClick,
                        const QString& submenu = QStringLiteral("文字コード")) {
    auto* edit = static_cast<QAbstractScrollArea*>(pane.widget());
    if (how == Opened::kMenuKey) {  // as the windowing system delivers it
      QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
      QApplication::sendEvent(edit, &event);
    } else {
      QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4),
                              edit->viewport()->mapToGlobal(QPoint(4, 4)));
      QApplication::sendEvent(edit->viewport(), &event);
    }
    menu_ = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu_ == nullptr) return;
    for (QAction* action : menu_->actions())
      if (action->text() == submenu) encodings_ = action->menu();
  }
  ~EncodingMenu() {
    if (menu_ != nullptr) menu_->close();
  }
  EncodingMenu(const EncodingMenu&) = delete;
  EncodingMenu& operator=(const EncodingMenu&) = delete;

  bool found() const { return encodings_ != nullptr; }
  bool enabled() const { return encodings_->isEnabled(); }
  QStringList Items() const {
    return Texts([](QAction*) { return true; });
  }
  QStringList Marked() const {
    return Texts([](QAction* a) { return a->isChecked(); });
  }
  // Chooses an item as a click does: the menu closes.
  void Choose(const QString& item) {
    for (QAction* action : encodings_->actions())
      if (action->text() == item) action->trigger();
    menu_->close();
    menu_ = nullptr;
  }

 private:
  template <typename Pick>
  QStringList Texts(Pick pick) const {
    QStringList texts;
    for (QAction* action : encodings_->actions())
      if (!action->isSeparator() && pick(action)) texts << action->text();
    return texts;
  }

  QPointer<QMenu> menu_;
  QMenu* encodings_ = nullptr;
};

class TextEncodingChoice : public ::testing::Test {
 protected:
  ProgramFiles files;
  ProgramSession run{files.profiles, files.ui, files.drives};
  Form1& f = run.form;

  // Opens the menu, checks it was found, chooses the item.
  void Choose(const QString& item) {
    EncodingMenu menu(f.Text1);
    ASSERT_TRUE(menu.found());
    menu.Choose(item);
  }
};

const QString kJapanese = QStringLiteral("日本語のテキスト、ｶﾀｶﾅも少し。\r\n二行目です。\r\n");

// A CP932 file read as EUC-JP on purpose, then detected again.
TEST_F(TextEncodingChoice, AChosenEncodingRereadsTheFileUntilAnotherFileIsSelected) {
  const QByteArray cp932 = *platform::IconvEncode("CP932", kJapanese);
  const QString file = files.box.write("memo.txt", cp932);
  run.Show(file);
  {
    EncodingMenu menu(f.Text1);
    ASSERT_TRUE(menu.found());
    EXPECT_TRUE(menu.enabled());
    EXPECT_EQ(menu.Items(), kChoices);
    EXPECT_EQ(menu.Marked(), (QStringList{kAutomatic, kCp932})) << "detected, and what it detected";
  }

  Choose(kEucJp);
  EXPECT_EQ(f.Text1.Text(), platform::IconvDecode("EUC-JP", cp932, platform::InputEnd::kComplete));
  EXPECT_TRUE(f.Text1.Text().contains(QChar(QChar::ReplacementCharacter)));
  EXPECT_EQ(f.ShownTextEncoding, (platform::TextEncoding{"EUC-JP"})) << "\"Sv\" writes what the pane shows";
  EXPECT_EQ(EncodingMenu(f.Text1).Marked(), QStringList{kEucJp});
  EXPECT_EQ(EncodingMenu(f.Text2).Marked(), QStringList{kEucJp}) << "the second pane's menu says the same";

  run.Show(file);  // shown again while it stays selected
  EXPECT_EQ(f.ShownTextEncoding.name, "EUC-JP");

  Choose(kAutomatic);
  EXPECT_EQ(f.Text1.Text(), kJapanese);
  EXPECT_EQ(f.ShownTextEncoding, platform::SystemEncoding());
  EXPECT_EQ(EncodingMenu(f.Text1).Marked(), (QStringList{kAutomatic, kCp932}));

  Choose(kEucJp);
  run.Show(files.box.write("other.txt", "other"));
  run.Show(file);
  EXPECT_EQ(f.Text1.Text(), kJapanese) << "another file selected: detected again";
  EXPECT_EQ(f.ShownTextEncoding, platform::SystemEncoding());
}

// UTF-16 without a byte-order mark holds zero bytes: detected, it ends at the
// first one; chosen, it reads whole, and so does the mark when the file has it.
TEST_F(TextEncodingChoice, Utf16WithoutAByteOrderMarkReadsWhenChosen) {
  const QByteArray utf16(reinterpret_cast<const char*>(kJapanese.utf16()), kJapanese.size() * 2);
  run.Show(files.box.write("utf16.txt", utf16));
  EXPECT_NE(f.Text1.Text(), kJapanese);
  {
    EncodingMenu menu(f.Text1, EncodingMenu::Opened::kMenuKey);
    ASSERT_TRUE(menu.found());
    menu.Choose(kUtf16Le);
  }
  EXPECT_EQ(f.Text1.Text(), kJapanese);
  EXPECT_EQ(f.ShownTextEncoding, (platform::TextEncoding{"UTF-16LE", false}));
  EXPECT_EQ(EncodingMenu(f.Text1).Marked(), QStringList{kUtf16Le});

  run.Show(files.box.write("bom.txt", "\xff\xfe" + utf16));
  Choose(kUtf16Le);
  EXPECT_EQ(f.Text1.Text(), kJapanese);
  EXPECT_EQ(f.ShownTextEncoding, (platform::TextEncoding{"UTF-16LE", true})) << "written back with its mark";
}

// Every choice reads any bytes: what it cannot decode shows as U+FFFD.
TEST_F(TextEncodingChoice, ABinaryFileReadsInEveryEncodingWithoutFailing) {
  QByteArray binary(
      "\x7f"
      "ELF\x02\x01\x01\0\0\0",
      10);
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 167 + 13) % 256);
  run.Show(files.box.write("program", binary));
  const QString detected = f.Text1.Text();
  EXPECT_EQ(detected, QStringLiteral("\x7f"
                                     "ELF\x02\x01\x01"));
  for (const QString& choice : kChoices.mid(1)) {
    Choose(choice);
    EXPECT_EQ(EncodingMenu(f.Text1).Marked(), QStringList{choice});
    if (!choice.startsWith(QStringLiteral("UTF-16"))) {
      EXPECT_EQ(f.Text1.Text(), detected) << choice.toStdString() << " ends at the zero byte";
    }
  }
  Choose(kUtf16Le);
  EXPECT_EQ(f.Text1.Text(), QStringLiteral("\u457f\u464c\u0102\u0001")) << "ends at U+0000";
  run.Show(files.box.write("noise.bin", binary.mid(10)));
  for (const QString& choice : kChoices) {
    Choose(choice);
    EXPECT_FALSE(f.Text1.Text().isEmpty()) << choice.toStdString();
  }
  Choose(QStringLiteral("UTF-8"));
  EXPECT_TRUE(f.Text1.Text().contains(QChar(QChar::ReplacementCharacter)));
  EXPECT_EQ(files.ui.boxes.size(), 0);
}

// With a picture in view there is no text file to read again; an encoding
// the list lacks shows under its name.
TEST_F(TextEncodingChoice, TheMenuFollowsWhatIsInView) {
  run.Show(files.box.write("latin.txt",
                           "caf\xe9 cr\xe8me br\xfbl\xe9"
                           "e"));
  {
    EncodingMenu menu(f.Text1);
    const QStringList marked = menu.Marked();
    ASSERT_EQ(marked.size(), 2);
    EXPECT_EQ(marked[0], kAutomatic);
    EXPECT_EQ(marked[1], QString::fromLatin1(f.ShownTextEncoding.name));
    EXPECT_FALSE(kChoices.contains(marked[1])) << marked[1].toStdString();
  }
  run.Show(testing_support::CorpusPath("bmp/good/pal8.bmp"));
  EncodingMenu menu(f.Text1);
  ASSERT_TRUE(menu.found());
  EXPECT_FALSE(menu.enabled());
}

}  // namespace

namespace {

const QString kText = QStringLiteral("ﾃｷｽﾄ");
const QString kHexDump = QStringLiteral("16進ﾀﾞﾝﾌﾟ");

EncodingMenu ViewMenu(platform::TextBox& pane) {
  return EncodingMenu(pane, EncodingMenu::Opened::kRightClick, QStringLiteral("表示"));
}

// "表示": the text view by default; "16進ﾀﾞﾝﾌﾟ" shows the same head of the
// file (up to 32767 bytes, past its zero bytes) as a dump, while the file
// stays selected; "Ac" and "Sv" then copy and write the dump in CP932.
TEST_F(TextEncodingChoice, TheHexDumpShowsTheFilesHeadWhileItStaysSelected) {
  QByteArray binary(
      "\x7f"
      "ELF\0\x82\xa0",
      7);
  binary += QByteArray(40000, 'x');
  const QString file = files.box.write("program", binary);
  run.Show(file);
  {
    EncodingMenu menu = ViewMenu(f.Text1);
    ASSERT_TRUE(menu.found());
    EXPECT_EQ(menu.Items(), (QStringList{kText, kHexDump}));
    EXPECT_EQ(menu.Marked(), QStringList{kText});
    menu.Choose(kHexDump);
  }
  const QStringList lines = f.Text1.Text().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), (32767 + 15) / 16 + 1) << "the 32767 bytes the text pane reads, a line for 16";
  EXPECT_EQ(lines[0],
            QStringLiteral("00000000  7F 45 4C 46 00 82 A0 78 78 78 78 78 78 78 78 78  .ELF.あxxxxxxxxx"));
  EXPECT_EQ(lines[2047],
            QStringLiteral("00007FF0  78 78 78 78 78 78 78 78 78 78 78 78 78 78 78     xxxxxxxxxxxxxxx"));
  EXPECT_EQ(ViewMenu(f.Text2).Marked(), QStringList{kHexDump});
  EXPECT_FALSE(EncodingMenu(f.Text1).enabled()) << "a dump's characters are CP932's";

  const QString dump = f.Text1.Text();
  run.Show(file);
  EXPECT_EQ(f.Text1.Text(), dump) << "shown again while it stays selected";
  f.Command11_Click();  // "Sw": both panes
  f.Command13_Click();  // "Ac"
  EXPECT_EQ(f.Text2.Text(), dump);
  EXPECT_EQ(f.ShownTextEncoding, platform::SystemEncoding());

  ViewMenu(f.Text1).Choose(kText);
  EXPECT_EQ(f.Text1.Text(), QStringLiteral("\x7f"
                                           "ELF"));
  ViewMenu(f.Text1).Choose(kHexDump);
  run.Show(files.box.write("other.txt", "other"));
  run.Show(file);
  EXPECT_EQ(f.Text1.Text(), QStringLiteral("\x7f"
                                           "ELF"))
      << "another file selected: text again";
  run.Show(files.box.write("a.png", "\x89PNG"));
  EXPECT_FALSE(ViewMenu(f.Text1).enabled()) << "nothing to dump with a picture in view";
}

}  // namespace
