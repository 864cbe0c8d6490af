/*
 * Sorts the wildcards of a semicolon-separated list by how cheaply they can be tested, then
 * matches names against them. Short plain extensions become packed numbers, longer ones stay
 * strings, and the rest are compiled to tokens. Matches tries them in that order and folds the
 * whole name only when compiled wildcards exist. The constructor fills the tables and Matches only
 * reads them.
 */
#include "platform/core/files/file_pattern.h"

#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <utility>

namespace platform {
namespace {

// One character case-folded, ASCII without a table.
QChar Folded(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return QChar(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
  return c.toCaseFolded();
}

// Four characters of 16 bits fill a quint64; a fifth would push the first one out.
constexpr qsizetype kMaxPacked = 4;

// The folded characters of chars[0..length), 16 bits each.
quint64 Pack(const QChar* chars, qsizetype length) {
  // "TXT" and "txt" both give 0x007400780074.
  quint64 packed = 0;
  for (qsizetype i = 0; i < length; ++i) packed = packed << 16 | Folded(chars[i]).unicode();
  return packed;
}

}  // namespace

FilePattern::FilePattern(const QString& patternList) {
  std::vector<QString> extensions;
  for (const QString& piece : patternList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString wildcard = piece.trimmed();
    if (wildcard.isEmpty()) continue;
    if (wildcard == QLatin1String("*") || wildcard == QLatin1String("*.*")) matchesAll_ = true;
    if (IsExtension(wildcard))
      extensions.push_back(wildcard.mid(2).toCaseFolded());
    else
      wildcards_.push_back(Compile(wildcard));
  }
  // An empty list, or one of only separators and blanks such as "; ;", matches every name.
  if (wildcards_.empty() && extensions.empty()) matchesAll_ = true;
  for (const QString& e : extensions) {
    if (e.size() > kMaxPacked) {
      longExtensions_.push_back(e);
      continue;
    }
    // Values are grouped by length, so Matches packs a name's tail once per length, however many
    // extensions share it.
    auto same =
        std::find_if(packed_.begin(), packed_.end(), [&](const Packed& p) { return p.length == e.size(); });
    if (same == packed_.end()) same = packed_.insert(packed_.end(), Packed{e.size(), {}});
    same->values.push_back(Pack(e.constData(), e.size()));
  }
}

// "*." and then plain characters without a dot: by the rules above such a
// wildcard matches exactly the names whose last extension is those characters.
bool FilePattern::IsExtension(const QString& wildcard) {
  // "*.txt" qualifies; "*.tar.gz" has a second dot and is compiled instead, as is a bare "*.".
  if (wildcard.size() < 3 || !wildcard.startsWith(QLatin1String("*."))) return false;
  for (qsizetype i = 2; i < wildcard.size(); ++i) {
    const QChar c = wildcard[i];
    if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('.')) return false;
  }
  return true;
}

FilePattern::Wildcard FilePattern::Compile(const QString& wildcard) {
  Wildcard w;
  for (qsizetype i = 0; i < wildcard.size(); ++i) {
    const QChar c = wildcard[i];
    // A null character stands for the end of the wildcard, which the test for a final dot below
    // relies on.
    const QChar next = i + 1 < wildcard.size() ? wildcard[i + 1] : QChar();
    if (c == QLatin1Char('*')) {
      // "*.t?t" becomes kStarBeforeDot, the dot as kChar, t, kOne, t, while "a.*" becomes a, kDot,
      // kStar.
      w.push_back({next == QLatin1Char('.') ? Op::kStarBeforeDot : Op::kStar, {}});
    } else if (c == QLatin1Char('?')) {
      w.push_back({Op::kOne, {}});
    } else if (c == QLatin1Char('.') &&
               (next.isNull() || next == QLatin1Char('*') || next == QLatin1Char('?'))) {
      w.push_back({Op::kDot, {}});
    } else {
      w.push_back({Op::kChar, c.toCaseFolded()});
    }
  }
  return w;
}

bool FilePattern::Matches(const QString& name) const {
  if (matchesAll_) return true;
  // An extension holds no dot, so the name's last extension is it exactly
  // when the name ends in "." and it: no search for the last dot.
  const qsizetype n = name.size();
  for (const Packed& p : packed_) {
    // The length test comes first to keep the index from going negative. For "a.txt" and length 3
    // the dot is looked for at index 1.
    if (n <= p.length || name[n - p.length - 1] != QLatin1Char('.')) continue;
    const quint64 tail = Pack(name.constData() + (n - p.length), p.length);
    if (std::find(p.values.begin(), p.values.end(), tail) != p.values.end()) return true;
  }
  for (const QString& wanted : longExtensions_) {
    const qsizetype length = wanted.size();
    if (n <= length || name[n - length - 1] != QLatin1Char('.')) continue;
    const QChar* tail = name.constData() + (n - length);
    qsizetype i = 0;
    while (i < length && Folded(tail[i]) == wanted[i]) ++i;
    if (i == length) return true;
  }
  if (wildcards_.empty()) return false;
  const QString folded = name.toCaseFolded();
  for (const Wildcard& w : wildcards_)
    if (Match(w, folded)) return true;
  return false;
}

// Tabulates, from the last token backwards, which name positions the rest of
// the wildcard matches from; linear in tokens times characters, whatever the
// stars.
bool FilePattern::Match(const Wildcard& w, const QString& name) {
  const qsizetype n = name.size();
  qsizetype lastDot = name.lastIndexOf(QLatin1Char('.'));
  // In a name without a dot, a star before a dot may run to the end.
  if (lastDot < 0) lastDot = n;
  const QChar dot(QLatin1Char('.'));
  QVarLengthArray<char, 260> rowA(n + 1), rowB(n + 1);
  char* next = rowA.data();
  char* cur = rowB.data();
  // With no tokens left, only the end of the name matches, so the rows have n + 1 cells.
  for (qsizetype j = 0; j <= n; ++j) next[j] = j == n;
  for (auto t = w.rbegin(); t != w.rend(); ++t) {
    // Right to left, because the star cases read cur[j + 1] from the row being filled.
    for (qsizetype j = n; j >= 0; --j) {
      const bool more = j < n;
      switch (t->op) {
        case Op::kChar:
          cur[j] = more && name[j] == t->ch && next[j + 1];
          break;
        case Op::kStar:
          cur[j] = next[j] || (more && cur[j + 1]);
          break;
        case Op::kStarBeforeDot:
          // This star takes characters only before the last dot: in "a.b.c" it can pass "a.b" but
          // not the dot at 3.
          cur[j] = next[j] || (more && j < lastDot && cur[j + 1]);
          break;
        case Op::kOne:
          // Takes one character that is not a dot, or nothing at a dot or the end, so "ab?.txt"
          // matches "ab.txt".
          cur[j] = (more && name[j] != dot && next[j + 1]) || ((!more || name[j] == dot) && next[j]);
          break;
        case Op::kDot:
          // Also matches nothing at the end of the name, so "readme.*" matches "readme".
          cur[j] = (more && name[j] == dot && next[j + 1]) || (!more && next[j]);
          break;
      }
    }
    // The finished row becomes next for the token before it; after the last swap, next[0] answers
    // for the whole wildcard and name.
    std::swap(cur, next);
  }
  return next[0];
}

}  // namespace platform
