#pragma once

namespace platform {

// Bounds the number of glibc malloc arenas for the whole run, unless
// MALLOC_ARENA_MAX says otherwise. Call it first thing in main, before any
// thread starts.
//
// glibc gives a thread that allocates while the existing arenas are busy an
// arena of its own, up to eight per core, and keeps what is freed in an arena
// for reuse there instead of returning it. Every media file played starts
// GStreamer streaming threads that live as long as the file, so a long slide
// show of short sounds, MIDI files and videos leaves dozens of arenas holding
// several MB each of freed memory: the resident size grew by hundreds of MB
// over ten minutes. The program's threads are the user-interface thread and
// a few streaming threads at a time, none of them allocation-heavy enough to
// need an arena alone.
void BoundMallocArenas();

}  // namespace platform
