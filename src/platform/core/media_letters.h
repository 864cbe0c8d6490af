#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "platform/core/media_volumes.h"

namespace platform {

// Which drive letter each mounted medium has, and which letter each volume
// had last, so that it gets the same one when it comes back. Plain logic: no
// disk, no clock.
//
// A volume keeps the letter it holds. A new one takes the letter it had last
// when that is free, else the first free letter from d: on that no other
// volume had last, else the first free one. A letter is free when no other
// drive (the drive map's, a medium's) holds it. When a volume goes, its letter
// goes with it, except for the drive the user has chosen: that one stays, not
// ready (its root empty), until another drive is chosen (Release).
class MediaLetters {
 public:
  struct Held {
    QString key;    // MediaVolume::key
    QString root;   // the mount point; empty while the volume is away
    QString label;  // MediaVolume::label
  };

  explicit MediaLetters(std::map<QString, QString> remembered = {}) : remembered_(std::move(remembered)) {}

  // Gives the volumes mounted now their letters. taken: the letters that
  // other drives hold (a medium on one of them moves to another letter).
  // chosen: the drive the drive list shows. True when what is remembered
  // changed.
  bool Assign(const std::vector<MediaVolume>& volumes, const QStringList& taken, const QString& chosen);
  // The user chose chosen: every letter whose volume is away, but that one,
  // is given up. True when one was.
  bool Release(const QString& chosen);

  const std::map<QString, Held>& Letters() const { return held_; }              // "e:" -> what holds it
  const std::map<QString, QString>& Remembered() const { return remembered_; }  // key -> "e:"

  // The remembered letters as a small text, one "e: KEY" a line (a "\" or
  // line break in a key written as "\\" or "\n"), and back; lines that are
  // not of that form are skipped.
  static QByteArray ToText(const std::map<QString, QString>& remembered);
  static std::map<QString, QString> FromText(const QByteArray& text);

 private:
  QString LetterFor(const QString& key, const QStringList& taken, bool keyHeld) const;

  std::map<QString, Held> held_;
  std::map<QString, QString> remembered_;
};

}  // namespace platform
