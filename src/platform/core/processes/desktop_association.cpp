#include "platform/core/processes/desktop_association.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <memory>

#include "platform/core/base/error.h"
#include "platform/core/files/host_name.h"
#include "platform/core/processes/gio_library.h"

namespace platform {
namespace {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfoPtr = std::unique_ptr<GAppInfo, GObjectUnref>;

struct GFreeDeleter {
  void operator()(gpointer p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

// The type the name gives; empty where the name gives none. (A name alone is
// always "uncertain" to GIO where the contents could tell more, as for
// .html: only the unknown type counts as none.)
QString ContentTypeOfName(const QString& fileName) {
  const GioFunctions* gio = Gio();
  if (fileName.isEmpty() || !gio) return {};
  const GCharPtr type(gio->contentTypeGuess(HostPathBytes(fileName).constData(), nullptr, 0, nullptr));
  if (!type || gio->contentTypeIsUnknown(type.get())) return {};
  return QString::fromUtf8(type.get());
}

AppInfoPtr DefaultFor(const QString& contentType) {
  const GioFunctions* gio = Gio();
  if (contentType.isEmpty() || !gio) return nullptr;
  return AppInfoPtr(gio->appInfoGetDefaultForType(contentType.toUtf8().constData(), FALSE));
}

// The application's desktop file id; null when it has none.
const char* IdOf(GAppInfo* app) { return Gio()->appInfoGetId(app); }

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

// In the child, before the program runs: a session of its own, so that it
// outlives the viewer and no signal of the viewer's terminal reaches it.
void NewSession(gpointer) { setsid(); }

// An application DefaultFor found, so GIO is loaded.
void Start(GAppInfo* app, const QString* hostFile) {
  const GioFunctions* gio = Gio();
  const QString name = QString::fromUtf8(IdOf(app) ? IdOf(app) : "?");
  GError* error = nullptr;
  gboolean started = FALSE;
  GList* uris = nullptr;
  GCharPtr uri;
  if (hostFile) {
    uri.reset(g_filename_to_uri(HostPathBytes(QFileInfo(*hostFile).absoluteFilePath()).constData(), nullptr,
                                nullptr));
    if (uri) uris = g_list_append(uris, uri.get());
  }
  if (G_TYPE_CHECK_INSTANCE_TYPE(app, gio->desktopAppInfoGetType())) {
    // GIO runs the Exec line itself, without a shell; the program chosen is
    // the one that starts.
    const Fd null{open("/dev/null", O_RDWR | O_CLOEXEC)};
    started = gio->desktopAppInfoLaunchUrisAsManagerWithFds(
        reinterpret_cast<GDesktopAppInfo*>(app), uris, nullptr, G_SPAWN_SEARCH_PATH, NewSession, nullptr,
        nullptr, nullptr, null.fd, null.fd, null.fd, &error);
  } else {
    GList* files = nullptr;
    std::unique_ptr<GFile, GObjectUnref> file;
    if (hostFile) {
      file.reset(gio->fileNewForPath(HostPathBytes(*hostFile).constData()));
      files = g_list_append(files, file.get());
    }
    started = gio->appInfoLaunch(app, files, nullptr, &error);
    g_list_free(files);
  }
  g_list_free(uris);
  const QString why = error ? QString::fromUtf8(error->message) : QString();
  if (error) g_error_free(error);
  if (!started) throw Error(kErrPathFileAccess, QStringLiteral("Cannot start %1: %2").arg(name, why));
}

}  // namespace

QString DesktopDefaultApplication(const QString& fileName) {
  const AppInfoPtr app = DefaultFor(ContentTypeOfName(QFileInfo(fileName).fileName()));
  return app && IdOf(app.get()) ? QString::fromUtf8(IdOf(app.get())) : QString();
}

void StartDefaultApplication(const QString& hostFile) {
  const AppInfoPtr app = DefaultFor(ContentTypeOfName(QFileInfo(hostFile).fileName()));
  if (!app) throw Error(kErrFileNotFound, QStringLiteral("No default application for %1").arg(hostFile));
  Start(app.get(), &hostFile);
}

void StartDefaultApplicationForType(const QString& contentType) {
  const AppInfoPtr app = DefaultFor(contentType);
  if (!app) throw Error(kErrFileNotFound, QStringLiteral("No default application for %1").arg(contentType));
  Start(app.get(), nullptr);
}

}  // namespace platform
