/*
 * Builds the About box in its constructor, runs it modally from Show, and closes it from the OK
 * handler, which lets Show return.
 */
#include "dialogs/about.h"

#include <QColor>

#include "platform/picture/picture.h"
#include "platform/ui/classic_colors.h"
#include "platform/ui/program_icon.h"

namespace {

void Define(platform::Label& label, const QString& caption, int left, int top, int width, int height) {
  label.SetBackColor(platform::kLightGrey);
  label.SetCaption(caption);
  label.Move(left, top, width, height);
}

}  // namespace

// Form's initializer in the class reads owner_, so owner_ must stay declared before it.
About_frm::About_frm(QWidget* owner) : owner_(owner) {
  Form.SetCaption(QStringLiteral("About"));
  Form.SetBackColor(platform::kLightGrey);
  Form.SetDesignSize(4215, 2760);
  Form.SetLeft(1200);
  Form.SetTop(2250);
  Form.SetWidth(4215);
  Form.SetHeight(2760);
  Panel3D1.Move(120, 120, 3975, 2535);
  // In twips, 15 to a pixel at 96 dpi: 480 is 32 pixels, the icon's own size.
  Picture1.Move(240, 240, 480, 480);
  Picture1.SetPicture(platform::Picture::FromIcon(platform::ProgramIconImage()));
  Picture1.SetTabStop(true);
  Define(Label1, QStringLiteral("Quorvin!! Ver0.90"), 840, 240, 2895, 375);
  Define(Label2, QStringLiteral("ﾌｧｲﾙﾌﾞﾗｳｻﾞ・ｸｲｯｸﾋﾞｭｰｱ"), 840, 840, 2895, 375);
  Define(Label3, QStringLiteral("Linux 版 (Qt 6)"), 840, 1320, 2775, 375);
  Command1.SetCaption(QStringLiteral("OK"));
  Command1.Move(1320, 1920, 1215, 375);
  Form.SetTabOrder({&Picture1, &Command1});
  QObject::connect(&Command1, &platform::CommandButton::Click, &Form, [this] { Command1_Click(); });
}

// OK has the focus, so Enter or Space closes the box.
void About_frm::Show() {
  // Has to precede ShowModal, which returns only after the box has closed.
  Command1.SetFocus();
  Form.ShowModal();
}

void About_frm::Command1_Click() { Form.Close(); }
