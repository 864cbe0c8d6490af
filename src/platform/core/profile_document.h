#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace platform {

// The lines of one profile (INI) file and what each of them means. Every line
// keeps its raw bytes and its own line end, so a line that no edit touches is
// written back byte for byte, whatever it holds.
//
// A file that starts with a UTF-16 byte-order mark (as Windows editors save
// "Unicode" files) is read and written back as UTF-16 in its byte order, with
// its mark; one that is not valid UTF-16 after its mark cannot be edited. Of
// the others, a file that is valid UTF-8 is read as UTF-8, any other as CP932.
// A line that cannot be decoded, or holds a NUL byte, means nothing: it is
// neither a section nor a key, and it is kept as it is.
class ProfileDocument {
 public:
  enum class Encoding { kUtf8, kCp932, kUtf16Le, kUtf16Be };

  static ProfileDocument Parse(QByteArray bytes);

  Encoding encoding() const { return encoding_; }

  // The key's value with the blanks around it trimmed and one pair of
  // matching quotes removed; nothing when the section or the key is missing.
  // Names are compared without regard to case; the first match counts.
  std::optional<QString> Value(QStringView section, QStringView key) const;

  // Replaces the key's value where it stands, or adds the key at the end of
  // its section, or the section at the end of the file. Text the file's
  // encoding cannot hold turns the whole file into UTF-8. Returns false, and
  // leaves the document as it was, when the names or the value cannot form a
  // line (empty or padded names, line breaks, NUL, "=" in a key, "]" in a
  // section), when a CP932 file holds a line that cannot be carried over, or
  // when a UTF-16 file is not valid UTF-16.
  bool SetValue(const QString& section, const QString& key, const QString& value);

  QByteArray ToBytes() const;

 private:
  enum class Kind { kOther, kSection, kKey };
  struct Line {
    QByteArray bytes;  // without the line end
    QByteArray end;    // "\r\n", "\n", or empty on a last line without one
    Kind kind = Kind::kOther;
    bool blank = false;
    QString name;              // section or key name, trimmed
    qsizetype valueStart = 0;  // a key's value: the bytes from here on
  };

  // Structure is found in the bytes: in UTF-8 and CP932 alike a blank, "="
  // or ";" byte is that character (CP932 second bytes are 0x40 and above),
  // and the first byte after blanks starts a character. Only names, headers
  // and a value being read are decoded, so a huge line costs little.
  Line ParseLine(QByteArray bytes, QByteArray end, qsizetype skip) const;
  QString Decode(QByteArrayView bytes) const;
  std::optional<QByteArray> Encode(const QString& text) const;
  std::optional<qsizetype> FindKey(QStringView section, QStringView key) const;
  std::optional<qsizetype> FindSection(QStringView section) const;
  void Apply(const QString& section, const QString& key, const QString& value);
  bool AllLinesAreUtf8() const;
  bool ConvertToUtf8();
  void InsertLine(qsizetype at, Line line);

  bool IsUtf16() const { return encoding_ == Encoding::kUtf16Le || encoding_ == Encoding::kUtf16Be; }

  // The bytes parsed, which the lines not edited since refer to (their bytes
  // are QByteArray::fromRawData of a part of it): never changed, so that it
  // keeps its place in memory while any copy of the document lives.
  QByteArray source_;
  // The lines of a UTF-16 file are held as UTF-8 and turned back on writing.
  std::vector<Line> lines_;
  Encoding encoding_ = Encoding::kUtf8;
  bool editable_ = true;
  QByteArray unreadable_;  // the bytes of a file that is not valid UTF-16 after its mark, kept as they are
  QByteArray lineEnd_ = QByteArrayLiteral("\r\n");  // for added lines
};

}  // namespace platform
