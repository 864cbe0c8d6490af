#pragma once

#include <QString>
#include <vector>

namespace platform {

// A pattern list such as "*.txt;*.bmp": a name matches when it matches any of
// the ";"-separated wildcards (blanks around each are ignored; an empty list
// matches every name). Letters compare without regard to case, and the
// classic rules hold:
// - "*" matches any run of characters; directly before a "." it stops short
//   of the name's last dot, so "*.txt" is about the last extension.
// - "?" matches one character other than "."; at a "." or the end of the name
//   it matches nothing ("a?.txt" matches "a.txt").
// - a "." followed by "*", "?" or nothing also matches the end of a name
//   without a dot: "*.*" matches every name, "*." the names without a dot.
class FilePattern {
 public:
  explicit FilePattern(const QString& patternList);

  bool Matches(const QString& name) const;
  bool MatchesAll() const { return matchesAll_; }

 private:
  enum class Op : char { kChar, kStar, kStarBeforeDot, kOne, kDot };
  struct Token {
    Op op;
    QChar ch;  // case-folded, for kChar
  };
  using Wildcard = std::vector<Token>;

  static Wildcard Compile(const QString& wildcard);
  static bool IsExtension(const QString& wildcard);
  static bool Match(const Wildcard& w, const QString& foldedName);

  // "*.txt" as "txt", folded: compared with the name's tail directly. Those
  // of up to four characters as their characters packed into a number, by
  // length, so that one packing of a name's tail meets all of them.
  struct Packed {
    qsizetype length;
    std::vector<quint64> values;
  };
  std::vector<Packed> packed_;
  std::vector<QString> longExtensions_;
  std::vector<Wildcard> wildcards_;
  bool matchesAll_ = false;
};

}  // namespace platform
