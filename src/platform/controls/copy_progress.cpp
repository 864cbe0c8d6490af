#include "platform/controls/copy_progress.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <thread>
#include <utility>

#include "platform/controls/input_order.h"
#include "platform/core/base/responsive_wait.h"
#include "platform/core/files/file_copy.h"

namespace platform {
namespace {

constexpr int kBarSteps = 1000;
constexpr int kRepaintMs = 50;

// The progress window: the name, the bar and "ｷｬﾝｾﾙ"; Escape and closing it
// are Cancel too.
class CopyProgressWindow : public QDialog {
 public:
  CopyProgressWindow(const QString& name, QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("CopyProgress"));
    setWindowTitle(QStringLiteral("コピー"));
    setWindowModality(Qt::NonModal);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(name, this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    bar = new QProgressBar(this);
    bar->setRange(0, kBarSteps);
    bar->setTextVisible(false);
    bar->setMinimumWidth(280);
    layout->addWidget(bar);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setAutoDefault(false);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }

  QProgressBar* bar = nullptr;
};

// The worker: joined on every way out of CopyProgress::Run.
class CopyThread {
 public:
  CopyThread(FileCopy& copy, std::atomic<bool>& cancel, std::atomic<qint64>& copied)
      : cancel_(cancel), thread_([this, file = &copy, stop = &cancel, done = &copied] {
          try {
            complete_ = file->CopyBytes(*stop, *done);
          } catch (...) {
            error_ = std::current_exception();
          }
          finished_.store(true);
          WakeResponsiveWait();
        }) {}
  ~CopyThread() {
    cancel_.store(true);
    if (thread_.joinable()) thread_.join();
  }
  CopyThread(const CopyThread&) = delete;
  CopyThread& operator=(const CopyThread&) = delete;

  bool finished() const { return finished_.load(); }
  // Once finished: whether every byte was copied; rethrows its error.
  bool Result() {
    thread_.join();
    if (error_) std::rethrow_exception(error_);
    return complete_;
  }

 private:
  std::atomic<bool>& cancel_;
  std::atomic<bool> finished_{false};
  bool complete_ = false;
  std::exception_ptr error_;
  std::thread thread_;  // last: it starts once the rest is there
};

}  // namespace

CopyProgress::CopyProgress(QString name, QWidget* owner, int showAfterMs)
    : name_(std::move(name)), owner_(owner), showAfterMs_(showAfterMs) {
  KeepInputInOrder();
}

CopyProgress::~CopyProgress() = default;

bool CopyProgress::Run(FileCopy& copy) {
  std::atomic<bool> cancel{false};
  std::atomic<qint64> copied{0};
  CopyProgressWindow window(name_, owner_);
  DeliverInputAtOnce(&window);  // its Cancel is answered during the wait
  QObject::connect(&window, &QDialog::rejected, [&cancel] { cancel.store(true); });
  const qint64 size = copy.size();
  QTimer repaint;
  repaint.setSingleShot(true);
  QObject::connect(&repaint, &QTimer::timeout, [&] {
    const qint64 done = copied.load(std::memory_order_relaxed);
    window.bar->setValue(size > 0 ? static_cast<int>(done * kBarSteps / size) : kBarSteps);
    if (!window.isVisible() && !cancel.load()) window.show();
    repaint.start(kRepaintMs);
  });
  repaint.start(showAfterMs_);

  CopyThread worker(copy, cancel, copied);
  WaitResponsively([&] { return worker.finished(); }, -1, true);
  repaint.stop();
  window.hide();
  const bool complete = worker.Result();
  return complete && !cancel.load();
}

}  // namespace platform
