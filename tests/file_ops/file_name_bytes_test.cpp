// Names that are not UTF-8, or that hold a "\": listed, shown, and every file
// command reaching the file with exactly its bytes, the Trash included.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <memory>
#include <optional>

#include "file_commands_fixture.h"
#include "platform/core/host_name.h"

namespace {

using namespace testing_support;

const QString kEsc{QChar(platform::kHostByteEscape)};

void WriteRaw(const QByteArray& path, const QByteArray& bytes) {
  const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path.toHex().toStdString();
  ASSERT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
  ::close(fd);
}

std::optional<QByteArray> ReadRaw(const QByteArray& path) {
  QFile f;
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return std::nullopt;
  return f.readAll();
}

// The names of a folder as the disk holds them.
QList<QByteArray> RawNames(const QByteArray& dir) {
  QList<QByteArray> names;
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.constData()), ::closedir);
  while (d && d.get())
    if (const dirent* e = ::readdir(d.get()); !e)
      break;
    else if (e->d_name[0] != '.')
      names.append(e->d_name);
  std::sort(names.begin(), names.end());
  return names;
}

struct Name {
  const char* what;
  QByteArray bytes;    // on the disk
  QString shown;       // in the file list
  QString typed;       // the new name typed for "Rn"
  QByteArray renamed;  // what the disk then holds
};

const Name kNames[] = {
    {"CP932", "\x93\xFA\x96\x7B\x8C\xEA.txt", QString::fromUtf8("日本語.txt"),
     QString::fromUtf8("日本語2.txt"),
     "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"
     "2.txt"},  // a typed name is UTF-8
    {"EUC-JP", "\xC6\xFC\xCB\xDC.txt", kEsc + "C6" + kEsc + "FC" + kEsc + "CB" + kEsc + "DC.txt",
     kEsc + "C6" + kEsc + "FC" + kEsc + "CB" + kEsc + "DC2.txt",
     "\xC6\xFC\xCB\xDC"
     "2.txt"},
    {"Latin-1", "caf\xE9.txt", "caf" + kEsc + "E9.txt", "caf" + kEsc + "E9 2.txt", "caf\xE9 2.txt"},
    {"backslash", "back\\slash.txt", "back" + kEsc + "5Cslash.txt", "back" + kEsc + "5Cslash2.txt",
     "back\\slash2.txt"},
};

class FileNameBytesTest : public FileCommandsTest {
 protected:
  QByteArray Work() const { return QFile::encodeName(map.host("c/work")) + '/'; }
  // The file the Trash holds for a name, put back where its info says it came
  // from, as a desktop's "restore" does; returns that place.
  QByteArray Restore(const QByteArray& name) const {
    const QByteArray trash = QFile::encodeName(map.host("data/Trash"));
    const auto info = ReadRaw(trash + "/info/" + name + ".trashinfo");
    if (!info) return "(no info)";
    const qsizetype at = info->indexOf("\nPath=") + 6;
    const QByteArray path = QByteArray::fromPercentEncoding(info->mid(at, info->indexOf('\n', at) - at));
    if (::rename(trash + "/files/" + name, path.constData()) != 0) return "(not restored)";
    ::unlink(trash + "/info/" + name + ".trashinfo");
    return path;
  }
};

TEST_F(FileNameBytesTest, EachNameIsShownCopiedRenamedTrashedAndRestoredWithItsBytes) {
  for (const Name& n : kNames) WriteRaw(Work() + n.bytes, QByteArray("bytes of ") + n.what);
  Form1& f = Start();
  f.Nonfil_idm_Click();
  for (const Name& n : kNames) EXPECT_TRUE(Files().contains(n.shown)) << n.what;

  for (int i = 0; const Name& n : kNames) {
    SCOPED_TRACE(n.what);
    const QByteArray content = QByteArray("bytes of ") + n.what;
    f.File1.SetFileName(n.shown);
    ASSERT_EQ(settings->CurrentName, n.shown);
    EXPECT_EQ(f.Text1.Text(), QString::fromLatin1(content));  // shown

    const QString copy = map.host(QStringLiteral("c/work/sub/copy%1.txt").arg(++i));
    ui.fileAnswers = {copy};
    f.Command2_Click();
    ExpectQuiet();
    EXPECT_EQ(ReadRaw(QFile::encodeName(copy)), content);  // copied

    f.File1.SetFileName(n.shown);  // the lists were read again
    const auto shown = Answer(&Form1::Command4_Click, NameTyped(n.typed));
    EXPECT_EQ(shown.text, n.shown);  // the dialog proposes the name as listed
    ExpectQuiet();
    EXPECT_FALSE(RawNames(Work()).contains(n.bytes));
    EXPECT_EQ(ReadRaw(Work() + n.renamed), content);  // renamed
    EXPECT_TRUE(Files().contains(platform::HostPathText(n.renamed)) || Files().contains(n.typed));

    f.File1.SetFileName(n.typed);
    f.Command3_Click();
    ExpectQuiet();
    EXPECT_FALSE(RawNames(Work()).contains(n.renamed));  // into the Trash
    EXPECT_EQ(Restore(n.renamed), Work() + n.renamed);
    EXPECT_EQ(ReadRaw(Work() + n.renamed), content);  // restored whole, under its bytes
  }
}

// Where a CP932 reading is also the UTF-8 name of another file, or two names
// read the same, the reading would name two files: those show escaped, and
// each name reaches its own file.
TEST_F(FileNameBytesTest, AReadingSharedWithAnotherNameShowsEscaped) {
  WriteRaw(Work() + "\x93\xFA.txt", "cp932");
  WriteRaw(Work() + "\xE6\x97\xA5.txt", "utf-8");  // 日.txt
  WriteRaw(Work() + "\x87\x90.doc", "nec");        // ≒ in the NEC row 13 ...
  WriteRaw(Work() + "\x81\xE0.doc", "jis");        // ... and in JIS X 0208
  Form1& f = Start();
  f.Nonfil_idm_Click();
  const QStringList files = Files();
  EXPECT_TRUE(files.contains(QString::fromUtf8("日.txt")));
  EXPECT_TRUE(files.contains(kEsc + "93" + kEsc + "FA.txt"));
  EXPECT_TRUE(files.contains(kEsc + "87" + kEsc + "90.doc"));
  EXPECT_TRUE(files.contains(kEsc + "81" + kEsc + "E0.doc"));
  for (const auto& [shown, content] : {std::pair{QString::fromUtf8("日.txt"), "utf-8"},
                                       {kEsc + "93" + kEsc + "FA.txt", "cp932"},
                                       {kEsc + "87" + kEsc + "90.doc", "nec"}}) {
    f.File1.SetFileName(shown);
    EXPECT_EQ(f.Text1.Text(), QString::fromLatin1(content)) << shown.toStdString();
  }
}

// A folder named in CP932: entered from the directory list, its files shown;
// "CBｺﾋﾟｰ" gives a path that names it again, a shortcut to it is a jump
// there, a dragged file carries the bytes in its URI, a dropped one is found,
// and "Rd" gives it a typed (UTF-8) name.
TEST_F(FileNameBytesTest, AFolderNamedInCp932IsReachedByEveryWay) {
  const QByteArray folder = Work() + "\x8E\xC0\x8C\xB1";  // 実験
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  WriteRaw(folder + "/\x83\x5C.txt", "so");  // ソ: a "\" byte inside a character
  const QString dos = QString::fromUtf8("c:\\work\\実験");
  Form1& f = Start();
  f.Nonfil_idm_Click();
  f.Dir1.SetPath(dos);
  EXPECT_EQ(f.Dir1.Path(), dos);
  EXPECT_EQ(Files(), QStringList{QString::fromUtf8("ソ.txt")});
  f.File1.SetFileName(QString::fromUtf8("ソ.txt"));
  EXPECT_EQ(f.Text1.Text(), "so");

  f.CBCopy_idm_Click();
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_EQ(copied, dos + QString::fromUtf8("\\ソ.txt"));
  EXPECT_EQ(platform::HostPathBytes(MappedDrives().HostPath(copied)), folder + "/\x83\x5C.txt");

  auto* view = qobject_cast<QAbstractItemView*>(f.File1.widget());
  ASSERT_NE(view, nullptr);
  const std::unique_ptr<QMimeData> dragged(view->model()->mimeData({view->model()->index(0, 0)}));
  ASSERT_NE(dragged, nullptr);
  EXPECT_EQ(dragged->data("text/uri-list").trimmed(),
            "file://" + (folder + "/\x83\x5C.txt").toPercentEncoding("/"));

  f.Dir1.SetPath("c:\\work");
  f.Form_OLEDragDrop({platform::HostPathText(folder + "/\x83\x5C.txt")});
  EXPECT_EQ(f.Dir1.Path(), dos);
  EXPECT_EQ(settings->CurrentName, QString::fromUtf8("ソ.txt"));

  f.Dir1.SetPath("c:\\work");
  settings->ShortcutDir[3] = dos;
  f.Command1_Click(3);
  EXPECT_EQ(f.Dir1.Path(), dos);
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(QByteArray(cwd), folder) << "the working directory follows";

  Answer(&Form1::Command5_Click, NameTyped(QString::fromUtf8("実験2")));
  ExpectQuiet();
  EXPECT_EQ(f.Dir1.Path(), QString::fromUtf8("c:\\work\\実験2"));
  EXPECT_EQ(ReadRaw(Work() + "\xE5\xAE\x9F\xE9\xA8\x93"
                             "2/\x83\x5C.txt"),
            "so");
}

}  // namespace
