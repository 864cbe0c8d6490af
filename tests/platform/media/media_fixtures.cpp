/*
 * Makes small media files and measures what the process uses. Sound and MIDI files are put
 * together byte by byte, while videos come from an ffmpeg process. The usage figures are read from
 * Linux's /proc/self, and readings are repeated until the counts of threads and descriptors
 * settle.
 */
#include "media_fixtures.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QtMath>

namespace media_fixtures {

// The header takes 44 bytes. For 0.5 s there are 4000 samples, so 8000 bytes of data and a RIFF
// size of 8036, which leaves out the first 8 bytes of the file.
QByteArray ToneWav(double seconds, quint16 formatTag) {
  constexpr quint32 kRate = 8000;
  const auto samples = static_cast<quint32>(seconds * kRate);
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + samples * 2);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << formatTag << quint16(1) << kRate << quint32(kRate * 2) << quint16(2) << quint16(16);
  out.writeRawData("data", 4);
  out << quint32(samples * 2);
  for (quint32 i = 0; i < samples; ++i) out << static_cast<qint16>(8000 * qSin(2 * M_PI * 440 * i / kRate));
  return bytes;
}

QByteArray ScaleMidi() {
  QByteArray track;
  for (const char note : {60, 62, 64, 65}) {
    // The length is given because the bytes start with a zero, which would end a plain C string.
    track.append("\x00\x90", 2).append(note).append('\x64');  // at once: note on
    track.append("\x60\x80", 2).append(note).append('\x00');  // a quarter later: note off
  }
  track.append("\x00\xff\x2f\x00", 4);  // end of track
  QByteArray bytes;
  // MIDI is big-endian, which is QDataStream's default, so no byte order is set here as it is in
  // ToneWav.
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.writeRawData("MThd", 4);
  out << quint32(6) << quint16(0) << quint16(1) << quint16(96);  // format 0, one track, 96 ticks a quarter
  out.writeRawData("MTrk", 4);
  out << quint32(track.size());
  out.writeRawData(track.constData(), static_cast<int>(track.size()));
  return bytes;
}

bool MakeAvi(const QString& path, const QString& codec, double seconds) {
  QProcess ffmpeg;
  ffmpeg.start(QStringLiteral("ffmpeg"),
               {"-v", "error", "-y", "-f", "lavfi", "-i",
                QStringLiteral("testsrc=size=160x120:rate=10:duration=%1").arg(seconds), "-c:v", codec,
                "-pix_fmt", codec == QLatin1String("msvideo1") ? "rgb555le" : "rgb24", path});
  return ffmpeg.waitForFinished(20000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
         ffmpeg.exitCode() == 0;
}

}  // namespace media_fixtures

namespace media_fixtures {

namespace {

// Takes the first number after the field's name: a VmRSS line with 5120 kB gives 5120. A missing
// field gives -1.
qint64 StatusField(const QByteArray& status, const char* field) {
  const qsizetype at = status.indexOf(field);
  if (at < 0) return -1;
  const qsizetype end = status.indexOf('\n', at);
  return status.mid(at + qstrlen(field), end - at - qstrlen(field)).trimmed().split(' ').first().toLongLong();
}

}  // namespace

Usage Measure() {
  QFile status(QStringLiteral("/proc/self/status"));
  Usage u;
  if (!status.open(QIODevice::ReadOnly)) return u;
  const QByteArray text = status.readAll();
  u.threads = static_cast<int>(StatusField(text, "Threads:"));
  u.residentKb = StatusField(text, "VmRSS:");
  // QDir::System keeps the links to sockets and pipes, whose targets are not real paths. The
  // status file is still open here and is counted too.
  u.descriptors = static_cast<int>(QDir(QStringLiteral("/proc/self/fd"))
                                       .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                                       .size());
  return u;
}

Usage SettledUsage() {
  Usage last = Measure();
  for (int i = 0; i < 30; ++i) {
    QTest::qWait(100);
    const Usage now = Measure();
    // Resident memory is not compared. If no two readings in a row agree, the last one is returned
    // without an error.
    if (now.threads == last.threads && now.descriptors == last.descriptors) return now;
    last = now;
  }
  return last;
}

}  // namespace media_fixtures
