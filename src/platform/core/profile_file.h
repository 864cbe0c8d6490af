#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "platform/core/profile_document.h"

namespace platform {

// A batch of writes to one profile file, made in memory and written to the
// disk at once: the file holds either all of the batch's values or none.
class ProfileEdit {
 public:
  // Sets the value in the batch; false when it cannot be stored (see
  // ProfileDocument::SetValue), leaving the batch as it was.
  bool Write(const QString& section, const QString& key, const QString& value) {
    return doc_.SetValue(section, key, value);
  }
  // Writes the file whole through a temporary file and a rename (removing
  // temporary files an earlier crash left beside it); false, with the file as
  // it was, when that fails (a full disk, a folder that changed meanwhile).
  bool Commit();

 private:
  friend class ProfileFiles;
  ProfileEdit(QString path, ProfileDocument doc) : path_(std::move(path)), doc_(std::move(doc)) {}

  QString path_;
  ProfileDocument doc_;
};

// The profile (INI) file functions with their documented Windows behaviour:
// section and key names compared without case, blanks around keys and values
// trimmed, one pair of matching quotes around a value removed, a missing
// file, section or key giving the default, a write replacing a value where it
// stands and keeping every other line byte for byte. File encodings and the
// meaning of odd lines: see ProfileDocument.
//
// A file name without a "/" names a file in the Windows directory (matched
// without regard to case, so a WIN.INI brought over as win.ini is found);
// any other name is a host path. Reading never creates anything.
//
// A file is parsed once for the reads and the edit of one handler (the 29
// keys of the settings at start, say): the parsed file is kept until the
// event loop comes round again, and only while the file on disk is still the
// one read (same file, size, modification and change times).
class ProfileFiles {
 public:
  explicit ProfileFiles(QString windowsDirectory);

  // Copies the key's value, or the default when the key is missing or cannot
  // be read, into buffer: at most size - 1 characters (a character pair is
  // never split). Returns the number copied.
  int GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultText,
                              QString& buffer, int size, const QString& fileName) const;

  // Writes the value; non-zero on success. Returns 0 and leaves the file as it
  // was when the file is marked read-only (no write permission for anyone, or
  // none for this user), its folder cannot be written or made, the file is no
  // regular file, or the value cannot be stored (see ProfileDocument::SetValue).
  // The file is replaced whole by renaming a finished, checked copy over it,
  // so it is never left half-written or cut short; its permissions are kept.
  int WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                                const QString& fileName);

  // Starts a batch of writes to the file; nothing when the file cannot be
  // written at all (the reasons WritePrivateProfileString gives 0 for).
  std::optional<ProfileEdit> BeginEdit(const QString& fileName);

  // GetPrivateProfileString on the system profile WIN.INI.
  int GetProfileString(const QString& section, const QString& key, const QString& defaultText,
                       QString& buffer, int size) const;

  // The key's value as stored (trimmed, unquoted, not cut), or nothing when
  // the file, the section or the key is missing or cannot be read.
  std::optional<QString> ReadValue(const QString& section, const QString& key, const QString& fileName) const;

  // The host path a file name stands for.
  QString PathOf(const QString& fileName) const;

 private:
  struct Parsed;
  // The file parsed, from the cache when it is still the one on disk;
  // nothing when it is missing, no regular file, or cannot be read.
  std::shared_ptr<const ProfileDocument> Read(const QString& path) const;

  QString windowsDirectory_;
  mutable std::shared_ptr<Parsed> parsed_;  // the file read last, until the event loop comes round
};

}  // namespace platform
