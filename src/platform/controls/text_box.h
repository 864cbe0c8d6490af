#pragma once

#include <QString>

#include "platform/controls/control.h"
#include "platform/text/pane_lines.h"

class QKeyEvent;
class QMenu;
class QPlainTextEdit;

namespace platform {

class TextBoxEdit;

// A text box: multi-line with both scroll bars and no word wrap, or a single
// line (the dialogs' entry fields).
//
// Text, SelStart and SelLength count characters of the Text the box gives
// back. A multi-line box shows a line break at CR LF and at a lone LF and
// keeps the line end of the text last put into it (by Text, SelText or a
// paste): CR LF when that text holds any, else LF when it holds any; a text
// without line ends keeps the box's line end, except that Text sets CR LF.
// Its lines, typed line breaks included, are joined by that line end, so
// CR LF counts two characters. A lone CR is one character, shown as a mark.
// A single-line box shows CR and LF as marks and never breaks a line.
//
// KeyPress is raised for every typed character with its code (Ctrl+letter
// gives 1 to 26, Enter 13, Backspace 8, Escape 27) before the box acts on
// it; a handler that sets the code to 0 swallows the key, one that sets
// another code types that character instead. In a single-line box Enter
// then goes on to the dialog.
//
// A right click, the Menu key or Shift+F10 opens the box's context menu: the
// editing commands, then whatever ContextMenu's handlers add to it. The menu
// is open (not yet chosen from) when the handlers have run, and deletes
// itself when it closes.
class TextBox : public Control {
  Q_OBJECT
 public:
  explicit TextBox(QWidget* parent, PaneLines lines = PaneLines::Multi);

  QString Text() const;
  void SetText(const QString& text);

  int SelStart() const;
  void SetSelStart(int start);  // also empties the selection
  int SelLength() const;
  void SetSelLength(int length);
  QString SelText() const;
  void SetSelText(const QString& text);  // replaces the selection; the caret ends after it

  // "\r\n" or "\n": the line end that joins the lines of Text.
  QString LineEnd() const { return lineEnd_; }

 signals:
  void GotFocus();
  void KeyPress(int& keyAscii);
  void ContextMenu(QMenu* menu);

 private:
  friend class TextBoxEdit;

  TextBox(TextBoxEdit* edit, PaneLines lines);
  QPlainTextEdit* Edit() const;
  int ToTextPosition(int documentPosition) const;
  int ToDocumentPosition(int textPosition) const;
  void InsertText(const QString& text);
  bool HandleKey(QKeyEvent* event);  // true when the key is dealt with

  TextBoxEdit* edit_;  // owned by its Qt parent
  PaneLines lines_;
  QString lineEnd_ = kCrLf;
};

}  // namespace platform
