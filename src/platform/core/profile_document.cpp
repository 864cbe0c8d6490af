#include "platform/core/profile_document.h"

#include <QStringDecoder>
#include <algorithm>

#include "platform/core/strict_codec.h"

namespace platform {
namespace {

const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

QStringView TrimBlanks(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.sliced(begin, end - begin);
}

QStringView Unquote(QStringView value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    return value.sliced(1, value.size() - 2);
  return value;
}

// Case folding keeps the length of the names compared here (ASCII and the
// BMP letters of real INI files), so a length check first rejects most lines.
bool SameName(QStringView a, QStringView b) {
  return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

bool HasLineBreakOrNul(const QString& text) {
  return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

bool IsStorableName(const QString& name) {
  return !name.isEmpty() && TrimBlanks(name).size() == name.size() && !HasLineBreakOrNul(name) &&
         name.isValidUtf16();
}

// The text after a UTF-16 byte-order mark, as UTF-8; nothing when it is not
// valid UTF-16 (an odd byte count, a lone surrogate).
std::optional<QByteArray> Utf16AsUtf8(QByteArrayView bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  QString text(bytes.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const auto hi = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 0 : 1)]);
    const auto lo = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 1 : 0)]);
    text[i] = QChar(char16_t(hi << 8 | lo));
  }
  if (!text.isValidUtf16()) return std::nullopt;
  return text.toUtf8();
}

QByteArray Utf8AsUtf16(const QByteArray& utf8, bool bigEndian) {
  // A U+FEFF the file's text starts with is text: the decoder must not take it for a mark.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  const QString text = decoder.decode(utf8);
  QByteArray out;
  out.reserve(2 * (text.size() + 1));
  const auto put = [&](char16_t c) {
    out.append(char(bigEndian ? c >> 8 : c & 0xFF));
    out.append(char(bigEndian ? c & 0xFF : c >> 8));
  };
  put(0xFEFF);
  for (QChar c : text) put(c.unicode());
  return out;
}

}  // namespace

ProfileDocument ProfileDocument::Parse(QByteArray bytes) {
  ProfileDocument doc;
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    const bool bigEndian = bytes.startsWith("\xFE\xFF");
    std::optional<QByteArray> utf8 = Utf16AsUtf8(QByteArrayView(bytes).sliced(2), bigEndian);
    if (!utf8) {
      doc.editable_ = false;  // nothing in it can be read, and writing would garble it
      doc.unreadable_ = std::move(bytes);
      return doc;
    }
    doc = Parse(std::move(*utf8));
    doc.encoding_ = bigEndian ? Encoding::kUtf16Be : Encoding::kUtf16Le;
    return doc;
  }
  doc.encoding_ = IsValidUtf8(bytes) ? Encoding::kUtf8 : Encoding::kCp932;
  doc.source_ = bytes;  // shared, never changed: the lines point into it
  doc.lines_.reserve(bytes.count('\n') + 1);
  // The two usual line ends are shared by all lines that have them.
  static const QByteArray kCrLf = QByteArrayLiteral("\r\n");
  static const QByteArray kLf = QByteArrayLiteral("\n");
  bool lineEndKnown = false;
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    const qsizetype newline = bytes.indexOf('\n', pos);
    qsizetype contentEnd = newline < 0 ? bytes.size() : newline;
    const qsizetype next = newline < 0 ? bytes.size() : newline + 1;
    if (newline >= 0 && contentEnd > pos && bytes.at(contentEnd - 1) == '\r') --contentEnd;
    // The line refers to the file's bytes, kept by the document, instead of
    // copying them: most lines of a large file are never edited.
    QByteArray content = QByteArray::fromRawData(doc.source_.constData() + pos, contentEnd - pos);
    const qsizetype endSize = next - contentEnd;
    QByteArray end = endSize == 2 ? kCrLf : endSize == 1 ? kLf : QByteArray();
    if (!lineEndKnown && !end.isEmpty()) {
      doc.lineEnd_ = end;
      lineEndKnown = true;
    }
    const bool byteOrderMark = pos == 0 && doc.encoding_ == Encoding::kUtf8 && content.startsWith(kUtf8Bom);
    doc.lines_.push_back(doc.ParseLine(std::move(content), std::move(end), byteOrderMark ? 3 : 0));
    pos = next;
  }
  return doc;
}

ProfileDocument::Line ProfileDocument::ParseLine(QByteArray bytes, QByteArray end, qsizetype skip) const {
  Line line{std::move(bytes), std::move(end), Kind::kOther, false, {}, 0};
  const QByteArrayView text = QByteArrayView(line.bytes).sliced(skip);
  if (text.contains('\0') || (encoding_ == Encoding::kCp932 && !IsValidCp932(text))) return line;
  qsizetype begin = 0;
  while (begin < text.size() && IsBlankByte(text[begin])) ++begin;
  line.blank = begin == text.size();
  if (line.blank || text[begin] == ';') return line;  // ";" starts a comment
  if (text[begin] == '[') {
    // "]" can be a CP932 second byte: look for it in the decoded text. A
    // header without its closing bracket is no header.
    const QString header = Decode(text.sliced(begin));
    const qsizetype close = header.indexOf(u']');
    if (close > 0) {
      line.kind = Kind::kSection;
      line.name = TrimBlanks(QStringView(header).sliced(1, close - 1)).toString();
    }
    return line;
  }
  const qsizetype equals = text.indexOf('=', begin);
  if (equals < 0) return line;
  line.name = TrimBlanks(Decode(text.sliced(begin, equals - begin))).toString();
  if (line.name.isEmpty()) return line;
  line.kind = Kind::kKey;
  line.valueStart = skip + equals + 1;
  return line;
}

QString ProfileDocument::Decode(QByteArrayView bytes) const {
  // CP932 lines were checked when parsed; a part cut at a one-byte character decodes too.
  if (encoding_ != Encoding::kCp932) return QString::fromUtf8(bytes);
  return DecodeCp932(bytes).value_or(QString());
}

std::optional<qsizetype> ProfileDocument::FindSection(QStringView section) const {
  for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i)
    if (lines_[i].kind == Kind::kSection && SameName(lines_[i].name, section)) return i;
  return std::nullopt;
}

std::optional<qsizetype> ProfileDocument::FindKey(QStringView section, QStringView key) const {
  bool inSection = false;
  for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
    const Line& line = lines_[i];
    if (line.kind == Kind::kSection)
      inSection = SameName(line.name, section);
    else if (inSection && line.kind == Kind::kKey && SameName(line.name, key))
      return i;
  }
  return std::nullopt;
}

std::optional<QString> ProfileDocument::Value(QStringView section, QStringView key) const {
  const std::optional<qsizetype> at = FindKey(section, key);
  if (!at) return std::nullopt;
  const Line& line = lines_[*at];
  return Unquote(TrimBlanks(Decode(QByteArrayView(line.bytes).sliced(line.valueStart)))).toString();
}

std::optional<QByteArray> ProfileDocument::Encode(const QString& text) const {
  if (encoding_ != Encoding::kCp932) return text.toUtf8();
  return EncodeCp932(text);
}

bool ProfileDocument::ConvertToUtf8() {
  std::vector<QByteArray> converted;
  converted.reserve(lines_.size());
  for (const Line& line : lines_) {
    std::optional<QString> text = DecodeCp932(line.bytes);
    if (!text) return false;  // carrying it over as it is would make the file unreadable
    converted.push_back(text->toUtf8());
  }
  // Parsed again: a value's byte offset moves with the names before it.
  encoding_ = Encoding::kUtf8;
  for (size_t i = 0; i < lines_.size(); ++i)
    lines_[i] = ParseLine(std::move(converted[i]), std::move(lines_[i].end), 0);
  return true;
}

void ProfileDocument::InsertLine(qsizetype at, Line line) {
  // The line before an added one may be the file's last line without a line
  // end. If it ends in a CR, only CR LF keeps that CR part of the line.
  if (at > 0 && lines_[at - 1].end.isEmpty())
    lines_[at - 1].end = lines_[at - 1].bytes.endsWith('\r') ? QByteArrayLiteral("\r\n") : lineEnd_;
  line.end = lineEnd_;
  lines_.insert(lines_.begin() + at, std::move(line));
}

bool ProfileDocument::SetValue(const QString& section, const QString& key, const QString& value) {
  if (!IsStorableName(section) || section.contains(u']') || !IsStorableName(key) || key.contains(u'=') ||
      key.startsWith(u'[') || key.startsWith(u';') || HasLineBreakOrNul(value) || !value.isValidUtf16() ||
      !editable_)
    return false;
  // UTF-8 and UTF-16 hold every character: the edit cannot fail.
  if (encoding_ != Encoding::kCp932) {
    Apply(section, key, value);
    return true;
  }
  // The edit is made on a copy (its lines share their bytes) and taken only when it succeeds.
  ProfileDocument next = *this;
  if (!next.Encode(section + key + value) && !next.ConvertToUtf8()) return false;
  next.Apply(section, key, value);
  // A CP932 file whose bytes all became valid UTF-8 would be read as UTF-8
  // next time: make it UTF-8 for real.
  if (next.encoding_ == Encoding::kCp932 && next.AllLinesAreUtf8() && !next.ConvertToUtf8()) return false;
  *this = std::move(next);
  return true;
}

bool ProfileDocument::AllLinesAreUtf8() const {
  return std::all_of(lines_.begin(), lines_.end(), [](const Line& line) { return IsValidUtf8(line.bytes); });
}

void ProfileDocument::Apply(const QString& section, const QString& key, const QString& value) {
  const QByteArray encodedValue = *Encode(value);

  if (std::optional<qsizetype> at = FindKey(section, key)) {
    // Keep the key as spelled in the file and the blanks around "=".
    Line& line = lines_[*at];
    qsizetype valueStart = line.valueStart;
    while (valueStart < line.bytes.size() && IsBlankByte(line.bytes[valueStart])) ++valueStart;
    line.bytes = line.bytes.first(valueStart) + encodedValue;
    return;
  }
  const QByteArray encodedKey = *Encode(key);
  const Line keyLine{encodedKey + '=' + encodedValue, {}, Kind::kKey, false, key, encodedKey.size() + 1};
  if (std::optional<qsizetype> header = FindSection(section)) {
    // After the section's last line that is not blank, so a blank line
    // before the next section stays where it is.
    qsizetype at = *header + 1;
    for (qsizetype i = at; i < qsizetype(lines_.size()) && lines_[i].kind != Kind::kSection; ++i)
      if (!lines_[i].blank) at = i + 1;
    InsertLine(at, keyLine);
    return;
  }
  // A new section goes at the end, after a blank line when the file has any.
  const auto atEnd = [this] { return qsizetype(lines_.size()); };
  if (!lines_.empty() && !lines_.back().blank) InsertLine(atEnd(), {{}, {}, Kind::kOther, true, {}, 0});
  InsertLine(atEnd(), {'[' + *Encode(section) + ']', {}, Kind::kSection, false, section, 0});
  InsertLine(atEnd(), keyLine);
}

QByteArray ProfileDocument::ToBytes() const {
  if (!editable_) return unreadable_;
  qsizetype size = 0;
  for (const Line& line : lines_) size += line.bytes.size() + line.end.size();
  QByteArray out;
  out.reserve(size);
  for (const Line& line : lines_) {
    out += line.bytes;
    out += line.end;
  }
  if (IsUtf16()) return Utf8AsUtf16(out, encoding_ == Encoding::kUtf16Be);
  return out;
}

}  // namespace platform
