// Quorvin!!: reads the command line, creates the desktop services and the
// main window, runs the window's load handler and shows it; the lists are
// read once it shows, then it goes to the place the command line names.

#include <QApplication>
#include <cstdio>

#include "app/command_line.h"
#include "main_window/form1.h"
#include "platform/controls/program_style.h"
#include "platform/core/base/malloc_arenas.h"
#include "platform/core/drives/drives.h"
#include "platform/core/drives/windows_directory.h"
#include "platform/core/profile/profile_file.h"
#include "platform/ui/fonts.h"
#include "platform/ui/program_palette.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

int main(int argc, char** argv) {
  platform::BoundMallocArenas();
  // Before the application object: --help and --version need no display.
  const CommandLine line = ParseCommandLine(argc, argv);
  switch (line.action) {
    case CommandLine::kHelp:
      std::fputs(HelpText().toLocal8Bit().constData(), stdout);
      return 0;
    case CommandLine::kVersion:
      std::fputs(VersionText().toLocal8Bit().constData(), stdout);
      return 0;
    case CommandLine::kUsageError:
      std::fprintf(stderr, "quorvin: %s\nTry 'quorvin --help'.\n", line.error.toLocal8Bit().constData());
      return 2;
    case CommandLine::kStart:
      break;
  }

  QApplication app(argc, argv);
  QApplication::setStyle(new platform::ProgramStyle);    // the application takes it over
  QApplication::setPalette(platform::ProgramPalette());  // for what no control colours: tooltips
  QApplication::setFont(platform::UiFont());

  platform::DesktopUiServices ui;
  platform::ProfileFiles profiles(platform::WindowsDirectory());
  platform::Drives drives(platform::WindowsDirectory());
  SettingsStore settings(profiles, [&drives] { return drives.ProgramDirectory(); });
  Form1 form(settings, ui, drives);
  QObject::connect(&form.Form, &platform::FormWindow::Ended, &app, &QApplication::quit);

  form.StartUp(line.path);  // Form_Load's steps and the window shown; the lists follow
  return app.exec();
}
