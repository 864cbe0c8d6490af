// Quorvin!!: reads the command line, creates the desktop services and the
// main window, runs the window's load handler, goes to the place the command
// line names and shows the window.

#include <QApplication>
#include <cstdio>

#include "app/command_line.h"
#include "main_window/form1.h"
#include "platform/controls/program_style.h"
#include "platform/core/drives.h"
#include "platform/core/malloc_arenas.h"
#include "platform/core/profile_file.h"
#include "platform/core/windows_directory.h"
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

  form.Form_Load();
  if (!line.path.isEmpty()) form.OpenStartPath(line.path);
  form.Form.Show();
  return app.exec();
}
