/*
 * Runs a wait on the calling thread while a timer polls the work's count and a window on the stack
 * shows it. The timer's first tick comes after showAfterMs and shows the window; later ticks
 * refresh it. The wait ends when the work reports Finished or the window is rejected, and a
 * rejection decides the result.
 */
#include "platform/controls/progress_wait.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/controls/input_order.h"
#include "platform/core/base/background_work.h"
#include "platform/core/base/responsive_wait.h"

namespace platform {
namespace {

constexpr int kBarSteps = 1000;
constexpr int kRepaintMs = 50;

// The name, the bar, the count where the size is not known, and "ｷｬﾝｾﾙ";
// Escape and closing it are Cancel too.
class ProgressWindow : public QDialog {
 public:
  ProgressWindow(const ProgressText& text, bool counting, QWidget* owner) : QDialog(owner) {
    setWindowTitle(text.title);
    setWindowModality(Qt::NonModal);
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(text.name, this);
    name->setTextFormat(Qt::PlainText);
    layout->addWidget(name);
    bar = new QProgressBar(this);
    bar->setRange(0, counting ? 0 : kBarSteps);  // 0 to 0: a bar that moves
    bar->setTextVisible(false);
    bar->setMinimumWidth(280);
    layout->addWidget(bar);
    if (counting) {
      count = new QLabel(this);
      count->setObjectName(QStringLiteral("count"));
      layout->addWidget(count);
    }
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    // A push button in a dialog is otherwise an auto-default one, and Enter would cancel the work.
    cancel->setAutoDefault(false);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }

  QProgressBar* bar = nullptr;
  QLabel* count = nullptr;
};

}  // namespace

bool WaitWithProgress(BackgroundWork& work, const ProgressText& text, QWidget* owner, int showAfterMs,
                      const QString& objectName) {
  const qint64 total = work.Total();
  ProgressWindow window(text, total < 0, owner);
  window.setObjectName(objectName);
  KeepInputInOrder();           // the other windows' input waits its turn
  DeliverInputAtOnce(&window);  // while its Cancel is answered
  bool cancelled = false;
  // The flag is set before the wake, so the wait's condition already holds when it is tested
  // again.
  QObject::connect(&window, &QDialog::rejected, [&] {
    cancelled = true;
    work.Cancel();
    WakeResponsiveWait();
  });
  QTimer repaint;
  repaint.setSingleShot(true);
  QObject::connect(&repaint, &QTimer::timeout, [&] {
    const qint64 done = work.Done();
    // 300 done of 1200 puts the bar at step 250. A total of zero shows a full bar, avoiding a
    // division by zero.
    if (window.count)
      window.count->setText(text.countFormat.arg(done));
    else
      window.bar->setValue(total > 0 ? static_cast<int>(done * kBarSteps / total) : kBarSteps);
    // Once cancelled, a late tick must not bring the window back.
    if (!window.isVisible() && !cancelled) window.show();
    repaint.start(kRepaintMs);
  });
  repaint.start(showAfterMs);
  WaitResponsively([&] { return cancelled || work.Finished(); }, -1, true);
  repaint.stop();
  window.hide();
  // After a cancel the work may still be running, as nothing here waits for it to finish.
  return !cancelled;
}

}  // namespace platform
