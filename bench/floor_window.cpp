// The floor the start-up benchmark measures the program against: a minimal
// Qt 6 Widgets program built with the same flags. Its window holds a list of
// the working directory's files, sorted without regard to case, and a label
// with the first file's first 32767 bytes as text, at the size of the
// program's window.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  auto* central = new QWidget(&window);
  auto* row = new QHBoxLayout(central);
  auto* list = new QListWidget(central);
  auto* label = new QLabel(central);
  row->addWidget(list);
  row->addWidget(label);
  window.setCentralWidget(central);

  const QStringList files = QDir::current().entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  list->addItems(files);
  if (!files.isEmpty()) {
    QFile first(files.front());
    if (first.open(QIODevice::ReadOnly)) label->setText(QString::fromLocal8Bit(first.read(32767)));
  }
  window.resize(326, 274);
  window.show();
  return app.exec();
}
