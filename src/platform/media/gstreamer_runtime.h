#pragma once

namespace platform {

// Whether GStreamer runs. The first call starts it, on a thread of its own
// together with the choice of the sound output, and waits for that with
// WaitResponsively, so the window keeps painting meanwhile (seconds when
// GStreamer must rebuild its plugin registry). Call it on the user-interface
// thread. False when GStreamer cannot start (then nothing can be played);
// later calls say the same.
bool EnsureGstreamer();

}  // namespace platform
