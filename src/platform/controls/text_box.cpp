#include "platform/controls/text_box.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <algorithm>

#include "platform/ui/program_palette.h"

namespace platform {

// The widget: a plain text editor that hands keys, focus and pastes to its box.
class TextBoxEdit : public QPlainTextEdit {
 public:
  TextBoxEdit(QWidget* parent, PaneLines lines) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
    const Qt::ScrollBarPolicy bars =
        lines == PaneLines::Multi ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(bars);
    setVerticalScrollBarPolicy(bars);
    if (lines == PaneLines::Single) document()->setDocumentMargin(1);
  }

  QPointer<TextBox> owner;  // null once the box is gone

  // The editing commands and the box's own, at a point of the screen.
  void ShowContextMenu(const QPoint& globalPosition) {
    QMenu* menu = createStandardContextMenu(viewport()->mapFromGlobal(globalPosition));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setPalette(ProgramPalette());  // a window of its own: it takes no colour from the pane
    if (owner != nullptr) emit owner->ContextMenu(menu);
    menu->popup(globalPosition);
  }
  // Below the caret, where a menu opened from the keyboard appears.
  QPoint CaretPosition() const { return viewport()->mapToGlobal(cursorRect().bottomLeft()); }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    ShowContextMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : CaretPosition());
    event->accept();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (owner == nullptr || !owner->HandleKey(event)) QPlainTextEdit::keyPressEvent(event);
  }
  void focusInEvent(QFocusEvent* event) override {
    QPlainTextEdit::focusInEvent(event);
    if (owner != nullptr) emit owner->GotFocus();
  }
  // Pastes and drops go through the box's line-end model, and copies give
  // the box's Text, CR LF included.
  void insertFromMimeData(const QMimeData* source) override {
    if (owner != nullptr && source->hasText())
      owner->InsertText(source->text());
    else
      QPlainTextEdit::insertFromMimeData(source);
  }
  QMimeData* createMimeDataFromSelection() const override {
    if (owner == nullptr) return QPlainTextEdit::createMimeDataFromSelection();
    auto* data = new QMimeData;
    data->setText(owner->SelText());
    return data;
  }
};

namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kEscape = 27;

// The character code of a key, or 0 for a key that types no character.
int KeyAsciiOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  const int key = event.key();
  const bool ctrl = mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier);
  if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z) return key - Qt::Key_A + 1;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kEnter;
    case Qt::Key_Backspace:
      return kBackspace;
    case Qt::Key_Escape:
      return kEscape;
    default:
      break;
  }
  if (ctrl) return 0;
  const QList<uint> chars = event.text().toUcs4();
  if (chars.size() != 1 || chars.front() < 0x20 || chars.front() == 0x7F) return 0;
  return static_cast<int>(chars.front());
}

}  // namespace

TextBox::TextBox(QWidget* parent, PaneLines lines) : TextBox(new TextBoxEdit(parent, lines), lines) {}

TextBox::TextBox(TextBoxEdit* edit, PaneLines lines) : Control(edit), edit_(edit), lines_(lines) {
  edit->owner = this;
}

QPlainTextEdit* TextBox::Edit() const { return edit_; }

QString TextBox::Text() const { return DocumentToText(Edit()->document()->toRawText(), lineEnd_, lines_); }

void TextBox::SetText(const QString& text) {
  lineEnd_ = LineEndOf(text).value_or(kCrLf);
  Edit()->setPlainText(TextToDocument(text, lines_));
}

// Each line break before a document position adds the line end's extra
// characters to the Text position (one for CR LF).
int TextBox::ToTextPosition(int documentPosition) const {
  const int extra = static_cast<int>(lineEnd_.size()) - 1;
  if (extra == 0) return documentPosition;
  return documentPosition + extra * Edit()->document()->findBlock(documentPosition).blockNumber();
}

// A Text position inside a CR LF maps to the end of its line.
int TextBox::ToDocumentPosition(int textPosition) const {
  const QTextDocument* document = Edit()->document();
  const int last = document->characterCount() - 1;
  const int extra = static_cast<int>(lineEnd_.size()) - 1;
  if (textPosition <= 0) return 0;
  if (extra == 0) return std::min(textPosition, last);
  // The last line whose Text start is at or before the position.
  int low = 0;
  int high = document->blockCount() - 1;
  while (low < high) {
    const int mid = (low + high + 1) / 2;
    if (document->findBlockByNumber(mid).position() + extra * mid <= textPosition)
      low = mid;
    else
      high = mid - 1;
  }
  const QTextBlock block = document->findBlockByNumber(low);
  const int column = textPosition - (block.position() + extra * low);
  return block.position() + std::min(column, block.length() - 1);
}

int TextBox::SelStart() const { return ToTextPosition(Edit()->textCursor().selectionStart()); }

void TextBox::SetSelStart(int start) {
  QTextCursor cursor = Edit()->textCursor();
  cursor.setPosition(ToDocumentPosition(start));
  Edit()->setTextCursor(cursor);
}

int TextBox::SelLength() const {
  const QTextCursor cursor = Edit()->textCursor();
  return ToTextPosition(cursor.selectionEnd()) - ToTextPosition(cursor.selectionStart());
}

void TextBox::SetSelLength(int length) {
  QTextCursor cursor = Edit()->textCursor();
  const int start = cursor.selectionStart();
  const int end = ToDocumentPosition(ToTextPosition(start) + std::max(length, 0));
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  Edit()->setTextCursor(cursor);
}

QString TextBox::SelText() const {
  return DocumentToText(Edit()->textCursor().selectedText(), lineEnd_, lines_);
}

void TextBox::SetSelText(const QString& text) { InsertText(text); }

void TextBox::InsertText(const QString& text) {
  if (lines_ == PaneLines::Multi) lineEnd_ = LineEndOf(text).value_or(lineEnd_);
  QTextCursor cursor = Edit()->textCursor();
  cursor.insertText(TextToDocument(text, lines_));
  Edit()->setTextCursor(cursor);
}

bool TextBox::HandleKey(QKeyEvent* event) {
  // The windowing system turns the Menu key into a context-menu event itself.
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    edit_->ShowContextMenu(edit_->CaretPosition());
    event->accept();
    return true;
  }
  const int typed = KeyAsciiOf(*event);
  if (typed == 0) return false;
  int keyAscii = typed;
  emit KeyPress(keyAscii);
  if (keyAscii == 0) {
    event->accept();
    return true;
  }
  if (keyAscii == kEnter && lines_ == PaneLines::Single) {
    event->ignore();  // the dialog's default button takes it
    return true;
  }
  if (keyAscii == typed) return false;
  if (keyAscii == kEnter)
    InsertText(lineEnd_);
  else if (keyAscii == kBackspace)
    Edit()->textCursor().deletePreviousChar();
  else if (keyAscii >= 0x20) {
    const char32_t character = static_cast<char32_t>(keyAscii);
    InsertText(QString::fromUcs4(&character, 1));
  }
  event->accept();
  return true;
}

}  // namespace platform
