#pragma once

#include <gst/gst.h>

#include <utility>

namespace platform {

// Owns one reference to a GStreamer object, like a shared pointer: copying
// takes another reference, destruction drops it. Nothing else in the media
// code calls gst_object_unref, gst_message_unref or gst_caps_unref.
template <typename T, typename Traits>
class GstRef {
 public:
  GstRef() = default;
  // Takes over a full reference the caller already owns.
  static GstRef Adopt(T* p) {
    GstRef r;
    r.p_ = p;
    return r;
  }
  GstRef(const GstRef& o) : p_(o.p_ ? Traits::Ref(o.p_) : nullptr) {}
  GstRef(GstRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  GstRef& operator=(GstRef o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~GstRef() {
    if (p_) Traits::Unref(p_);
  }

  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() { GstRef().swap(*this); }
  void swap(GstRef& o) noexcept { std::swap(p_, o.p_); }

 private:
  T* p_ = nullptr;
};

struct GstMessageTraits {
  static GstMessage* Ref(GstMessage* m) { return gst_message_ref(m); }
  static void Unref(GstMessage* m) { gst_message_unref(m); }
};

struct GstCapsTraits {
  static GstCaps* Ref(GstCaps* c) { return gst_caps_ref(c); }
  static void Unref(GstCaps* c) { gst_caps_unref(c); }
};

template <typename T>
struct GstObjectTraitsOf {
  static T* Ref(T* p) { return static_cast<T*>(gst_object_ref(p)); }
  static void Unref(T* p) { gst_object_unref(p); }
};

template <typename T>
using GstObjectPtr = GstRef<T, GstObjectTraitsOf<T>>;
using GstElementPtr = GstObjectPtr<GstElement>;
using GstBusPtr = GstObjectPtr<GstBus>;
using GstMessagePtr = GstRef<GstMessage, GstMessageTraits>;
using GstCapsPtr = GstRef<GstCaps, GstCapsTraits>;

// Wraps a newly made element: sinks its floating reference, so the wrapper
// owns it whether or not it is later added to a bin. Null stays null.
inline GstElementPtr AdoptNewElement(GstElement* e) {
  return GstElementPtr::Adopt(e ? GST_ELEMENT(gst_object_ref_sink(e)) : nullptr);
}

}  // namespace platform
