#pragma once

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTest>
#include <QWidget>
#include <optional>
#include <stdexcept>

#include "main_window/form1.h"
#include "platform/core/drives.h"
#include "platform/core/profile_file.h"
#include "settings/settings_store.h"
#include "support/drive_map.h"
#include "support/recording_ui.h"
#include "support/sandbox.h"

// Starts of the main window, for tests that link main_window and settings.

namespace testing_support {

// The settings and a recording desktop of a sandbox, for sessions to share.
struct ProgramFiles {
  Sandbox box;
  RecordingUi ui;
  platform::ProfileFiles profiles{box.windowsDir()};
  platform::Drives drives{box.windowsDir()};

  QString ini() const { return box.windowsDir() + QStringLiteral("/Quorvin.INI"); }
  QString value(const char* section, const char* key) const {
    return profiles
        .ReadValue(QString::fromUtf8(section), QString::fromUtf8(key), QStringLiteral("Quorvin.INI"))
        .value_or(QStringLiteral("(missing)"));
  }
  void writeIni(const QByteArray& text) const {
    box.write(QStringLiteral("config/quorvin/Quorvin.INI"), text);
  }
};

// One run of the program on a sandbox's settings: the store and the main
// window, loaded and shown as at start-up. Sessions made one after another on
// the same sandbox are the program's next starts.
struct ProgramSession {
  ProgramSession(platform::ProfileFiles& profiles, RecordingUi& ui, platform::Drives& drives,
                 bool show = true)
      : drives(drives),
        settings(profiles, [] { return QStringLiteral("c:\\quorvin"); }),
        form(settings, ui, drives) {
    form.Form_Load();
    if (!show) return;
    form.Form.Show();
    if (!QTest::qWaitForWindowExposed(form.Form.widget())) throw std::runtime_error("window not shown");
  }
  explicit ProgramSession(ProgramFiles& files, bool show = true)
      : ProgramSession(files.profiles, files.ui, files.drives, show) {}

  platform::Drives& drives;
  SettingsStore settings;
  Form1 form;

  // Makes a host file the selected file as the file browser does, then shows it.
  void Show(const QString& hostPath) {
    const QFileInfo info(hostPath);
    settings.CurrentFile = drives.DosPath(info.absoluteFilePath());
    settings.CurrentName = info.fileName();
    settings.CurrentExt = Form1::ExtensionOf(settings.CurrentFile);
    form.SizeSettled = 0;  // as every file selection does
    form.ShowFile();
  }
};

// The program on a drive map (see DriveMap), started by Start() in the
// working directory the test has chosen, after it has written its files;
// loaded, not shown.
class ProgramUnderTest : public ::testing::Test {
 protected:
  Form1& Start() {
    drives_.emplace(map.windowsDir());  // takes the working directory as its current one
    session_.emplace(profiles, ui, *drives_, false);
    settings = &session_->settings;
    form = &session_->form;
    return *form;
  }
  platform::Drives& MappedDrives() { return *drives_; }  // after Start()

  DriveMap map;
  RecordingUi ui;
  platform::ProfileFiles profiles{map.windowsDir()};
  SettingsStore* settings = nullptr;  // by Start()
  Form1* form = nullptr;              // by Start()

 private:
  std::optional<platform::Drives> drives_;
  std::optional<ProgramSession> session_;
};

}  // namespace testing_support
