/*
 * Runs a modal QDialog whose geometry is set in twips. ShowModal blocks in exec until done is
 * called, either by Close or by the inner window's close event; only the close event raises Unload
 * first.
 */
#include "platform/controls/dialog_window.h"

#include <QCloseEvent>
#include <QColor>
#include <QDialog>
#include <QKeyEvent>
#include <QPalette>
#include <algorithm>

#include "platform/core/twips.h"

namespace platform {

class DialogWindow::Window : public QDialog {
 public:
  Window(DialogWindow& control, QWidget* owner)
      : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint),
        control_(control) {
    setModal(true);
  }

 protected:
  // The dialog has no default and no cancel button of its own.
  void keyPressEvent(QKeyEvent* event) override {
    // QDialog itself would close on Escape and click a default button on Enter, so these keys are
    // kept from it.
    switch (event->key()) {
      case Qt::Key_Escape:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        event->ignore();
        return;
      default:
        QDialog::keyPressEvent(event);
    }
  }
  void closeEvent(QCloseEvent* event) override {
    // Raised while exec is still running, so handlers finish before done lets ShowModal return.
    emit control_.Unload();
    event->accept();
    done(QDialog::Rejected);
  }

 private:
  DialogWindow& control_;
};

DialogWindow::DialogWindow(QWidget* owner) : window_(std::make_unique<Window>(*this, owner)) {
  rememberPixels(window_->geometry());
}

DialogWindow::~DialogWindow() = default;

QWidget* DialogWindow::widget() const { return window_.get(); }

QString DialogWindow::Caption() const { return window_->windowTitle(); }
void DialogWindow::SetCaption(const QString& caption) { window_->setWindowTitle(caption); }

void DialogWindow::SetBackColor(const QColor& color) {
  QPalette p = window_->palette();
  p.setColor(QPalette::Window, color);
  window_->setPalette(p);
  window_->setAutoFillBackground(true);
}

// Mixes two rectangles to match applyGeometry: move places the frame, while setFixedSize sizes the
// client area without it.
QRect DialogWindow::geometryPixels() const { return {window_->frameGeometry().topLeft(), window_->size()}; }

void DialogWindow::applyGeometry(const Twips& t) {
  // Each side is at least 1 pixel, so a width of 0 or less gives a window 1 pixel wide.
  const QSize size(std::max(1, TwipsToPixels(t.width)), std::max(1, TwipsToPixels(t.height)));
  window_->move(TwipsToPixels(t.left), TwipsToPixels(t.top));
  window_->setFixedSize(size);
  // Comes after the move and the sizing, because the pixels paired with the twips are read back
  // from the window.
  remember(t, geometryPixels());
}

void DialogWindow::ShowModal() { window_->exec(); }

void DialogWindow::Close() { window_->done(QDialog::Rejected); }

}  // namespace platform
