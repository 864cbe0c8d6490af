#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <memory>

#include "platform/core/base/responsive_wait.h"
#include "support/program_session.h"

namespace {

// The program started in c:\doc of a drive map (d: without its medium), its
// files dragged out and files dropped onto its window through Qt's own drag
// and drop events.
class DragDrop : public testing_support::ProgramUnderTest {
 protected:
  DragDrop() {
    for (const char* file : {"c/doc/readme.txt", "c/doc/PHOTO.BMP", "c/doc/notes.doc", "c/doc/sub/b.txt",
                             "c/top.txt", "e/notes/n.txt", "outside.txt"})
      map.box().write(file, "x");
    QDir::setCurrent(map.host("c/doc"));
  }

  // Drags the host paths over a widget of the window and drops them there;
  // whether the window took the drag.
  static bool Drop(QWidget* target, const QStringList& hostPaths) {
    QList<QUrl> urls;
    for (const QString& path : hostPaths) urls << QUrl::fromLocalFile(path);
    return DropUrls(target, urls);
  }
  static bool DropUrls(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;  // never taken away from its owner
  }

  struct Place {
    QString drive, dir, name;
    bool operator==(const Place&) const = default;
  };
  Place Shown() const { return {form->Drive1.Drive().left(2), form->Dir1.Path(), settings->CurrentName}; }
};

TEST_F(DragDrop, AFileDraggedOutOffersItsUriAndHostPath) {
  Form1& f = Start();
  auto* view = qobject_cast<QAbstractItemView*>(f.File1.widget());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->dragEnabled());
  const QModelIndex readme = view->model()->index(1, 0);
  ASSERT_EQ(readme.data().toString(), "readme.txt");
  EXPECT_TRUE(view->model()->flags(readme) & Qt::ItemIsDragEnabled);
  EXPECT_TRUE(view->model()->supportedDragActions() & Qt::CopyAction);
  const std::unique_ptr<QMimeData> data(view->model()->mimeData({readme}));
  ASSERT_NE(data, nullptr);
  const QString host = map.host("c/doc/readme.txt");
  EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(host)});
  EXPECT_EQ(data->text(), host);
  EXPECT_TRUE(data->formats().contains("text/uri-list"));

  f.Dir1.SetPath("c:\\");  // at a root
  const std::unique_ptr<QMimeData> atRoot(view->model()->mimeData({view->model()->index(0, 0)}));
  EXPECT_EQ(atRoot->text(), map.host("c/top.txt"));
}

TEST_F(DragDrop, ADroppedFileIsSelectedWhereverItLies) {
  Form1& f = Start();
  struct Case {
    const char* file;
    QWidget* target;
    Place shown;
  } const cases[] = {
      {"c/doc/readme.txt", f.Form.client(), {"c:", "c:\\doc", "readme.txt"}},
      {"c/doc/sub/b.txt", f.Text1.widget(), {"c:", "c:\\doc\\sub", "b.txt"}},
      {"e/notes/n.txt", f.File1.widget(), {"e:", "e:\\notes", "n.txt"}},
      {"c/top.txt", f.Text2.widget(), {"c:", "c:\\", "top.txt"}},
      {"c/doc", f.Form.client(), {"c:", "c:\\doc", "PHOTO.BMP"}},  // a folder is opened
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Drop(c.target, {map.host(c.file), map.host("outside.txt")})) << c.file;
    EXPECT_EQ(Shown(), c.shown) << c.file;
  }
  EXPECT_EQ(f.Text2.Text(), "") << "not taken as text";
  EXPECT_EQ(ui.beeps, 0);

  map.box().write("c/doc/new.txt", "made after the list was read");
  EXPECT_TRUE(Drop(f.Form.client(), {map.host("c/doc/new.txt")}));
  EXPECT_EQ(Shown(), (Place{"c:", "c:\\doc", "new.txt"}));
  EXPECT_TRUE(ui.boxes.isEmpty());
}

// A drop while a command waits (as during "Cp", which holds every event until
// it ends) is taken at once, as a copy, and shown once the command is over.
TEST_F(DragDrop, ADropDuringACommandIsTakenAtOnceAndShownAfterIt) {
  Form1& f = Start();
  const Place before = Shown();
  {
    const platform::EventHold command;
    EXPECT_TRUE(Drop(f.Form.client(), {map.host("e/notes/n.txt")}));
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), before) << "not during the command";
  }
  QTRY_COMPARE(Shown(), (Place{"e:", "e:\\notes", "n.txt"}));
  EXPECT_EQ(ui.beeps, 0);
}

// A file manager sends a name that is not UTF-8 as the bytes of its URI.
TEST_F(DragDrop, ADroppedFileNamedInOtherBytesIsFoundByThem) {
  const QByteArray doc = QFile::encodeName(map.host("c/doc")) + '/';
  const std::pair<QByteArray, QString> names[] = {{"\x93\xFA\x96\x7B.txt", QString::fromUtf8("日本.txt")},
                                                  {"caf\xE9.txt", QStringLiteral("caf\uFFFDE9.txt")}};
  for (const auto& [bytes, shown] : names)
    ASSERT_EQ(::close(::open(doc + bytes, O_CREAT | O_WRONLY, 0644)), 0);
  Form1& f = Start();
  for (const auto& [bytes, shown] : names) {
    EXPECT_TRUE(DropUrls(f.Form.client(),
                         QList<QUrl>{QUrl::fromEncoded("file://" + (doc + bytes).toPercentEncoding("/"))}));
    EXPECT_EQ(Shown(), (Place{"c:", "c:\\doc", shown}));
  }
  EXPECT_EQ(ui.beeps, 0);
}

TEST_F(DragDrop, ADropThatCannotBeShownOnlyBeeps) {
  Form1& f = Start();
  const Place start = Shown();
  EXPECT_TRUE(Drop(f.Form.client(), {map.host("outside.txt")}));  // on no drive
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(Shown(), start);

  settings->AutoState = 1;  // the automatic mode refuses it, like the shortcuts
  EXPECT_TRUE(Drop(f.Form.client(), {map.host("e/notes/n.txt")}));
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(Shown(), start);
  settings->AutoState = 0;

  QMimeData text;  // plain text is not a file
  text.setText(map.host("e/notes/n.txt"));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.Form.client(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  EXPECT_TRUE(ui.boxes.isEmpty());
}

}  // namespace
