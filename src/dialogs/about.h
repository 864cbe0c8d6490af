#pragma once

#include "platform/controls/command_button.h"
#include "platform/controls/form_window.h"
#include "platform/controls/label.h"
#include "platform/controls/panel_3d.h"
#include "platform/controls/picture_box.h"

class QWidget;

// The About box: the program's name and version, two lines about it and the
// program icon, closed with OK. Constructing it loads a fresh box from its
// definition; Show shows it modally over its owner and returns once OK has
// unloaded it. It holds no state and changes nothing.
class About_frm {
  QWidget* owner_;

 public:
  explicit About_frm(QWidget* owner);
  About_frm(const About_frm&) = delete;
  About_frm& operator=(const About_frm&) = delete;

  void Show();

  // Event handlers.
  void Command1_Click();

  platform::FormWindow Form{platform::FormWindow::kFixedDouble, owner_};
  platform::Panel3D Panel3D1{Form.client()};
  platform::PictureBox Picture1{Panel3D1.container()};
  platform::Label Label1{Panel3D1.container()};
  platform::Label Label2{Panel3D1.container()};
  platform::Label Label3{Panel3D1.container()};
  platform::CommandButton Command1{Panel3D1.container()};
};
