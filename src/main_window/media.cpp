// Mounted media as drives: the drive list follows the mount table.

#include "main_window/form1.h"
#include "platform/core/drives.h"
#include "platform/core/error.h"

// A volume mounted or unmounted: the drive list is read again; where the
// drive shown is no longer ready, the lists fall back as for any drive whose
// medium went.
void Form1::Mounts1_Change() {
  if (!Media1.Update(Mounts1.Mounts())) return;
  platform::IgnoreFailure([&] { Drive1.Refresh(); });
  if (!drives_.IsReady(Drive1.Drive())) RefreshLists();
}

// The letters of unmounted volumes but the chosen drive's are given up.
void Form1::ReleaseUnmountedMedia(const QString& chosen) {
  if (!Media1.Release(chosen)) return;
  platform::IgnoreFailure([&] { Drive1.Refresh(); });
}
