#pragma once

// The built program on a virtual display of its own, for end-to-end tests:
// the display, and one start of the program on it driven with xdotool. The
// test target defines QUORVIN_BINARY, the program's path.

#include <QDeadlineTimer>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <ostream>

#include "support/program_session.h"
#include "x_close.h"

namespace testing_support {

// Xvfb on a display number it picks itself.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    xvfb_.start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
         QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QDeadlineTimer deadline(10000);
    while (!xvfb_.canReadLine() && !deadline.hasExpired()) xvfb_.waitForReadyRead(100);
    name_ = QStringLiteral(":") + QString::fromLatin1(xvfb_.readLine().trimmed());
  }
  ~VirtualDisplay() {
    xvfb_.terminate();
    xvfb_.waitForFinished(3000);
  }
  QString name() const { return name_; }
  bool ok() const { return name_.size() > 1; }

 private:
  QProcess xvfb_;
  QString name_;
};

struct Geometry {
  int x = -1, y = -1, width = -1, height = -1;
  friend bool operator==(const Geometry&, const Geometry&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.x << "," << g.y << " " << g.width << "x" << g.height;
}

// One start of the built program on the display, with the sandbox's settings.
class Program {
 public:
  Program(const VirtualDisplay& display, const ProgramFiles& files) : display_(display.name()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), files.box.path(QStringLiteral("config")));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(files.box.root());
    process_.start(QStringLiteral(QUORVIN_BINARY), {});
    QDeadlineTimer deadline(10000);
    while (window_.isEmpty() && !deadline.hasExpired() && process_.state() != QProcess::NotRunning) {
      window_ = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         QStringLiteral("^Quorvin!!$")})
                    .section(QLatin1Char('\n'), 0, 0);
      if (window_.isEmpty()) QTest::qWait(20);
    }
  }
  ~Program() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(3000);
  }

  bool shown() const { return !window_.isEmpty(); }
  // The main window's X id, and the process.
  QString window() const { return window_; }
  qint64 pid() const { return process_.processId(); }

  Geometry geometry() const {
    Geometry g;
    const QString shell = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window_});
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
      const int value = line.section(QLatin1Char('='), 1).toInt();
      if (line.startsWith(QLatin1String("X="))) g.x = value;
      if (line.startsWith(QLatin1String("Y="))) g.y = value;
      if (line.startsWith(QLatin1String("WIDTH="))) g.width = value;
      if (line.startsWith(QLatin1String("HEIGHT="))) g.height = value;
    }
    return g;
  }
  // Waits until the window has the geometry, as a user waits to see it.
  Geometry awaitGeometry(const Geometry& expected) const {
    QDeadlineTimer deadline(5000);
    Geometry g = geometry();
    while (!(g == expected) && !deadline.hasExpired()) {
      QTest::qWait(20);
      g = geometry();
    }
    return g;
  }

  void click(QPoint at) const { clickIn(window_, at); }
  void move(int x, int y) const {
    xdotool({QStringLiteral("windowmove"), window_, QString::number(x), QString::number(y)});
  }
  int visibleWindows() const { return windows().size(); }
  // The program's visible windows, by X window id.
  QStringList windows() const {
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(process_.processId()), QStringLiteral("--name"), QString()})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // Waits for a visible window of the program with that caption, a dialog
  // for instance; returns its id, or empty when none came.
  QString awaitWindow(const QString& caption) const {
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
      for (const QString& w : windows())
        if (xdotool({QStringLiteral("getwindowname"), w}) == caption) return w;
      QTest::qWait(20);
    }
    return {};
  }
  void keys(const QStringList& names) const { xdotool(QStringList{QStringLiteral("key")} + names); }
  void type(const QString& text) const { xdotool({QStringLiteral("type"), text}); }

  void clickIn(const QString& window, QPoint at) const {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
             QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
  }
  QImage screenshotOf(const QString& window, const QString& file) const {
    tool(QStringLiteral("/usr/bin/import"), {QStringLiteral("-window"), window, file});
    return QImage(file);
  }
  void closeByFrame() const { CloseByFrame(display_, window_.toULong()); }
  void closeByFrame(const QString& window) const { CloseByFrame(display_, window.toULong()); }

  // What the display's clipboard gives another program for a target
  // (a MIME type, or TARGETS for the list of them); empty when nothing.
  QByteArray clipboard(const QString& target) const {
    return output(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                            QStringLiteral("-t"), target, QStringLiteral("-o")});
  }

  QImage screenshot(const QString& file) const { return screenshotOf(window_, file); }

  // The exit code once the program has ended by itself, or -1.
  int awaitEnd() {
    if (!process_.waitForFinished(5000)) return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }

 private:
  QString xdotool(const QStringList& args) const { return tool(QStringLiteral("xdotool"), args); }
  QString tool(const QString& program, const QStringList& args) const {
    return QString::fromLocal8Bit(output(program, args)).trimmed();
  }
  QByteArray output(const QString& program, const QStringList& args) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(5000);
    return p.readAllStandardOutput();
  }

  QString display_;
  QProcess process_;
  QString window_;
};

}  // namespace testing_support
