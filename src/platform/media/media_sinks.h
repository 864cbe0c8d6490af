#pragma once

#include "platform/media/gst_ptr.h"

namespace platform {

// Each sink is chosen once per process, on its first use: probing the
// candidates (a display connection for each video sink, a walk over the
// sound outputs for autoaudiosink) costs more than the preroll of a sound.
// Later calls make a new element of the chosen kind.

// The sound output: the desktop's own, or, where the machine has none, a
// fake sink that still keeps to the clock, so a sound takes its real time.
GstElementPtr MakeAudioSink();

// The video output: a sink that opens a top-level window of its own (closed
// again when the pipeline stops). Without a display, and on Qt's offscreen
// platform, a fake sink that keeps to the clock.
GstElementPtr MakeVideoSink();

}  // namespace platform
