#include "platform/controls/media_control.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>

#include "platform/controls/control_pictures.h"
#include "platform/core/base/error.h"
#include "platform/media/media_player.h"

namespace platform {

namespace {

struct TransportButton {
  TransportGlyph glyph;
  const char* name;  // the button's object name, and the command it sends
};

// The classic control draws its nine buttons across its design width of 3540
// twips, 26 pixels each; these four keep that width and stand at its left end,
// so a control the viewing area partly covers still shows them all.
constexpr int kButtonPixels = 26;

constexpr TransportButton kTransportButtons[] = {
    {TransportGlyph::kPrev, "Prev"},
    {TransportGlyph::kPlay, "Play"},
    {TransportGlyph::kPause, "Pause"},
    {TransportGlyph::kStop, "Stop"},
};

}  // namespace

MediaControl::MediaControl(QWidget* parent)
    : Control(new QWidget(parent)), player_(std::make_unique<MediaPlayer>()) {
  auto* row = new QHBoxLayout(widget());
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (const TransportButton& b : kTransportButtons) {
    auto* button = new QToolButton(widget());
    const QString command = QString::fromLatin1(b.name);
    button->setObjectName(command);
    button->setToolTip(command);
    button->setIcon(TransportIcon(b.glyph));
    button->setFixedWidth(kButtonPixels);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(button, &QToolButton::clicked, this, [this, command] { SetCommand(command); });
    row->addWidget(button);
  }
  // The control is one stop of the form's tab order: Tab enters the row at its
  // first button and leaves it from there; the other buttons take the focus
  // when clicked.
  for (int i = 1; i < row->count(); ++i) row->itemAt(i)->widget()->setFocusPolicy(Qt::ClickFocus);
  widget()->setFocusProxy(row->itemAt(0)->widget());
  row->addStretch();
  connect(player_.get(), &MediaPlayer::finished, this, [this](bool ok) {
    if (!ok) canPlay_ = false;  // the player has closed the file
    emit Done(ok ? kNotifySuccessful : kNotifyFailure);
  });
}

MediaControl::~MediaControl() = default;

void MediaControl::SetFileName(const QString& hostPath) { fileName_ = hostPath; }

void MediaControl::SetCommand(const QString& command) {
  const auto is = [&command](const char* name) {
    return command.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
  };
  if (is("Open")) {
    canPlay_ = player_->Open(fileName_);
  } else if (is("Close")) {
    player_->Close();
    canPlay_ = false;
  } else if (is("Prev")) {
    player_->SeekToStart();
  } else if (is("Play")) {
    player_->Play();
  } else if (is("Pause")) {
    player_->Pause();
  } else if (is("Stop")) {
    player_->Stop();
  } else {
    throw Error(kErrInvalidPropertyValue, QStringLiteral("Invalid property value: Command = ") + command);
  }
}

int MediaControl::Mode() const {
  switch (player_->state()) {
    case MediaPlayer::State::Closed:
      return kModeNotOpen;
    case MediaPlayer::State::Stopped:
      return kModeStop;
    case MediaPlayer::State::Playing:
      return kModePlay;
    case MediaPlayer::State::Paused:
      return kModePause;
  }
  return kModeNotOpen;
}

}  // namespace platform
