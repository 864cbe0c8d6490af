#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

// How a text pane's Text maps onto the widget's document, whose blocks are
// its lines. A multi-line pane breaks lines at CR LF and at a lone LF and
// gives them back joined by its line end; a lone CR stays one character,
// shown as a mark. A single-line pane holds one line: CR and LF are marks.
//
// A mark stands for its control character wherever it appears: a text that
// holds the mark characters themselves reads them back as CR and LF.
inline constexpr QChar kCrMark = QChar(0x240D);  // SYMBOL FOR CARRIAGE RETURN
inline constexpr QChar kLfMark = QChar(0x240A);  // SYMBOL FOR LINE FEED

enum class PaneLines { Multi, Single };

inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kLf = QStringLiteral("\n");

// The line end a text brings: CR LF when it holds any, else LF when it holds
// any, else none.
std::optional<QString> LineEndOf(QStringView text);

// The document text (lines separated by '\n') that shows a Text.
QString TextToDocument(QStringView text, PaneLines lines);

// The Text of a document's raw text (lines separated by U+2029, as
// QTextDocument::toRawText and QTextCursor::selectedText give them).
QString DocumentToText(QStringView raw, QStringView lineEnd, PaneLines lines);

}  // namespace platform
