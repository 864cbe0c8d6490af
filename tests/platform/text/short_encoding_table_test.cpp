// The encoding detector on short texts (2 to 40 bytes): every line of
// data/short_samples.txt (dictionary words, interface strings, half-width
// katakana words and file names) in CP932, EUC-JP, ISO-2022-JP and UTF-8,
// scored per encoding and length band beside uchardet alone. A miss whose
// wrong reading is itself a line of the table (both readings are real
// words) is a tie and counted apart.
//
// With QUORVIN_ENCODING_TABLE_DIR set, the samples are also written there as
// files, NNNN-ENCODING.txt (bench/nkf_encoding_score.sh scores nkf on them).
#include <gtest/gtest.h>
#include <uchardet/uchardet.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/iconv_codec.h"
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
    {"ISO-2022-JP", "ISO-2022-JP-3", "ISO-2022-JP-3"},
    {"UTF-8", nullptr, "UTF-8"},
};

constexpr std::array<qsizetype, 3> kBandEnds = {8, 20, 40};
int BandOf(qsizetype size) { return size <= kBandEnds[0] ? 0 : size <= kBandEnds[1] ? 1 : 2; }
constexpr std::array<const char*, 3> kBandNames = {"2-8", "9-20", "21-40"};

struct Sample {
  const Encoding* encoding;
  QString text;
  QByteArray bytes;
};

QStringList SampleLines() {
  QFile file(QStringLiteral(QUORVIN_SHORT_SAMPLES));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

std::vector<Sample> Table(const QStringList& lines) {
  std::vector<Sample> samples;
  for (const Encoding& encoding : kEncodings) {
    for (const QString& line : lines) {
      auto bytes = platform::IconvEncode(encoding.name, line);
      if (!bytes && encoding.fallback != nullptr) bytes = platform::IconvEncode(encoding.fallback, line);
      if (bytes && bytes->size() >= 2 && bytes->size() <= kBandEnds.back())
        samples.push_back({&encoding, line, *bytes});
    }
  }
  return samples;
}

// uchardet's own answer in the decoder's names.
QByteArray UchardetAlone(const QByteArray& bytes) {
  std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                                          &uchardet_delete);
  uchardet_handle_data(detector.get(), bytes.data(), static_cast<size_t>(bytes.size()));
  uchardet_data_end(detector.get());
  const QByteArray name = QByteArray(uchardet_get_charset(detector.get())).toUpper();
  if (name == "SHIFT_JIS") return "CP932";
  if (name == "ISO-2022-JP") return "ISO-2022-JP-3";
  return name;
}

struct Counts {
  int right = 0;
  int ties = 0;
  int all = 0;
};

void Print(const char* who, const std::map<std::pair<QByteArray, int>, Counts>& counts) {
  std::printf("%-8s %-14s %-16s %-16s %-16s\n", who, "encoding", kBandNames[0], kBandNames[1], kBandNames[2]);
  for (const Encoding& encoding : kEncodings) {
    std::printf("%-8s %-14s", "", encoding.name);
    for (int band = 0; band < 3; ++band) {
      const auto it = counts.find({encoding.name, band});
      const Counts c = it == counts.end() ? Counts{} : it->second;
      std::printf(" %3d/%3d tie %-4d", c.right, c.all, c.ties);
    }
    std::printf("\n");
  }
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

TEST(ShortEncodingTable, ShortTextsAreReadInTheirEncoding) {
  const QStringList lines = SampleLines();
  ASSERT_GE(lines.size(), 200);
  const QSet<QString> words(lines.begin(), lines.end());
  const std::vector<Sample> samples = Table(lines);
  if (qEnvironmentVariableIsSet("QUORVIN_ENCODING_TABLE_DIR"))
    WriteTableTo(qEnvironmentVariable("QUORVIN_ENCODING_TABLE_DIR"), samples);

  std::map<std::pair<QByteArray, int>, Counts> ours;
  std::map<std::pair<QByteArray, int>, Counts> uchardet;
  std::map<QByteArray, Counts> perEncoding;
  for (const Sample& sample : samples) {
    const int band = BandOf(sample.bytes.size());
    const platform::DecodedText decoded = platform::DecodeText(sample.bytes);
    const bool ok = decoded.encoding.name == sample.encoding->detected;
    const bool tie = !ok && decoded.text != sample.text && words.contains(decoded.text);
    for (Counts* c : {&ours[{sample.encoding->name, band}], &perEncoding[sample.encoding->name]}) {
      c->right += ok ? 1 : 0;
      c->ties += tie ? 1 : 0;
      ++c->all;
    }
    Counts& u = uchardet[{sample.encoding->name, band}];
    u.right += UchardetAlone(sample.bytes) == sample.encoding->detected ? 1 : 0;
    ++u.all;
    if (!ok)
      std::printf("%s: %s %s read as %s: %s\n", tie ? "tie" : "miss", sample.encoding->name,
                  qPrintable(sample.text), decoded.encoding.name.constData(), qPrintable(decoded.text));
  }
  Print("ours", ours);
  Print("uchardet", uchardet);

  // Ties aside, the share read right: EUC-JP at least 95 %, CP932 99 %.
  const auto share = [&](const char* name) {
    const Counts& c = perEncoding[name];
    return 100.0 * c.right / (c.all - c.ties);
  };
  EXPECT_GE(share("EUC-JP"), 95.0);
  EXPECT_GE(share("CP932"), 99.0);
  EXPECT_GE(share("UTF-8"), 99.0);
  EXPECT_GE(share("ISO-2022-JP"), 99.0);
}

// The texts the EUC-JP ties were first seen in, interface strings whose
// hiragana, katakana and arrows read as CP932 punctuation (､ ･ ｡ ｢), and
// half-width katakana words that must stay CP932 beside them.
TEST(ShortEncodingTable, ShortEucJpKanjiAreNotHalfWidthKatakana) {
  struct Case {
    const char* utf8;
    const char* encoding;
  };
  const Case cases[] = {
      {"名前", "EUC-JP"},  {".SH 名前\n", "EUC-JP"}, {"完了", "EUC-JP"},
      {"詳細", "EUC-JP"},  {"表示(&V)", "EUC-JP"},   {"使用法: %s [OPTION]... FILES", "EUC-JP"},
      {"前へ", "EUC-JP"},  {"左揃え", "EUC-JP"},     {"左ページ", "EUC-JP"},
      {"左→右", "EUC-JP"}, {"ﾌｧｲﾙ", "CP932"},        {"ｼｽﾃﾑ", "CP932"},
      {"ﾃﾞｰﾀ", "CP932"},   {"ｱﾘｶﾞﾄｳ", "CP932"},      {"ｹﾞﾝｺｳ.TXT", "CP932"},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.utf8);
    const auto bytes = platform::IconvEncode(c.encoding, text);
    ASSERT_TRUE(bytes.has_value()) << c.utf8;
    const platform::DecodedText decoded = platform::DecodeText(*bytes);
    EXPECT_EQ(decoded.encoding.name.toStdString(), c.encoding) << c.utf8;
    EXPECT_EQ(decoded.text.toStdString(), c.utf8);
  }
}

}  // namespace
