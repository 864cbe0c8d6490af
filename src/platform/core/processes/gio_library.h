#pragma once

// GIO names struct members "signals", a keyword Qt defines as a macro; the
// files that include this one declare no QObject.
#undef signals

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace platform {

// The GIO functions the desktop's associations use, from GIO loaded on first
// use. The program does not link GIO: the dynamic linker would load it, with
// libmount, libblkid and libselinux, at every start (about 0.7 MB resident),
// though only a launch through an association needs it. GLib and GObject
// stay linked (Qt and GStreamer use them anyway).
struct GioFunctions {
  decltype(&g_content_type_guess) contentTypeGuess;
  decltype(&g_content_type_is_unknown) contentTypeIsUnknown;
  decltype(&g_app_info_get_default_for_type) appInfoGetDefaultForType;
  decltype(&g_app_info_get_id) appInfoGetId;
  decltype(&g_app_info_launch) appInfoLaunch;
  decltype(&g_file_new_for_path) fileNewForPath;
  decltype(&g_desktop_app_info_get_type) desktopAppInfoGetType;
  decltype(&g_desktop_app_info_launch_uris_as_manager_with_fds) desktopAppInfoLaunchUrisAsManagerWithFds;
};

// Loads GIO the first time; null, now and later, when it cannot be loaded or
// lacks one of the functions. Any thread may call it.
const GioFunctions* Gio();

}  // namespace platform
