#include "platform/controls/common_dialog.h"

#include <QDir>
#include <QFileInfo>

#include "platform/core/drives.h"
#include "platform/core/error.h"
#include "platform/core/host_file.h"
#include "platform/core/host_name.h"
#include "platform/ui/ui_services.h"

namespace platform {

void CommonDialog::SetAction(int action) {
  if (action != kActionOpen && action != kActionSaveAs)
    throw Error(kErrInvalidPropertyValue, QStringLiteral("Invalid Action: %1").arg(action));

  FileDialogRequest request;
  request.mode = action == kActionSaveAs ? FileDialogRequest::Mode::kSaveAs : FileDialogRequest::Mode::kOpen;
  request.title = title_;
  request.filters = ParseFileFilter(filter_);
  request.filterIndex = filterIndex_ - 1;
  request.flags = flags_;
  // A folder that cannot be reached (a drive not ready) shows the working
  // directory instead, as the classic dialog falls back to it.
  try {
    if (!initDir_.isEmpty()) request.directory = drives_.HostPath(initDir_);
  } catch (const Error&) {
    request.directory.clear();
  }
  // Qt's dialog takes folder names as UTF-8: a folder whose name is not shows
  // from its nearest folder above that is.
  while (!IsPlainHostText(request.directory)) request.directory = QFileInfo(request.directory).absolutePath();
  if (request.directory.isEmpty() || !QFileInfo(request.directory).isDir())
    request.directory = QDir::currentPath();
  // A name that carries its own folder (the result of an earlier use) shows there.
  request.fileName = fileName_;
  if (fileName_.contains(u'\\') || fileName_.contains(u'/') || !Drives::DriveOf(fileName_).isEmpty()) {
    try {
      const QFileInfo named(drives_.HostPath(fileName_));
      if (named.absoluteDir().exists()) request.directory = named.absolutePath();
      request.fileName = named.fileName();
    } catch (const Error&) {
      request.fileName.clear();
    }
  }

  const std::optional<QString> chosen = ui_.FileDialog(request);
  if (!chosen) {
    if (cancelError_) throw Error(kErrCancel, QStringLiteral("Cancel was selected."));
    return;
  }
  // A typed name never holds the DOS separator; a file that has one already
  // is named by its escape (host_name.h).
  const QFileInfo picked(*chosen);
  if (picked.fileName().contains(u'\\') && !HostLstat(picked.absoluteFilePath()))
    throw Error(kErrBadFileName, QStringLiteral("Bad file name: %1").arg(*chosen));
  const QString dos = drives_.DosPath(picked.absoluteFilePath());
  if (dos.isEmpty()) throw Error(kErrPathNotFound, QStringLiteral("Outside every drive: %1").arg(*chosen));
  fileName_ = dos;
}

std::optional<QString> CommonDialog::Choose(const Use& use) {
  if (use.title) SetDialogTitle(*use.title);
  SetFilter(use.filter);
  SetFlags(use.flags);
  if (use.initDir) SetInitDir(*use.initDir);
  SetFileName(use.fileName);
  SetCancelError(true);
  try {
    SetAction(use.action);
  } catch (const Error& e) {
    if (e.number() == kErrCancel) return std::nullopt;
    throw;
  }
  if (fileName_.isEmpty()) return std::nullopt;
  return fileName_;
}

}  // namespace platform
