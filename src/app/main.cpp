// Quorvin!!: creates the desktop services and the main window, runs the
// window's load handler and shows it (the lists are read once it shows).

#include <QApplication>

#include "main_window/form1.h"
#include "platform/controls/program_style.h"
#include "platform/core/drives.h"
#include "platform/core/profile_file.h"
#include "platform/core/windows_directory.h"
#include "platform/ui/fonts.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(new platform::ProgramStyle);  // the application takes it over
  QApplication::setFont(platform::UiFont());

  platform::DesktopUiServices ui;
  platform::ProfileFiles profiles(platform::WindowsDirectory());
  platform::Drives drives(platform::WindowsDirectory());
  SettingsStore settings(profiles, [&drives] { return drives.ProgramDirectory(); });
  Form1 form(settings, ui, drives);
  QObject::connect(&form.Form, &platform::FormWindow::Ended, &app, &QApplication::quit);

  form.StartUp();  // Form_Load's steps and the window shown; the lists follow
  return app.exec();
}
