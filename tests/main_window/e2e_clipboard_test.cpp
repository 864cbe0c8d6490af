// End to end: what "Cp" puts on the display's clipboard, as another program
// (xclip) reads it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include "platform/core/twips.h"
#include "platform/metafile/metafile.h"
#include "platform/ui/fonts.h"
#include "support/program_session.h"
#include "support/x_program.h"

namespace {

using testing_support::WaitUntil;

using testing_support::Geometry;
using testing_support::Program;
using testing_support::ProgramFiles;
using testing_support::VirtualDisplay;

// The display is the test's own, so its clipboard starts out apart from the desktop's; a test
// body's Program is a local and is gone before these members are destroyed.
class ClipboardEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    QApplication::setFont(platform::UiFont());
    ASSERT_TRUE(display_.ok()) << "Xvfb did not start";
  }
  VirtualDisplay display_;
  ProgramFiles files_;
};

// Where the program started in the sandbox's root puts its window and the
// "Cp" button, from the same form laid out here.
struct Layout {
  Geometry window;
  QPoint cp;
};

// Runs the form in this process on the same files, so whatever decides the window's size must be
// written before the call.
Layout MeasureLayout(ProgramFiles& files) {
  const QString oldCwd = QDir::currentPath();
  // The working directory belongs to the whole process: it is set before the session starts and
  // put back once the session has ended.
  QDir::setCurrent(files.box.root());
  Layout layout;
  {
    testing_support::ProgramSession run(files);
    const platform::FormWindow& form = run.form.Form;
    layout.window = {platform::TwipsToPixels(form.Left()), platform::TwipsToPixels(form.Top()),
                     platform::TwipsToPixels(form.Width()), platform::TwipsToPixels(form.Height())};
    const QWidget* cp = run.form.Command10.widget();
    // The centre is in the button's own coordinates until mapped: a 40 by 20 button at (100, 50)
    // in the form has its centre at (19, 9), giving (119, 59).
    layout.cp = cp->mapTo(form.widget(), cp->rect().center());
  }
  QDir::setCurrent(oldCwd);
  return layout;
}

TEST_F(ClipboardEndToEnd, CpOnAShownMetafileOffersItsBytesAsImageXWmfAndARendering) {
  SKIP_WITHOUT_CORPUS();
  QFile corpus(testing_support::CorpusPath(QStringLiteral("wmf/pillow/drawing.wmf")));
  ASSERT_TRUE(corpus.open(QIODevice::ReadOnly));
  const QByteArray wmf = corpus.readAll();
  files_.box.write(QStringLiteral("drawing.wmf"), wmf);  // the first file: shown at start
  const Layout layout = MeasureLayout(files_);

  Program program(display_, files_);
  ASSERT_TRUE(program.shown());
  ASSERT_EQ(program.awaitGeometry(layout.window), layout.window) << "fitted to the picture";
  // Without this baseline, finding the type later would not show that the click put it there.
  ASSERT_FALSE(program.clipboard(QStringLiteral("TARGETS")).contains("image/x-wmf"));
  program.click(layout.cp);

  QList<QByteArray> targets;
  // The click is handled in another process, so the list is polled; the last answer is kept for
  // the failure message.
  EXPECT_TRUE(WaitUntil([&] {
    targets = program.clipboard(QStringLiteral("TARGETS")).split('\n');
    return targets.contains("image/x-wmf");
  })) << targets.join(' ').toStdString();
  EXPECT_EQ(program.clipboard(QStringLiteral("image/x-wmf")), wmf) << "the file's bytes";
  const QImage rendering = QImage::fromData(program.clipboard(QStringLiteral("image/png")), "PNG");
  EXPECT_EQ(rendering.size(), platform::Metafile::Load(wmf)->sizePixels());

  // Closed only after the reads, since an X11 clipboard is served by the program that owns it.
  program.closeByFrame();
  EXPECT_EQ(program.awaitEnd(), 0);
}

}  // namespace
