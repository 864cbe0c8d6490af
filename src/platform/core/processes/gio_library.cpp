/*
 * Opens GIO at run time and collects the addresses of the functions needed in one table. Load does
 * the work once, and Gio hands out its outcome from then on, a failure included.
 */
#include "platform/core/processes/gio_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The cast takes its type from the member to be filled, so only the name has to be matched to the
// member by hand.
template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

const GioFunctions* Load() {
  // Kept loaded for the rest of the process, as a linked library would be.
  void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  static GioFunctions gio;
  // The chain stops at the first missing function and leaves the later members null; such a
  // half-filled table is not handed out, so callers need to test only the table pointer.
  const bool found = Find(library, "g_content_type_guess", gio.contentTypeGuess) &&
                     Find(library, "g_content_type_is_unknown", gio.contentTypeIsUnknown) &&
                     Find(library, "g_app_info_get_default_for_type", gio.appInfoGetDefaultForType) &&
                     Find(library, "g_app_info_get_id", gio.appInfoGetId) &&
                     Find(library, "g_app_info_launch", gio.appInfoLaunch) &&
                     Find(library, "g_file_new_for_path", gio.fileNewForPath) &&
                     Find(library, "g_desktop_app_info_get_type", gio.desktopAppInfoGetType) &&
                     Find(library, "g_desktop_app_info_launch_uris_as_manager_with_fds",
                          gio.desktopAppInfoLaunchUrisAsManagerWithFds);
  return found ? &gio : nullptr;
}

}  // namespace

const GioFunctions* Gio() {
  static const GioFunctions* const gio = Load();  // made once, also across threads
  return gio;
}

}  // namespace platform
