#include "platform/media/media_sinks.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <initializer_list>

namespace platform {

namespace {

GstElementPtr MakeClockedSink(const char* factory) {
  GstElementPtr sink = AdoptNewElement(gst_element_factory_make(factory, nullptr));
  if (sink) g_object_set(sink.get(), "sync", TRUE, nullptr);
  return sink;
}

// The first of the sinks that can open its output here. autovideosink is not
// used: it also tries the DirectFB sink, which crashes on an X display.
GstElementPtr FirstWorkingSink(std::initializer_list<const char*> factories) {
  for (const char* factory : factories) {
    GstElementPtr sink = MakeClockedSink(factory);
    if (!sink) continue;
    const bool works = gst_element_set_state(sink.get(), GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
    gst_element_set_state(sink.get(), GST_STATE_NULL);
    if (works) return sink;
  }
  return MakeClockedSink("fakesink");
}

}  // namespace

// autoaudiosink falls back to a fake sink by itself; sync keeps that one clocked.
GstElementPtr MakeAudioSink() { return MakeClockedSink("autoaudiosink"); }

GstElementPtr MakeVideoSink() {
  const QString qpa = QGuiApplication::platformName();
  if (qpa == QLatin1String("offscreen") || qpa == QLatin1String("minimal"))
    return MakeClockedSink("fakesink");
  if (qpa.startsWith(QLatin1String("wayland")) && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
    return FirstWorkingSink({"waylandsink", "glimagesink"});
  if (qEnvironmentVariableIsSet("DISPLAY"))
    return FirstWorkingSink({"xvimagesink", "glimagesink", "ximagesink"});
  return MakeClockedSink("fakesink");
}

}  // namespace platform
