#include "platform/core/malloc_arenas.h"

#include <malloc.h>

#include <cstdlib>

namespace platform {

void BoundMallocArenas() {
  if (std::getenv("MALLOC_ARENA_MAX")) return;  // the user's own choice
  mallopt(M_ARENA_MAX, 2);
}

}  // namespace platform
