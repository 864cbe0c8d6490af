/*
 * Decides in memory which drive letter each volume gets. Assign first clears stale entries from
 * held_, then walks the volumes, keeping a held letter or asking LetterFor for one. held_ goes by
 * letter and tells who has it now; remembered_ goes by volume key and outlasts the mount, and
 * ToText and FromText carry it to text and back.
 */
#include "platform/core/media_letters.h"

#include <algorithm>
#include <set>

namespace platform {
namespace {

QString Letter(char c) { return QString(QLatin1Char(c)) + QLatin1Char(':'); }

bool IsDriveName(const QString& text) {
  return text.size() == 2 && text[0] >= QLatin1Char('a') && text[0] <= QLatin1Char('z') &&
         text[1] == QLatin1Char(':');
}

}  // namespace

QString MediaLetters::LetterFor(const QString& key, const QStringList& taken, bool keyHeld) const {
  // An entry whose volume is away still blocks its letter until it is released.
  const auto isFree = [&](const QString& letter) { return !taken.contains(letter) && !held_.count(letter); };
  if (!keyHeld) {  // a second volume under the same key does not take the first one's letter
    const auto last = remembered_.find(key);
    if (last != remembered_.end() && isFree(last->second)) return last->second;
  }
  std::set<QString> othersLast;
  for (const auto& [otherKey, letter] : remembered_)
    if (otherKey != key) othersLast.insert(letter);
  // The first pass skips letters other volumes had last, the second accepts them: if d: was
  // another's and e: is free, e: is given, and d: only when nothing else is left.
  for (const bool sparingOthers : {true, false}) {
    for (char c = 'd'; c <= 'z'; ++c) {
      const QString letter = Letter(c);
      if (isFree(letter) && !(sparingOthers && othersLast.count(letter))) return letter;
    }
  }
  return {};
}

bool MediaLetters::Assign(const std::vector<MediaVolume>& volumes, const QStringList& taken,
                          const QString& chosen) {
  // Letters that another drive took, and volumes that went away.
  for (auto it = held_.begin(); it != held_.end();) {
    const bool present = std::any_of(volumes.begin(), volumes.end(),
                                     [&](const MediaVolume& v) { return v.key == it->second.key; });
    // A letter another drive took is dropped even if it is the chosen one; being chosen only
    // protects against the volume's absence.
    if (taken.contains(it->first) || (!present && it->first != chosen)) {
      it = held_.erase(it);
      continue;
    }
    if (!present) it->second.root.clear();  // the chosen drive: not ready until the user leaves it
    ++it;
  }

  bool rememberedChanged = false;
  std::set<QString> seen;  // letters given to a volume in this pass
  for (const MediaVolume& volume : volumes) {
    // Two volumes may share a key. The first takes d:, which enters seen, so the second cannot
    // match d: again and finds its own entry or asks for a new letter.
    auto holder = std::find_if(held_.begin(), held_.end(), [&](const auto& h) {
      return h.second.key == volume.key && !seen.count(h.first);
    });
    const bool keyHeld =
        std::any_of(held_.begin(), held_.end(), [&](const auto& h) { return h.second.key == volume.key; });
    QString letter;
    if (holder != held_.end()) {
      letter = holder->first;
    } else {
      letter = LetterFor(volume.key, taken, keyHeld);
      if (letter.isEmpty()) continue;  // every letter is taken
      // Only the first volume under a key is remembered; a second would overwrite its letter.
      if (!keyHeld) {
        // A key not yet known reads as an empty string here, which differs from the letter and so
        // counts as a change.
        rememberedChanged |= remembered_[volume.key] != letter;
        remembered_[volume.key] = letter;
      }
    }
    // Written even for a letter already held, to refresh the root and label. The result does not
    // report such changes, only those to remembered_.
    held_[letter] = {volume.key, volume.mountPoint, volume.label};
    seen.insert(letter);
  }
  return rememberedChanged;
}

bool MediaLetters::Release(const QString& chosen) {
  const auto before = held_.size();
  std::erase_if(held_, [&](const auto& h) { return h.second.root.isEmpty() && h.first != chosen; });
  return held_.size() != before;
}

QByteArray MediaLetters::ToText(const std::map<QString, QString>& remembered) {
  QByteArray text = "# The drive letter each removable volume had last: letter, blank, volume.\n";
  for (const auto& [key, letter] : remembered) {
    QString escaped = key;
    // Backslashes are doubled before line breaks are replaced; the other way round, the backslash
    // of a new "\n" would be doubled too.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text += letter.toUtf8() + ' ' + escaped.toUtf8() + '\n';
  }
  return text;
}

std::map<QString, QString> MediaLetters::FromText(const QByteArray& text) {
  std::map<QString, QString> remembered;
  for (const QByteArray& line : text.split('\n')) {
    const QString letter = QString::fromUtf8(line.left(2)).toLower();
    // The shortest valid line has four bytes, as in "e: K". The size test comes first so that
    // line[2] exists; the "#" heading and the empty piece after the last line break are skipped
    // here.
    if (line.size() < 4 || line[2] != ' ' || !IsDriveName(letter)) continue;
    const QString escaped = QString::fromUtf8(line.mid(3));
    QString key;
    for (qsizetype i = 0; i < escaped.size(); ++i) {
      // Pairs are read from left to right, so a doubled backslash before an "n" gives a backslash
      // and an "n", not a line break. A single backslash at the end stays as it is.
      if (escaped[i] == QLatin1Char('\\') && i + 1 < escaped.size()) {
        ++i;
        key += escaped[i] == QLatin1Char('n') ? QLatin1Char('\n') : escaped[i];
      } else {
        key += escaped[i];
      }
    }
    // When a key appears twice, the later line wins.
    remembered[key] = letter;
  }
  return remembered;
}

}  // namespace platform
