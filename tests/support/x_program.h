#pragma once

// The built program on a virtual display of its own, for end-to-end tests:
// the display, and one start of the program on it driven with xdotool. The
// test target defines QUORVIN_BINARY, the program's path.

#include <signal.h>

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <ostream>

#include "support/program_session.h"
#include "support/x_close.h"
#include "support/xvfb/virtual_display.h"

namespace testing_support {

struct Geometry {
  int x = -1, y = -1, width = -1, height = -1;
  friend bool operator==(const Geometry&, const Geometry&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.x << "," << g.y << " " << g.width << "x" << g.height;
}

// One start of the built program on the display, with the sandbox's settings;
// or of another program (with its arguments and a PATH of its own) that starts
// the built program, as a file manager does through the desktop entry.
class Program {
 public:
  Program(const VirtualDisplay& display, const ProgramFiles& files,
          const QString& program = QStringLiteral(QUORVIN_BINARY), const QStringList& arguments = {},
          const QString& path = {})
      : display_(display.name()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), files.box.path(QStringLiteral("config")));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (!path.isEmpty()) env.insert(QStringLiteral("PATH"), path);
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(files.box.root());
    const bool direct = program == QStringLiteral(QUORVIN_BINARY);
    if (!direct) {
      // The built program inherits the starter's output, which must outlive
      // the starter: not the pipes of this process.
      process_.setStandardOutputFile(QProcess::nullDevice());
      process_.setStandardErrorFile(QProcess::nullDevice());
    }
    process_.start(program, arguments);
    static_cast<void>(QTest::qWaitFor(
        [&] {
          window_ = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), QStringLiteral("^Quorvin!!$")})
                        .section(QLatin1Char('\n'), 0, 0);
          return !window_.isEmpty() || (direct && process_.state() == QProcess::NotRunning);
        },
        10000));
    pid_ = direct ? process_.processId()
                  : Xdotool({QStringLiteral("getwindowpid"), window_}).toLongLong();  // _NET_WM_PID
    // Shown is seen: a window is mapped before it first paints, black until
    // then, and a screenshot taken in between holds none of its contents.
    if (!window_.isEmpty() && !QTest::qWaitFor([&] { return Painted(); }, 10000)) window_.clear();
  }
  ~Program() {
    if (pid_ > 0 && pid_ != process_.processId()) ::kill(static_cast<pid_t>(pid_), SIGKILL);
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(3000);
  }

  // The window is on the screen and has drawn itself.
  bool shown() const { return !window_.isEmpty(); }
  // The main window's X id, and the process.
  QString window() const { return window_; }
  qint64 pid() const { return process_.processId(); }

  Geometry geometry() const {
    Geometry g;
    const QString shell = Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window_});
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
    Geometry g;
    static_cast<void>(QTest::qWaitFor([&] { return (g = geometry()) == expected; }, 5000));
    return g;
  }

  void click(QPoint at) const { clickIn(window_, at); }
  void move(int x, int y) const {
    Xdotool({QStringLiteral("windowmove"), window_, QString::number(x), QString::number(y)});
  }
  int visibleWindows() const { return windows().size(); }
  // The program's visible windows, by X window id.
  QStringList windows() const {
    return Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(pid_), QStringLiteral("--name"), QString()})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // A visible window of the program with that caption now, or empty.
  QString windowNamed(const QString& caption) const {
    for (const QString& w : windows())
      if (Xdotool({QStringLiteral("getwindowname"), w}) == caption) return w;
    return {};
  }
  // Waits for a visible window of the program with that caption, a dialog
  // for instance; returns its id, or empty when none came.
  QString awaitWindow(const QString& caption) const {
    QString found;
    static_cast<void>(QTest::qWaitFor([&] { return !(found = windowNamed(caption)).isEmpty(); }, 5000));
    return found;
  }
  void keys(const QStringList& names) const { Xdotool(QStringList{QStringLiteral("key")} + names); }
  void type(const QString& text) const { Xdotool({QStringLiteral("type"), text}); }

  void clickIn(const QString& window, QPoint at) const {
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
             QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
  }
  QImage screenshotOf(const QString& window, const QString& file) const {
    Tool(QStringLiteral("/usr/bin/import"), {QStringLiteral("-window"), window, file});
    return QImage(file);
  }
  void closeByFrame() const { CloseByFrame(display_, window_.toULong()); }
  void closeByFrame(const QString& window) const { CloseByFrame(display_, window.toULong()); }

  // What the display's clipboard gives another program for a target
  // (a MIME type, or TARGETS for the list of them); empty when nothing.
  QByteArray clipboard(const QString& target) const {
    return Output(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                            QStringLiteral("-t"), target, QStringLiteral("-o")});
  }

  QImage screenshot(const QString& file) const { return screenshotOf(window_, file); }

  // The exit code once the program has ended by itself, or -1.
  int awaitEnd() {
    if (!process_.waitForFinished(5000)) return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }

 private:
  // More than one colour in the window: it has drawn itself at least once.
  bool Painted() const {
    const QImage shot = QImage::fromData(Output(
        QStringLiteral("/usr/bin/import"), {QStringLiteral("-window"), window_, QStringLiteral("png:-")}));
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.pixel(x, y) != shot.pixel(0, 0)) return true;
    return false;
  }
  QString Xdotool(const QStringList& args) const { return Tool(QStringLiteral("xdotool"), args); }
  QString Tool(const QString& program, const QStringList& args) const {
    return QString::fromLocal8Bit(Output(program, args)).trimmed();
  }
  QByteArray Output(const QString& program, const QStringList& args) const {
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
  qint64 pid_ = 0;  // the program's, whoever started it
};

}  // namespace testing_support
