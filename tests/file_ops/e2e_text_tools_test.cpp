// End to end: the text tools and the display's clipboard as other programs
// use it (xclip), and a clipboard owner that never answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include "platform/core/twips.h"
#include "platform/ui/fonts.h"
#include "support/program_session.h"
#include "support/x_program.h"
#include "support/x_silent_owner.h"

namespace {

using testing_support::WaitUntil;

using testing_support::Geometry;
using testing_support::Program;
using testing_support::ProgramFiles;
using testing_support::VirtualDisplay;

// Where the tools and the second pane are once "Sw" shows both panes, from
// the same form laid out here in the same folder.
struct Targets {
  Geometry window;
  QPoint sw, ac, ct, pt, cp, text2;
};

Targets MeasureTargets(ProgramFiles& files) {
  const QString oldCwd = QDir::currentPath();
  QDir::setCurrent(files.box.root());
  Targets t;
  {
    testing_support::ProgramSession run(files);
    Form1& f = run.form;
    const QWidget* window = f.Form.widget();
    auto centre = [&](const platform::Control& c) {
      return c.widget()->mapTo(window, c.widget()->rect().center());
    };
    t.window = {platform::TwipsToPixels(f.Form.Left()), platform::TwipsToPixels(f.Form.Top()),
                platform::TwipsToPixels(f.Form.Width()), platform::TwipsToPixels(f.Form.Height())};
    f.Command11_Click();
    t = {t.window,
         centre(f.Command11),
         centre(f.Command13),
         centre(f.Command14),
         centre(f.Command15),
         centre(f.Command10),
         centre(f.Text2)};
  }
  QDir::setCurrent(oldCwd);
  return t;
}

class TextToolsEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    QApplication::setFont(platform::UiFont());
    if (!display_.ok()) GTEST_SKIP() << "Xvfb did not start";
    files_.box.write(QStringLiteral("a.txt"), "first line\r\nsecond\r\n");  // shown at start
    targets_ = MeasureTargets(files_);
  }
  // What the display's clipboard holds as text, once it is `expected` (or
  // what it held when waiting was given up).
  QByteArray AwaitClipboardText(const Program& program, const QByteArray& expected) const {
    QByteArray text;
    static_cast<void>(WaitUntil(
        [&] {
          text = program.clipboard(QStringLiteral("UTF8_STRING"));
          return text == expected;
        },
        30000));
    return text;
  }
  void SelectAllOfText2(const Program& program) const {
    program.click(targets_.text2);
    program.keys({QStringLiteral("ctrl+a")});
  }
  void OfferFromXclip(const QByteArray& text) {
    QProcess xclip;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_.name());
    xclip.setProcessEnvironment(env);
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    xclip.write(text);
    xclip.closeWriteChannel();
    xclip.waitForFinished(5000);  // it stays in the background, serving the clipboard
  }

  VirtualDisplay display_;
  ProgramFiles files_;
  Targets targets_;
};

TEST_F(TextToolsEndToEnd, CtAndPtTradeTextWithOtherProgramsAndASilentOwnerOnlyDelaysPt) {
  Program program(display_, files_);
  ASSERT_TRUE(program.shown());
  ASSERT_EQ(program.awaitGeometry(targets_.window), targets_.window);
  program.click(targets_.sw);
  program.click(targets_.ac);
  SelectAllOfText2(program);
  program.click(targets_.ct);
  EXPECT_EQ(AwaitClipboardText(program, "first line\r\nsecond\r\n"), "first line\r\nsecond\r\n");

  OfferFromXclip("from xclip");
  program.click(targets_.pt);  // into the emptied pane
  SelectAllOfText2(program);
  program.click(targets_.cp);  // the pane used last is Text2
  EXPECT_EQ(AwaitClipboardText(program, "from xclip"), "from xclip");

  // With a clipboard that never answers, "Pt" gives up after the clipboard's
  // own time-out and pastes no text: the selection goes, and the window
  // takes the next keys and clicks.
  testing_support::SilentClipboardOwner silent(display_.name());
  ASSERT_TRUE(silent.ok());
  SelectAllOfText2(program);
  program.click(targets_.pt);
  program.click(targets_.text2);
  program.keys({QStringLiteral("z")});
  SelectAllOfText2(program);
  program.click(targets_.cp);
  EXPECT_EQ(AwaitClipboardText(program, "z"), "z");

  program.closeByFrame();
  EXPECT_EQ(program.awaitEnd(), 0);
}

}  // namespace
