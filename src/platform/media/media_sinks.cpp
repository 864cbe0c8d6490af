#include "platform/media/media_sinks.h"

#include <dlfcn.h>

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

// gst_video_overlay_set_window_handle, from the video library that the X
// sinks' plugin has loaded. The program does not link that library: linking
// would load it (and liborc) at every start, though most starts play nothing.
using SetWindowHandle = void (*)(GstElement*, guintptr);
SetWindowHandle LoadedSetWindowHandle() {
  void* library = dlopen("libgstvideo-1.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
  if (!library) return nullptr;
  auto* set = reinterpret_cast<SetWindowHandle>(dlsym(library, "gst_video_overlay_set_window_handle"));
  dlclose(library);  // drops only the reference taken here; the plugin keeps the library
  return set;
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

GstElementPtr BinAround(const GstElementPtr& sink) {
  GstElementPtr bin = AdoptNewElement(gst_bin_new(nullptr));
  // The bin takes a reference of its own (the sink has no parent yet).
  if (!bin || !gst_bin_add(GST_BIN(bin.get()), sink.get())) return {};
  const GstObjectPtr<GstPad> pad =
      GstObjectPtr<GstPad>::Adopt(gst_element_get_static_pad(sink.get(), "sink"));
  if (!pad || !gst_element_add_pad(bin.get(), gst_ghost_pad_new("sink", pad.get()))) return {};
  return bin;
}

bool TakeVideoSinkAside(GstElement* sink) {
  GstState state = GST_STATE_NULL;
  gst_element_get_state(sink, &state, nullptr, 0);
  if (state == GST_STATE_NULL) return false;
  gst_element_set_state(sink, GST_STATE_READY);
  // The X sinks keep their own window in READY; given no window in its place
  // while they know no picture size (as in READY), they close it and make
  // none. Other sinks close theirs on the way to NULL.
  GstElementFactory* factory = gst_element_get_factory(sink);
  const QByteArray name = factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : "";
  if (name == "ximagesink" || name == "xvimagesink") {
    if (const SetWindowHandle set = LoadedSetWindowHandle()) set(sink, 0);
  }
  gst_element_set_locked_state(sink, TRUE);
  return true;
}

}  // namespace platform
