// Starting programs: a double-clicked file with the program associated with
// its extension (or a program file itself), and the configured editor.
#include "main_window/form1.h"
#include "platform/core/base/error.h"
#include "platform/core/drives/drives.h"
#include "platform/core/files/host_file.h"
#include "platform/core/processes/desktop_association.h"
#include "platform/core/processes/process_launch.h"
#include "platform/core/profile/profile_file.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

namespace {

constexpr int kAssociationBuffer = 81;

// GetProfileString("Extensions", ext, "", buffer, 81) of the system profile
// WIN.INI. An entry with an empty value is an entry: it leaves the extension
// without a program.
int GetAssociation(const platform::ProfileFiles& profile, const QString& ext, QString& buffer) {
  return profile.GetProfileString(QStringLiteral("Extensions"), ext, QString(), buffer, kAssociationBuffer);
}

bool HasAssociationEntry(const platform::ProfileFiles& profile, const QString& ext) {
  return profile.ReadValue(QStringLiteral("Extensions"), ext, QStringLiteral("WIN.INI")).has_value();
}

// The editor's setting as it stands on a fresh install: a program no Linux
// machine has.
const QString kStoredDefaultEditor = QStringLiteral("c:\\windows\\notepad.exe");

bool IsMissingDefaultEditor(const platform::Drives& drives, const QString& editorPath) {
  if (editorPath != kStoredDefaultEditor) return false;
  try {
    return !platform::HostStat(drives.HostPath(editorPath));
  } catch (const platform::Error&) {
    return true;  // its drive is not mapped
  }
}

// The program of an association value: what stands before its first " ^.",
// without the further blanks a hand-edited value may hold there, which the
// command line would have dropped between the program and the file.
QString ProgramText(const QString& value) {
  const qsizetype caret = value.indexOf(QLatin1String(" ^."));
  return caret < 0 ? QString() : value.left(caret).trimmed();
}

}  // namespace

// Every failure ends the launch without a word; the selection stays as it is.
void Form1::File1_DblClick() {
  try {
    UpdateCurrentFile();
    if (settings_.CurrentExt.isEmpty()) return;
    if (settings_.CurrentExt == QLatin1String("exe")) {
      platform::StartProgram(drives_, settings_.CurrentFile, std::nullopt);
      return;
    }
    QString value;
    if (GetAssociation(settings_.Profiles(), settings_.CurrentExt, value) == 0) {
      // Where WIN.INI names nothing, the desktop's default application for
      // the file's type opens it, started by GIO, which chose it.
      if (!HasAssociationEntry(settings_.Profiles(), settings_.CurrentExt))
        platform::StartDefaultApplication(drives_.HostPath(settings_.CurrentFile));
      return;
    }
    const QString program = ProgramText(value);
    // A program named with its folder is taken as its name is stored there.
    const qsizetype backslash = program.lastIndexOf(u'\\');
    const QString path =
        backslash < 0 ? program : program.left(backslash) + u'\\' + drives_.FindNormalFile(program);
    // No program at all is an error, where the classic call would have run
    // the file itself: a double-click on a data file never executes it.
    platform::StartProgram(drives_, path, drives_.HostPath(settings_.CurrentFile));
  } catch (const platform::Error&) {
  }
}

// The editor is started on its own: no file is passed to it. While the
// setting is still the stored default, which does not exist here, the
// desktop's default application for plain text takes its place; the setting
// stays as it is.
void Form1::Exted_idm_Click() {
  try {
    if (IsMissingDefaultEditor(drives_, settings_.EditorPath))
      platform::StartDefaultApplicationForType(QStringLiteral("text/plain"));
    else
      platform::StartCommandLine(drives_, settings_.EditorPath);
  } catch (const platform::Error&) {
    ui_.ErrorBox(QStringLiteral("エディタが見つかりませんでした"));
  }
}
