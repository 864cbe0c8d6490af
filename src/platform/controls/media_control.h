#pragma once

#include <QString>
#include <memory>

#include "platform/controls/control.h"

namespace platform {

class MediaPlayer;

// The multimedia control: plays the sound, MIDI or video file named by
// FileName when sent the commands "Open", "Prev", "Play", ... and shows its
// own row of transport buttons (back to start, play, pause, stop), which the
// user may press at any time. A video plays in a window of its own.
//
// A file that cannot be played leaves CanPlay false and the mode not open;
// the control shows no message about it. "Open" waits for the file at most
// about two seconds. Mode: not open, stopped after "Open", "Stop" and at the
// end, playing, paused. "Prev" goes back to the start and keeps the mode.
//
// Done is raised from the event loop of the user-interface thread when
// playing ends: at the end of the media, or when it breaks (the control is
// then closed). It is never raised from within a command.
class MediaControl : public Control {
  Q_OBJECT
 public:
  // The mode numbers of the classic multimedia interface (MCI_MODE_*).
  // Record (527), seek (528) and ready (530) exist there too but never
  // occur with files played here.
  enum ModeNumber : int {
    kModeNotOpen = 524,
    kModeStop = 525,
    kModePlay = 526,
    kModePause = 529,
  };
  // The notify codes Done carries (MCI_NOTIFY_*).
  enum NotifyCode : int {
    kNotifySuccessful = 1,
    kNotifyFailure = 8,
  };

  explicit MediaControl(QWidget* parent);
  ~MediaControl() override;

  QString FileName() const { return fileName_; }
  void SetFileName(const QString& hostPath);  // names the file the next "Open" opens

  // "Open", "Close", "Prev", "Play", "Pause" or "Stop", in any letter case.
  // Another word throws Error 380 (invalid property value).
  void SetCommand(const QString& command);

  bool CanPlay() const { return canPlay_; }  // read after "Open"
  int Mode() const;

 signals:
  void Done(int notifyCode);

 private:
  std::unique_ptr<MediaPlayer> player_;
  QString fileName_;
  bool canPlay_ = false;
};

}  // namespace platform
