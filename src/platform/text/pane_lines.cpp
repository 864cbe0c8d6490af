/*
 * Translates between a pane's Text and its document's text, swapping control characters that must
 * not break a line for visible marks. Both directions need the same PaneLines for a text to come
 * back.
 */
#include "platform/text/pane_lines.h"

namespace platform {

std::optional<QString> LineEndOf(QStringView text) {
  if (text.contains(kCrLf)) return kCrLf;
  if (text.contains(u'\n')) return kLf;
  return std::nullopt;
}

QString TextToDocument(QStringView text, PaneLines lines) {
  QString document;
  document.reserve(text.size());
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const QChar c = text[i];
    if (lines == PaneLines::Single) {
      document += c == u'\r' ? kCrMark : c == u'\n' ? kLfMark : c;
    } else if (c == u'\r') {
      if (i + 1 < size && text[i + 1] == u'\n') {
        document += u'\n';
        // Skips the LF of the pair, so CR LF makes one line break, not two.
        ++i;
      } else {
        document += kCrMark;
      }
    } else {
      // A lone LF also lands here and breaks the line.
      document += c;
    }
  }
  return document;
}

QString DocumentToText(QStringView raw, QStringView lineEnd, PaneLines lines) {
  QString text;
  // Spare room, since a separator may grow into two characters.
  text.reserve(raw.size() + raw.size() / 16);
  for (const QChar c : raw) {
    if (c == QChar::ParagraphSeparator)
      text += lineEnd;
    else if (c == kCrMark)
      text += u'\r';
    else if (c == kLfMark && lines == PaneLines::Single)
      text += u'\n';
    else
      text += c;
  }
  return text;
}

}  // namespace platform
