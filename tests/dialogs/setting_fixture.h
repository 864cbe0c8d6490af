#pragma once

#include <QDir>
#include <optional>

#include "dialogs/setting.h"
#include "support/program_session.h"

namespace testing_support {

// The program started in c:\doc, and its settings dialog loaded over it (not
// shown: its handlers are called as the user's clicks would raise them).
class SettingDialogTest : public ProgramUnderTest {
 protected:
  SettingDialogTest() {
    map.box().write("c/doc/readme.txt", "x");
    map.box().mkdir("c/quorvin");
    QDir::setCurrent(map.host("c/doc"));
  }

  Form3& Open() {
    if (!form) Start();
    dialog_.reset();
    dialog_.emplace(*settings, ui, MappedDrives(), form->File1, form->Form.widget());
    return *dialog_;
  }
  void WriteIni(const QByteArray& text) const { map.box().write("config/quorvin/Quorvin.INI", text); }
  QByteArray Ini() const { return map.box().read("config/quorvin/Quorvin.INI"); }

 private:
  std::optional<Form3> dialog_;
};

}  // namespace testing_support
