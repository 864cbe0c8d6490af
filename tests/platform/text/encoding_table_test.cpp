// The encoding detector on a table of Japanese texts: every line of
// data/japanese_samples.txt alone (20 to 80 bytes), and runs of its lines
// from 100 bytes to 32 KB, each in CP932, EUC-JP, ISO-2022-JP and UTF-8 as
// glibc's iconv writes them. A line an encoding cannot hold is left out of
// that encoding.
//
// With QUORVIN_ENCODING_TABLE_DIR set, the samples are also written there as
// files, NNNN-ENCODING.txt, for comparing other guessers on the same table
// (bench/nkf_encoding_score.sh).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <iostream>
#include <map>
#include <vector>

#include "platform/core/encoding/iconv_codec.h"
#include "platform/text/text_codec.h"

namespace {

struct Encoding {
  const char* name;      // as iconv writes the samples
  const char* fallback;  // for a line the first cannot hold, or null
  const char* detected;  // what the decoder names it
};
constexpr Encoding kEncodings[] = {
    {"CP932", nullptr, "CP932"},
    {"EUC-JP", nullptr, "EUC-JP"},
    // Half-width katakana as ESC ( I, which plain ISO-2022-JP lacks.
    {"ISO-2022-JP", "ISO-2022-JP-3", "ISO-2022-JP-3"},
    {"UTF-8", nullptr, "UTF-8"},
};

struct Sample {
  const Encoding* encoding;
  QByteArray bytes;
};

QStringList SampleLines() {
  QFile file(QStringLiteral(QUORVIN_JAPANESE_SAMPLES));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

std::optional<QByteArray> Encode(const Encoding& encoding, const QString& line) {
  if (auto bytes = platform::IconvEncode(encoding.name, line)) return bytes;
  if (encoding.fallback != nullptr) return platform::IconvEncode(encoding.fallback, line);
  return std::nullopt;
}

// Lines from `first` on, joined by CR LF, until the bytes reach `size`.
QByteArray LinesUpTo(const Encoding& encoding, const QStringList& lines, int first, qsizetype size) {
  QByteArray bytes;
  for (int i = first; bytes.size() < size; i = (i + 1) % static_cast<int>(lines.size())) {
    if (const auto line = Encode(encoding, lines[i])) bytes += *line + "\r\n";
  }
  return bytes;
}

std::vector<Sample> Table(const QStringList& lines) {
  std::vector<Sample> samples;
  for (const Encoding& encoding : kEncodings) {
    for (const QString& line : lines)
      if (const auto bytes = Encode(encoding, line)) samples.push_back({&encoding, *bytes});
    for (const qsizetype size : {100, 400, 1500, 6000, 32000})
      for (const int first : {0, 25, 50, 75})
        samples.push_back({&encoding, LinesUpTo(encoding, lines, first, size).left(platform::kMaxTextBytes)});
  }
  return samples;
}

void WriteTableTo(const QString& dir, const std::vector<Sample>& samples) {
  QDir().mkpath(dir);
  for (size_t i = 0; i < samples.size(); ++i) {
    QFile file(QDir(dir).filePath(QStringLiteral("%1-%2.txt")
                                      .arg(i, 4, 10, QChar(u'0'))
                                      .arg(QString::fromLatin1(samples[i].encoding->name))));
    if (file.open(QIODevice::WriteOnly)) file.write(samples[i].bytes);
  }
}

TEST(EncodingTable, JapaneseTextsAreReadInTheirEncoding) {
  const QStringList lines = SampleLines();
  ASSERT_GE(lines.size(), 90);
  const std::vector<Sample> samples = Table(lines);
  if (qEnvironmentVariableIsSet("QUORVIN_ENCODING_TABLE_DIR"))
    WriteTableTo(qEnvironmentVariable("QUORVIN_ENCODING_TABLE_DIR"), samples);

  std::map<QByteArray, std::pair<int, int>> score;  // encoding: right, all
  int right = 0;
  for (const Sample& sample : samples) {
    const QByteArray detected = platform::DecodeText(sample.bytes).encoding.name;
    const bool ok = detected == sample.encoding->detected;
    auto& [encodingRight, all] = score[sample.encoding->name];
    encodingRight += ok ? 1 : 0;
    ++all;
    right += ok ? 1 : 0;
    EXPECT_TRUE(ok || sample.encoding->name != QByteArrayLiteral("CP932"))
        << "CP932 read as " << detected.constData() << ": " << sample.bytes.toHex(' ').constData();
    if (!ok)
      std::cout << "miss: " << sample.encoding->name << " read as " << detected.constData() << ", "
                << sample.bytes.size() << " bytes: " << sample.bytes.left(40).toHex(' ').constData() << '\n';
  }
  for (const auto& [name, counts] : score)
    std::cout << name.constData() << ": " << counts.first << " / " << counts.second << '\n';
  std::cout << "all: " << right << " / " << samples.size() << '\n';
  EXPECT_GE(right, static_cast<int>(samples.size()) * 99 / 100);
}

}  // namespace
