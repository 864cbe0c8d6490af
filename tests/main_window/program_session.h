#pragma once

// Kept for the tests here that include the program's fixtures by this name;
// new tests include support/program_session.h.
#include "support/program_session.h"
