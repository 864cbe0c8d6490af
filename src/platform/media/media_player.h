#pragma once

#include <QObject>
#include <QString>
#include <atomic>

#include "platform/core/files/host_file.h"
#include "platform/media/gst_ptr.h"

namespace platform {

// Plays one sound, MIDI or video file through GStreamer's playbin.
//
// Lives on the user-interface thread: every method is called there, and the
// pipeline's end-of-stream and error messages are handed over to it through
// the Qt event queue (a sync handler on the bus posts them), so this works
// with any Qt event dispatcher, the offscreen platform included.
class MediaPlayer : public QObject {
  Q_OBJECT
 public:
  enum class State { Closed, Stopped, Playing, Paused };

  explicit MediaPlayer(QObject* parent = nullptr);
  ~MediaPlayer() override;
  MediaPlayer(const MediaPlayer&) = delete;
  MediaPlayer& operator=(const MediaPlayer&) = delete;

  // Closes what is open, then opens the file and prerolls it, waiting at most
  // kPrerollLimitMs with WaitResponsively (the window keeps painting; the
  // user's input waits). True and Stopped at the start when it can be played;
  // false and Closed otherwise (no decoder, not a media file, unreadable, not
  // a regular file).
  bool Open(const QString& path);
  // Stops and frees everything; harmless when nothing is open.
  void Close();

  void Play();         // from the start again once the end was reached
  void Pause();        // only while playing
  void Stop();         // the next Play starts at the beginning
  void SeekToStart();  // keeps playing or paused as it was

  State state() const { return state_; }

  static constexpr int kPrerollLimitMs = 2000;

 signals:
  // Playing ended: ok is true at the end of the stream, false when an error
  // stopped it (the player is then Closed).
  void finished(bool ok);

 private:
  static GstBusSyncReply OnBusMessage(GstBus* bus, GstMessage* message, gpointer self);
  void HandleMessage(const GstMessagePtr& message, unsigned generation);
  bool Preroll();
  bool Rewind();

  FileDescriptor file_;  // the file playbin reads, opened and checked here
  GstElementPtr playbin_;
  State state_ = State::Closed;
  bool rewindOnPlay_ = false;             // after the end, or after Stop
  std::atomic<unsigned> generation_ = 0;  // tells messages of an earlier file apart
  std::atomic<bool> failed_ = false;      // set from streaming threads
  std::atomic<bool> prerolled_ = false;   // likewise
};

}  // namespace platform
