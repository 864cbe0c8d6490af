#include "platform/media/media_sinks.h"

#include <QByteArray>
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

// Whether the sink can open its output here; leaves it closed again.
bool Opens(const GstElementPtr& sink) {
  const bool works = gst_element_set_state(sink.get(), GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
  gst_element_set_state(sink.get(), GST_STATE_NULL);
  return works;
}

// The first of the sinks that can open its output here. autovideosink is not
// used: it also tries the DirectFB sink, which crashes on an X display.
QByteArray FirstWorkingSink(std::initializer_list<const char*> factories) {
  for (const char* factory : factories) {
    const GstElementPtr sink = MakeClockedSink(factory);
    if (sink && Opens(sink)) return factory;
  }
  return "fakesink";
}

QByteArray ChooseVideoSink() {
  const QString qpa = QGuiApplication::platformName();
  if (qpa == QLatin1String("offscreen") || qpa == QLatin1String("minimal")) return "fakesink";
  if (qpa.startsWith(QLatin1String("wayland")) && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
    return FirstWorkingSink({"waylandsink", "glimagesink"});
  if (qEnvironmentVariableIsSet("DISPLAY"))
    return FirstWorkingSink({"xvimagesink", "glimagesink", "ximagesink"});
  return "fakesink";
}

// The output autoaudiosink settles on: it falls back to a fake sink by itself
// where no sound output opens.
QByteArray ChooseAudioSink() {
  const GstElementPtr probe = AdoptNewElement(gst_element_factory_make("autoaudiosink", nullptr));
  if (!probe) return "fakesink";
  QByteArray chosen = "fakesink";
  if (gst_element_set_state(probe.get(), GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
    GstIterator* children = gst_bin_iterate_elements(GST_BIN(probe.get()));
    GValue child = G_VALUE_INIT;
    if (gst_iterator_next(children, &child) == GST_ITERATOR_OK) {
      GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&child)));
      if (factory) chosen = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory));
      g_value_unset(&child);
    }
    gst_iterator_free(children);
  }
  gst_element_set_state(probe.get(), GST_STATE_NULL);
  return chosen;
}

}  // namespace

GstElementPtr MakeAudioSink() {
  static const QByteArray factory = ChooseAudioSink();
  return MakeClockedSink(factory.constData());
}

GstElementPtr MakeVideoSink() {
  static const QByteArray factory = ChooseVideoSink();
  return MakeClockedSink(factory.constData());
}

}  // namespace platform
