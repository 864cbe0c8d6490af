#include "platform/media/media_sinks.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

namespace platform {

namespace {

bool HasDisplay() {
  const QString qpa = QGuiApplication::platformName();
  if (qpa == QLatin1String("offscreen") || qpa == QLatin1String("minimal")) return false;
  return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

GstElementPtr MakeClockedSink(const char* factory) {
  GstElementPtr sink = AdoptNewElement(gst_element_factory_make(factory, nullptr));
  if (sink) g_object_set(sink.get(), "sync", TRUE, nullptr);
  return sink;
}

}  // namespace

// autoaudiosink falls back to a fake sink by itself; sync keeps that one clocked.
GstElementPtr MakeAudioSink() { return MakeClockedSink("autoaudiosink"); }

GstElementPtr MakeVideoSink() { return MakeClockedSink(HasDisplay() ? "autovideosink" : "fakesink"); }

}  // namespace platform
