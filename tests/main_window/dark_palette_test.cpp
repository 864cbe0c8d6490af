// The window under a dark desktop palette (and, in the second run of this
// program, at twice the scale): every control shows the program's own colours,
// text stays dark on light, and a screenshot of a text shown is kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QWidget>
#include <map>

#include "support/program_session.h"

namespace {

using namespace testing_support;

QPalette DarkPalette() {
  QPalette p(QColor(240, 240, 240), QColor(53, 53, 53), QColor(90, 90, 90), QColor(20, 20, 20),
             QColor(40, 40, 40), QColor(240, 240, 240), QColor(255, 255, 255), QColor(25, 25, 25),
             QColor(53, 53, 53));
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
  return p;
}

double Lightness(const QColor& c) { return c.toHsl().lightnessF(); }

// The roles a widget paints with, in pairs of ground and what is drawn on it.
const std::pair<QPalette::ColorRole, QPalette::ColorRole> kPairs[] = {
    {QPalette::Window, QPalette::WindowText},
    {QPalette::Base, QPalette::Text},
    {QPalette::Button, QPalette::ButtonText},
    {QPalette::Highlight, QPalette::HighlightedText},
};

class DarkPalette : public ::testing::Test {
 protected:
  DarkPalette() { QApplication::setPalette(::DarkPalette()); }
  ~DarkPalette() override { QApplication::setPalette(QPalette()); }
};

// Every widget of the window, its menus and a text pane's context menu: each
// pair of colours far apart, the grounds light as the design has them.
TEST_F(DarkPalette, EveryControlShowsTheProgramsColours) {
  ProgramFiles files;
  ProgramSession run{files.profiles, files.ui, files.drives};
  run.Show(files.box.write("a.txt", "テキスト text"));
  QList<QWidget*> widgets = run.form.Form.widget()->findChildren<QWidget*>();
  widgets << run.form.Form.widget();
  for (QMenu* menu : run.form.Form.widget()->findChildren<QMenu*>()) widgets << menu;
  ASSERT_GT(widgets.size(), 30);
  for (const QWidget* w : widgets) {
    const QPalette& p = w->palette();
    for (const auto& [ground, ink] : kPairs) {
      const QColor g = p.color(QPalette::Active, ground);  // disabled text is greyed on purpose
      const QColor i = p.color(QPalette::Active, ink);
      EXPECT_GT(std::abs(Lightness(g) - Lightness(i)), 0.45)
          << w->metaObject()->className() << " " << g.name().toStdString() << " " << i.name().toStdString()
          << " roles " << ground << "/" << ink;
    }
    EXPECT_GT(Lightness(p.color(QPalette::Active, QPalette::Window)), 0.6) << w->metaObject()->className();
    EXPECT_GT(Lightness(p.color(QPalette::Active, QPalette::Base)), 0.6) << w->metaObject()->className();
  }
}

// Text1 as it is drawn: mostly white, with dark text, and the window kept as
// a picture (build/tests/main_window/dark-palette[-2x].png).
TEST_F(DarkPalette, TheTextPaneDrawsDarkTextOnWhite) {
  ProgramFiles files;
  ProgramSession run{files.profiles, files.ui, files.drives};
  run.form.Command8_Click(0);  // "L": room for the text
  run.Show(files.box.write("a.txt", "日本語のテキスト\r\nSecond line of text\r\n"));
  const QImage pane = run.form.Text1.widget()->grab().toImage();
  std::map<QRgb, int> counts;
  int dark = 0;
  for (int y = 0; y < pane.height(); ++y)
    for (int x = 0; x < pane.width(); ++x) {
      const QColor c = pane.pixelColor(x, y);
      ++counts[c.rgb()];
      dark += Lightness(c) < 0.5 ? 1 : 0;
    }
  const auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  EXPECT_EQ(QColor(most->first), QColor(Qt::white)) << "the pane's ground";
  EXPECT_GT(dark, 50) << "the text drawn dark";
  const bool doubled = run.form.Form.widget()->devicePixelRatioF() > 1.5;
  run.form.Form.widget()->grab().save(QStringLiteral(QUORVIN_ARTIFACTS "/dark-palette%1.png")
                                          .arg(doubled ? QStringLiteral("-2x") : QString()));
}

}  // namespace
