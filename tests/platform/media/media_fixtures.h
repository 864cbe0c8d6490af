#pragma once

#include <QByteArray>
#include <QString>

namespace media_fixtures {

// A mono 16-bit WAV of a sine tone, 8 kHz. With another format tag the same
// bytes claim a codec that nothing decodes.
QByteArray ToneWav(double seconds, quint16 formatTag = 1);

// A MIDI file of one track that plays a few notes of a scale.
QByteArray ScaleMidi();

// Makes a test video with ffmpeg (a moving test pattern, 160 x 120, 10 frames
// a second) in the given old codec, e.g. "msvideo1" or "cinepak". False when
// ffmpeg is missing or fails.
bool MakeAvi(const QString& path, const QString& codec, double seconds);

// What the process holds now: its threads, open descriptors and resident
// memory (from /proc/self).
struct Usage {
  int threads = 0;
  int descriptors = 0;
  qint64 residentKb = 0;
};
Usage Measure();
// The same once what ends by itself soon (the thread that takes a closed
// video's sink down) has ended: readings 100 ms apart, handling events, until
// two agree on threads and descriptors (for at most 3 s).
Usage SettledUsage();

}  // namespace media_fixtures
