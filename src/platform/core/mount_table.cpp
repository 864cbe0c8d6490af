/*
 * Turns the text of a mountinfo file into mount entries. ReadMountTable reads the file whole,
 * ParseMountInfo cuts it into lines, and ParseLine picks the fields by position and drops a line
 * that does not fit. Fields are views into the text until UnescapeMountField copies them, so the
 * text must outlive the parsing.
 */
#include "platform/core/mount_table.h"

#include <QFile>
#include <charconv>

namespace platform {
namespace {

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The fields of a line, split at blanks (the kernel escapes blanks inside).
std::vector<QByteArrayView> Fields(QByteArrayView line) {
  std::vector<QByteArrayView> fields;
  qsizetype start = -1;
  // Runs one step past the last character: the end counts as a blank and closes the last field.
  // Runs of blanks give no empty fields.
  for (qsizetype i = 0; i <= line.size(); ++i) {
    const bool blank = i == line.size() || line[i] == ' ' || line[i] == '\t';
    if (blank && start >= 0) {
      fields.push_back(line.sliced(start, i - start));
      start = -1;
    } else if (!blank && start < 0) {
      start = i;
    }
  }
  return fields;
}

// The number must fill the field: "12x" stops before its end and is refused, as are an empty
// field, an overflow and a negative number.
bool ParseNumber(QByteArrayView field, int& value) {
  const char* end = field.data() + field.size();
  const auto [last, error] = std::from_chars(field.data(), end, value);
  return error == std::errc() && last == end && value >= 0;
}

bool ParseLine(QByteArrayView line, MountEntry& entry) {
  const std::vector<QByteArrayView> fields = Fields(line);
  // id, parent, major:minor, root, mount point, options, optional fields...,
  // "-", type, source, super options (the last may be missing on old kernels).
  size_t separator = 6;
  while (separator < fields.size() && fields[separator] != "-") ++separator;
  // Without a "-" separator equals the field count and the line fails here. Passing also proves
  // that fields 0 to 5 exist, as the search starts at 6.
  if (separator + 2 >= fields.size()) return false;
  if (!ParseNumber(fields[0], entry.id) || !ParseNumber(fields[1], entry.parentId)) return false;
  entry.root = UnescapeMountField(fields[3]);
  entry.mountPoint = UnescapeMountField(fields[4]);
  entry.fsType = UnescapeMountField(fields[separator + 1]);
  entry.source = UnescapeMountField(fields[separator + 2]);
  return true;
}

}  // namespace

// One pass, so decoded text is not decoded again: "\134040" gives a backslash (64 + 24 + 4 = 92)
// followed by "040", not a blank.
QByteArray UnescapeMountField(QByteArrayView field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) &&
        IsOctal(field[i + 3])) {
      const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      // Three octal digits reach 511 ("\777"); what does not fit a byte is copied as it stands.
      if (value <= 0xff) {
        out.append(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.append(field[i]);
  }
  return out;
}

std::vector<MountEntry> ParseMountInfo(QByteArrayView text) {
  std::vector<MountEntry> entries;
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = text.indexOf('\n', start);
    if (end < 0) end = text.size();
    // A new entry for each line, since ParseLine may have filled in the id before it fails.
    MountEntry entry;
    if (ParseLine(text.sliced(start, end - start), entry)) entries.push_back(std::move(entry));
    start = end + 1;
  }
  return entries;
}

std::vector<MountEntry> ReadMountTable(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return ParseMountInfo(file.readAll());  // a proc file has no size: read to its end
}

}  // namespace platform
