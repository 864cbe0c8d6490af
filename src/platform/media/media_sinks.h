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

// A bin holding just the sink, to give playbin as its video sink: playbin
// takes the element it is given to NULL itself when it stops, which a bin
// passes on to a child only while the child's state is not locked (see
// TakeVideoSinkAside). Null when the bin cannot be made.
GstElementPtr BinAround(const GstElementPtr& sink);

// Takes a video sink out of its pipeline's way before the pipeline is
// stopped: brings it down to READY (its picture and any data waiting in it
// are dropped), closes its window, and locks its state, so that stopping the
// pipeline leaves it in READY (when it sits in a BinAround); the last step,
// to NULL, is then the caller's (see SinkTeardown). False, and nothing done,
// for a sink that is not open.
bool TakeVideoSinkAside(GstElement* sink);

}  // namespace platform
