// "Sv" (Command16): the dialog it asks, the bytes it writes, the file list
// afterwards and its failure branch.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "platform/text/text_codec.h"
#include "platform/ui/file_dialog_request.h"
#include "support/program_session.h"
#include "support/scoped_env.h"

namespace {

using testing_support::CorpusPath;

QByteArray Corpus(const char* relative) {
  QFile file(CorpusPath(QString::fromLatin1(relative)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program started in c:\doc (files "b.txt", "c.txt"); c:\out is empty.
class SaveText : public testing_support::ProgramUnderTest {
 protected:
  // The order matters: the program takes its folder and first list from what is there when it
  // starts, so the files and the current directory come before Start. The form is shown because
  // Save clicks a real button.
  SaveText() {
    map.box().write("c/doc/b.txt", "bee\r\n");
    map.box().write("c/doc/c.txt", "sea\r\n");
    map.box().mkdir("c/out");
    QDir::setCurrent(map.host("c/doc"));
    Start();
    form->Form.Show();
  }
  // Shows a file of c:\doc with both panes, the second holding text.
  void ShowWithBothPanes(const char* name) {
    form->File1.SetFileName(QString::fromUtf8(name));
    ASSERT_EQ(settings->CurrentName, QString::fromUtf8(name));
    while (settings->TextLayout != 1) form->Command11_Click();
  }
  // "Sv", the dialog answered with a host path (nullopt: cancelled).
  void Save(const std::optional<QString>& answer) {
    ui.fileAnswers.push_back(answer);
    // A click on a disabled button does nothing, so without this check a test expecting no dialog
    // would pass for the wrong reason. The assertion leaves only this helper, not the calling
    // test.
    ASSERT_TRUE(form->Command16.Enabled());
    QTest::mouseClick(form->Command16.widget(), Qt::LeftButton);
  }
  // A member of the class is initialised before the constructor's body runs, so the variable is
  // set by the time Start is called there, and replaced files land in the sandbox's Trash.
  testing_support::ScopedEnv trash_{"XDG_DATA_HOME", QFile::encodeName(map.host("data"))};
};

TEST_F(SaveText, AFileLoadedCopiedAcrossAndSavedComesOutByteForByte) {
  struct Case {
    const char* name;
    QByteArray bytes;
  } const cases[] = {
      // CP932 with NEC and IBM codes that a fresh encode would write otherwise
      {"nec_ibm.txt", Corpus("text/chardet/CP932/www2.chuo-u.ac.jp-suishin.xml")},
      {"sjis.txt", Corpus("text/chardet/SHIFT_JIS/_ude_2.txt")},
      {"cr_only.txt", Corpus("text/chardet/SHIFT_JIS/_ude_1.txt")},  // lone CRs
      {"euc.txt", Corpus("text/uchardet/euc-jp.txt")},
      {"jis.txt", Corpus("text/uchardet/iso-2022-jp.txt")},
      {"utf8_lf.txt", QByteArray("日本語のテキスト\nLF の行末\n")},
      {"utf8_bom.txt", QByteArray("\xEF\xBB\xBF"
                                  "BOM つき\r\n")},
  };
  for (const Case& c : cases) {
    if (c.bytes.isEmpty()) GTEST_SKIP() << "the shared corpus is not there";
    map.box().write(QStringLiteral("c/doc/") + QString::fromLatin1(c.name), c.bytes);
    form->RefreshLists();
    ShowWithBothPanes(c.name);
    // The copy across must carry more than text: characters with two codes in CP932 could come out
    // under the other code if the text were encoded afresh, so the save has to draw on the bytes
    // as loaded.
    form->Command13_Click();  // "Ac"
    Save(map.host(QStringLiteral("c/out/") + QString::fromLatin1(c.name)));
    EXPECT_EQ(map.box().read(QStringLiteral("c/out/") + QString::fromLatin1(c.name)), c.bytes) << c.name;
  }
  EXPECT_EQ(ui.boxes.size(), 0);
}

TEST_F(SaveText, TextIsWrittenInTheShownEncodingOrInUtf8WhereThatCannotHoldIt) {
  map.box().write("c/doc/ascii.txt", "plain 7-bit\r\n");
  map.box().write("c/doc/sjis.txt", Corpus("text/uchardet/shift_jis.txt"));
  form->RefreshLists();
  // Pure ASCII is treated as CP932 here: 日 becomes 93 FA and half-width ｶ the single byte B6.
  // Hangul has no code there, so 한 is written in UTF-8 as ED 95 9C. ① has one, 87 40, although
  // plain Shift_JIS lacks it, so the third case needs CP932's larger set.
  struct Case {
    const char* shown;
    QString typed;
    QByteArray written;
  } const cases[] = {
      {"ascii.txt", QStringLiteral("日本語\r\nｶﾀｶﾅ"),
       QByteArray("\x93\xfa\x96\x7b\x8c\xea\r\n\xb6\xc0\xb6\xc5")},
      {"ascii.txt", QStringLiteral("한글"), QByteArray("\xed\x95\x9c\xea\xb8\x80")},
      {"sjis.txt", QStringLiteral("①㈱"), QByteArray("\x87\x40\x87\x8a")},
  };
  for (const Case& c : cases) {
    ShowWithBothPanes(c.shown);
    form->Text2.SetText(c.typed);
    Save(map.host("c/out/typed.txt"));
    EXPECT_EQ(map.box().read("c/out/typed.txt"), c.written) << c.shown << " " << c.typed.toStdString();
  }
}

TEST_F(SaveText, TheDialogProposesTheShownFileInItsFolderAndKeepsTheTitleItHad) {
  ShowWithBothPanes("c.txt");
  form->Text2.SetText(QStringLiteral("x"));
  form->CMDialog1.SetDialogTitle(QStringLiteral("ファイルのコピー"));  // as the copy command leaves it
  Save(std::nullopt);
  ASSERT_EQ(ui.fileDialogs.size(), 1);
  // The reference is good for this first request only: the second Save appends another, which may
  // move the entries, so that one is read by its index.
  const platform::FileDialogRequest& asked = ui.fileDialogs[0];
  EXPECT_EQ(asked.mode, platform::FileDialogRequest::Mode::kSaveAs);
  EXPECT_EQ(asked.title, QStringLiteral("ファイルのコピー"));
  ASSERT_EQ(asked.filters.size(), 1);
  EXPECT_EQ(asked.filters[0].description, QStringLiteral("TXT File(*.txt)"));
  EXPECT_EQ(asked.filters[0].patterns, QStringLiteral("*.txt"));
  EXPECT_EQ(asked.flags, 4 | 2048);
  EXPECT_EQ(QDir(asked.directory).canonicalPath(), QDir(map.host("c/doc")).canonicalPath());
  EXPECT_EQ(asked.fileName, QStringLiteral("c.txt"));
  EXPECT_EQ(ui.boxes.size(), 0) << "cancelling is silent";
  EXPECT_EQ(ui.beeps, 0);
  EXPECT_EQ(map.box().read("c/doc/c.txt"), QByteArray("sea\r\n"));

  // With no file selected (an empty folder) the name proposed is $temp.txt.
  form->Dir1.SetPath(QStringLiteral("c:\\out"));
  // With no file to show, the layout is set by hand, and the two calls after it bring the buttons
  // and panes in line, so that Save finds its button enabled.
  settings->TextLayout = 1;
  form->UpdateEditButtons();
  form->ShowPanes();
  ASSERT_EQ(settings->CurrentName, QString());
  form->Text2.SetText(QStringLiteral("x"));
  Save(std::nullopt);
  ASSERT_EQ(ui.fileDialogs.size(), 2);
  EXPECT_EQ(ui.fileDialogs[1].fileName, QStringLiteral("$temp.txt"));
  EXPECT_EQ(QDir(ui.fileDialogs[1].directory).canonicalPath(), QDir(map.host("c/out")).canonicalPath());
}

TEST_F(SaveText, AnEmptySecondPaneOpensNoDialog) {
  ShowWithBothPanes("b.txt");
  form->Text2.SetText(QString());
  // A usable answer is queued although no dialog should open: if one did, the file would be
  // written and the last check would notice.
  Save(map.host("c/out/never.txt"));
  EXPECT_EQ(ui.fileDialogs.size(), 0);
  EXPECT_FALSE(QFile::exists(map.host("c/out/never.txt")));
}

TEST_F(SaveText, SavedIntoTheShownFolderTheFirstFileIsSelectedAndShownAndTheTextStays) {
  ShowWithBothPanes("c.txt");
  form->Text2.SetText(QStringLiteral("saved\r\n"));
  // a.txt sorts ahead of b.txt and c.txt, so the saved file is also the first one, which the
  // refreshed list selects and loads into the first pane. The second pane must survive that
  // loading.
  Save(map.host("c/doc/a.txt"));
  EXPECT_EQ(map.box().read("c/doc/a.txt"), QByteArray("saved\r\n")) << "no line end added";
  EXPECT_EQ(form->File1.ListCount(), 3);
  EXPECT_EQ(form->File1.ListIndex(), 0);
  EXPECT_EQ(settings->CurrentName, QStringLiteral("a.txt"));
  EXPECT_EQ(form->Text1.Text(), QStringLiteral("saved\r\n")) << "shown";
  EXPECT_EQ(form->Text2.Text(), QStringLiteral("saved\r\n"));
  EXPECT_EQ(settings->TextLayout, 1);
}

TEST_F(SaveText, ANameOfTheLongestLengthIsWrittenAndReplaced) {
  ShowWithBothPanes("b.txt");
  const QString name = QString(83, u'\u3042') + "nn.txt";  // 255 bytes, as long as a name may be
  ASSERT_EQ(QFile::encodeName(name).size(), 255);
  // The first text creates the file and the second replaces it, so exactly one file ends up in the
  // Trash. It is counted, not looked up by name, because the Trash cannot keep so long a name
  // beside its info suffix.
  for (const char* text : {"first", "second"}) {
    form->Text2.SetText(QString::fromLatin1(text));
    Save(map.host("c/out/" + name));
    EXPECT_EQ(map.box().read("c/out/" + name), QByteArray(text));
  }
  EXPECT_EQ(ui.boxes.size(), 0);
  EXPECT_EQ(QDir(map.host("data/Trash/files")).entryList(QDir::Files).size(), 1) << "the first text";
}

TEST_F(SaveText, AFileReplacedGoesToTheTrashAndAFailedWriteSaysSo) {
  ShowWithBothPanes("b.txt");
  form->Text2.SetText(QStringLiteral("new"));
  Save(map.host("c/doc/c.txt"));
  EXPECT_EQ(map.box().read("c/doc/c.txt"), QByteArray("new"));
  EXPECT_EQ(map.box().read("data/Trash/files/c.txt"), QByteArray("sea\r\n"));

  map.box().mkdir("c/doc/folder.txt");
  Save(map.host("c/doc/folder.txt"));  // a folder cannot be written as a file
  ASSERT_EQ(ui.boxes.size(), 1);
  EXPECT_EQ(ui.boxes[0].text, QStringLiteral("ファイルが書き込みできません"));
  EXPECT_EQ(ui.boxes[0].title, QStringLiteral("エラー"));
  EXPECT_EQ(ui.boxes[0].flags, 48);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_TRUE(QFileInfo(map.host("c/doc/folder.txt")).isDir());

  // A file marked read-only is not written over, as it is not where opening
  // it for writing fails; it is not put in the Trash either.
  map.box().write("c/doc/locked.txt", "kept");
  QFile::setPermissions(map.host("c/doc/locked.txt"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  Save(map.host("c/doc/locked.txt"));
  // The record is not cleared between the two failures, so the counts add up: the folder gave the
  // first box and beep, the read-only file the second.
  ASSERT_EQ(ui.boxes.size(), 2);
  EXPECT_EQ(ui.boxes[1].text, QStringLiteral("ファイルが書き込みできません"));
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(map.box().read("c/doc/locked.txt"), QByteArray("kept"));
  EXPECT_FALSE(QFile::exists(map.host("data/Trash/files/locked.txt")));
}

}  // namespace
