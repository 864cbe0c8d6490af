#include "platform/media/media_player.h"

#include <gst/base/gsttypefindhelper.h>
#include <unistd.h>

#include <QTimer>
#include <array>

#include "platform/core/base/error.h"
#include "platform/core/base/responsive_wait.h"
#include "platform/media/gstreamer_runtime.h"
#include "platform/media/media_sinks.h"

namespace platform {

namespace {

constexpr guint kPlayFlagVideo = 1 << 0;       // GST_PLAY_FLAG_VIDEO of playbin's "flags"
constexpr guint kPlayFlagSoftVolume = 1 << 4;  // GST_PLAY_FLAG_SOFT_VOLUME
constexpr int kPrerollPollMs = 10;
constexpr GstClockTime kStateLook = 5 * GST_MSECOND;

GstBusPtr BusOf(GstElement* pipeline) { return GstBusPtr::Adopt(gst_element_get_bus(pipeline)); }

// Whether the file's kind of content can hold pictures: a video container
// can; a sound (WAV, MIDI) cannot, so it gets no video sink, nor does content
// that is not recognised from its head (playbin then fails on it, without
// having to take a video sink down again).
bool MayHoldVideo(int fd) {
  std::array<guint8, 4096> head{};
  const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
  if (n <= 0) return false;
  const GstCapsPtr caps =
      GstCapsPtr::Adopt(gst_type_find_helper_for_data(nullptr, head.data(), static_cast<gsize>(n), nullptr));
  if (!caps || gst_caps_is_empty(caps.get())) return false;
  return !g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps.get(), 0)), "audio/");
}

// playbin reads the file through the descriptor opened and checked here, so it
// reads that very regular file whatever its name has become since.
QByteArray UriOf(const FileDescriptor& file) {
  return "file:///proc/self/fd/" + QByteArray::number(file.get());
}

}  // namespace

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {}

MediaPlayer::~MediaPlayer() { Close(); }

// Runs on whichever thread posted the message. Only the messages that end the
// preroll or change what the user sees are acted on; all are dropped here.
GstBusSyncReply MediaPlayer::OnBusMessage(GstBus*, GstMessage* message, gpointer self) {
  // A handler that drops a message owns it: this reference ends with the call.
  const GstMessagePtr owned = GstMessagePtr::Adopt(message);
  auto* player = static_cast<MediaPlayer*>(self);
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ASYNC_DONE:
      player->prerolled_ = true;
      WakeResponsiveWait();
      break;
    case GST_MESSAGE_ERROR:
      player->failed_ = true;
      [[fallthrough]];
    case GST_MESSAGE_EOS: {
      const unsigned generation = player->generation_;
      QMetaObject::invokeMethod(
          player, [player, owned, generation] { player->HandleMessage(owned, generation); },
          Qt::QueuedConnection);
      break;
    }
    default:
      break;
  }
  return GST_BUS_DROP;
}

bool MediaPlayer::Open(const QString& path) {
  Close();
  if (path.isEmpty() || !EnsureGstreamer()) return false;
  FileDescriptor file;
  try {
    file = OpenRegularFileForReading(path);
  } catch (const Error&) {
    return false;
  }
  GstElementPtr playbin = AdoptNewElement(gst_element_factory_make("playbin", nullptr));
  GstElementPtr audio = MakeAudioSink();
  if (!playbin || !audio) return false;
  g_object_set(playbin.get(), "uri", UriOf(file).constData(), "audio-sink", audio.get(), nullptr);
  // No volume element: the player never changes the volume, and playbin
  // 1.22 leaks the one it puts before the audio sink with every file (seen
  // with GStreamer's leaks tracer: one GstVolume alive per file played).
  guint flags = 0;
  g_object_get(playbin.get(), "flags", &flags, nullptr);
  flags &= ~kPlayFlagSoftVolume;
  if (MayHoldVideo(file.get())) {
    GstElementPtr video = MakeVideoSink();
    if (!video) return false;
    g_object_set(playbin.get(), "video-sink", video.get(), nullptr);
  } else {
    flags &= ~kPlayFlagVideo;
  }
  g_object_set(playbin.get(), "flags", flags, nullptr);
  ++generation_;
  failed_ = false;
  prerolled_ = false;
  gst_bus_set_sync_handler(BusOf(playbin.get()).get(), &MediaPlayer::OnBusMessage, this, nullptr);
  playbin_ = std::move(playbin);
  file_ = std::move(file);

  if (!Preroll()) {
    Close();
    return false;
  }
  state_ = State::Stopped;
  return true;
}

// Waits for the pipeline to reach PAUSED, giving up on an error at once and
// otherwise after kPrerollLimitMs, so a broken file never holds the window.
bool MediaPlayer::Preroll() {
  switch (gst_element_set_state(playbin_.get(), GST_STATE_PAUSED)) {
    case GST_STATE_CHANGE_FAILURE:
      return false;
    case GST_STATE_CHANGE_SUCCESS:
    case GST_STATE_CHANGE_NO_PREROLL:
      return !failed_;
    case GST_STATE_CHANGE_ASYNC:
      break;
  }
  const GstElementPtr playbin = playbin_;  // still the one prerolling if the wait returns
  // Some broken files fail the state change without posting an error: the
  // poll's ticks make the wait look at the state again now and then, waiting
  // for it briefly as GStreamer's own blocking wait does (without that wait,
  // a file cut in its header was seen to lose its failure more often).
  QTimer poll;
  poll.start(kPrerollPollMs);
  WaitResponsively(
      [&] {
        return failed_ || prerolled_ ||
               gst_element_get_state(playbin.get(), nullptr, nullptr, kStateLook) != GST_STATE_CHANGE_ASYNC;
      },
      kPrerollLimitMs);
  if (failed_ || playbin_.get() != playbin.get()) return false;
  const GstStateChangeReturn state = gst_element_get_state(playbin_.get(), nullptr, nullptr, 0);
  return state == GST_STATE_CHANGE_SUCCESS || state == GST_STATE_CHANGE_NO_PREROLL;
}

void MediaPlayer::Close() {
  if (playbin_) {
    // Going to NULL joins the streaming threads; only then is it safe to take
    // the handler away and let the pipeline go.
    gst_element_set_state(playbin_.get(), GST_STATE_NULL);
    gst_bus_set_sync_handler(BusOf(playbin_.get()).get(), nullptr, nullptr, nullptr);
    playbin_.reset();
    ++generation_;
  }
  file_ = FileDescriptor();
  state_ = State::Closed;
  rewindOnPlay_ = false;
}

void MediaPlayer::Play() {
  if (state_ == State::Closed || state_ == State::Playing) return;
  if (rewindOnPlay_ && !Rewind()) return;
  if (gst_element_set_state(playbin_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) return;
  state_ = State::Playing;
}

void MediaPlayer::Pause() {
  if (state_ != State::Playing) return;
  gst_element_set_state(playbin_.get(), GST_STATE_PAUSED);
  state_ = State::Paused;
}

void MediaPlayer::Stop() {
  if (state_ == State::Closed) return;
  gst_element_set_state(playbin_.get(), GST_STATE_PAUSED);
  state_ = State::Stopped;
  rewindOnPlay_ = true;
}

void MediaPlayer::SeekToStart() {
  if (state_ != State::Closed) Rewind();
}

bool MediaPlayer::Rewind() {
  const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT);
  if (!gst_element_seek_simple(playbin_.get(), GST_FORMAT_TIME, flags, 0)) return false;
  rewindOnPlay_ = false;
  return true;
}

void MediaPlayer::HandleMessage(const GstMessagePtr& message, unsigned generation) {
  if (generation != generation_ || !playbin_) return;  // from a file closed since
  if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR) {
    // While the file still opens, Open sees the error itself and closes it.
    if (state_ == State::Closed) return;
    Close();
    emit finished(false);
    return;
  }
  // The end of the stream: also reached while prerolling a file with no data,
  // which has not been played and so ends nothing.
  rewindOnPlay_ = true;
  if (state_ != State::Playing) return;
  gst_element_set_state(playbin_.get(), GST_STATE_PAUSED);
  state_ = State::Stopped;
  emit finished(true);
}

}  // namespace platform
