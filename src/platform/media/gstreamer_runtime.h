#pragma once

namespace platform {

// Starts GStreamer on a thread of its own, together with the choice of the
// sound output, so that this (seconds when GStreamer must rebuild its plugin
// registry) runs beside the start of the window. Later calls do nothing.
void StartGstreamer();

// Whether GStreamer runs. Starts it first when StartGstreamer was not called;
// a start still under way is waited for with WaitResponsively, so the window
// keeps painting meanwhile. Call it on the user-interface thread. False when
// GStreamer cannot start (then nothing can be played); later calls say the same.
bool EnsureGstreamer();

}  // namespace platform
