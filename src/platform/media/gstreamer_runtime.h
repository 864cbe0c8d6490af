#pragma once

namespace platform {

// Initialises GStreamer once per process, on first use. Returns false when
// it cannot start (then nothing can be played); later calls return the same.
bool EnsureGstreamer();

}  // namespace platform
