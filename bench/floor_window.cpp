// The floor the start-up benchmark measures the program against: a minimal
// Qt 6 Widgets program built with the same flags, started in the same folder.
// Its window holds a QListWidget and a QLabel. The list holds one name, the
// first regular file the folder yields (readdir's order, no sorting), and
// the label that file's first 32767 bytes as text, at the size of the
// program's window. So on a one-file folder it shows what the program shows,
// and its cost does not grow with the folder: it is what a window that
// shows one file costs, whatever the folder holds. The window has the
// program's size, whatever the text.

#include <dirent.h>

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QString>

namespace {

// The first regular file of the working directory; empty when there is none.
QString FirstFile() {
  DIR* dir = opendir(".");
  if (!dir) return {};
  QString found;
  while (const dirent* e = readdir(dir)) {
    if (e->d_type == DT_REG && e->d_name[0] != '.') {
      found = QFile::decodeName(e->d_name);
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  auto* central = new QWidget(&window);
  auto* row = new QHBoxLayout(central);
  auto* list = new QListWidget(central);
  auto* label = new QLabel(central);
  // The text must not size the window: 32 KB of lines would make it a few
  // thousand pixels tall, a larger window (and image) than the program's.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  row->addWidget(list);
  row->addWidget(label);
  window.setCentralWidget(central);

  const QString first = FirstFile();
  if (!first.isEmpty()) {
    list->addItem(first);
    QFile file(first);
    if (file.open(QIODevice::ReadOnly)) label->setText(QString::fromLocal8Bit(file.read(32767)));
  }
  window.resize(326, 274);
  window.show();
  return app.exec();
}
