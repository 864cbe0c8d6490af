#include "platform/media/media_player.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>

#include "platform/media/gstreamer_runtime.h"
#include "platform/media/media_sinks.h"

namespace platform {

namespace {

constexpr GstClockTime kPrerollPoll = 10 * GST_MSECOND;

GstBusPtr BusOf(GstElement* pipeline) { return GstBusPtr::Adopt(gst_element_get_bus(pipeline)); }

}  // namespace

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {}

MediaPlayer::~MediaPlayer() { Close(); }

// Runs on whichever thread posted the message. Only the two messages that
// change what the user sees are passed on; the rest are dropped here.
GstBusSyncReply MediaPlayer::OnBusMessage(GstBus*, GstMessage* message, gpointer self) {
  auto* player = static_cast<MediaPlayer*>(self);
  const GstMessageType type = GST_MESSAGE_TYPE(message);
  if (type == GST_MESSAGE_ERROR) player->failed_ = true;
  if (type == GST_MESSAGE_ERROR || type == GST_MESSAGE_EOS) {
    const unsigned generation = player->generation_;
    GstMessagePtr held = GstMessagePtr::Adopt(gst_message_ref(message));
    QMetaObject::invokeMethod(
        player, [player, held, generation] { player->handleMessage(held, generation); },
        Qt::QueuedConnection);
  }
  return GST_BUS_DROP;
}

bool MediaPlayer::Open(const QString& path) {
  Close();
  if (path.isEmpty() || !EnsureGstreamer()) return false;
  GstElementPtr playbin = AdoptNewElement(gst_element_factory_make("playbin", nullptr));
  GstElementPtr audio = MakeAudioSink();
  GstElementPtr video = MakeVideoSink();
  if (!playbin || !audio || !video) return false;

  const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
  g_object_set(playbin.get(), "uri", uri.constData(), "audio-sink", audio.get(), "video-sink", video.get(),
               nullptr);
  ++generation_;
  failed_ = false;
  gst_bus_set_sync_handler(BusOf(playbin.get()).get(), &MediaPlayer::OnBusMessage, this, nullptr);
  playbin_ = std::move(playbin);

  if (!preroll()) {
    Close();
    return false;
  }
  state_ = State::Stopped;
  return true;
}

// Waits for the pipeline to reach PAUSED, giving up on an error at once and
// otherwise after kPrerollLimitMs, so a broken file never holds the window.
bool MediaPlayer::preroll() {
  if (gst_element_set_state(playbin_.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return false;
  QElapsedTimer waited;
  waited.start();
  while (!failed_ && waited.elapsed() < kPrerollLimitMs) {
    switch (gst_element_get_state(playbin_.get(), nullptr, nullptr, kPrerollPoll)) {
      case GST_STATE_CHANGE_SUCCESS:
      case GST_STATE_CHANGE_NO_PREROLL:
        return !failed_;
      case GST_STATE_CHANGE_FAILURE:
        return false;
      case GST_STATE_CHANGE_ASYNC:
        break;
    }
  }
  return false;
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
  state_ = State::Closed;
  rewindOnPlay_ = false;
}

void MediaPlayer::Play() {
  if (state_ == State::Closed || state_ == State::Playing) return;
  if (rewindOnPlay_ && !seekToStart()) return;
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
  if (state_ != State::Closed) seekToStart();
}

bool MediaPlayer::seekToStart() {
  const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT);
  if (!gst_element_seek_simple(playbin_.get(), GST_FORMAT_TIME, flags, 0)) return false;
  rewindOnPlay_ = false;
  return true;
}

void MediaPlayer::handleMessage(const GstMessagePtr& message, unsigned generation) {
  if (generation != generation_ || !playbin_) return;  // from a file closed since
  if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR) {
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
