#pragma once
// Where SQLite's memory comes from. The system's SQLite is built without a lookaside, so each
// step of a statement that opens a table takes a fresh block for its cursor (and one for the
// record it builds) and frees them at the reset: a save would reach the heap in the frame.
// Freed blocks are kept by size and handed out again instead; blocks of a size none is kept of
// come from operator new, so SQLite never runs short because of us. The store installs it
// before main, so it holds from SQLite's first call. Under AddressSanitizer every block goes back at once, so
// the sanitizer still sees SQLite's own use of freed memory.
#include <cstddef>

struct sqlite3_mem_methods;

namespace zd::sqliteMemory {

// Gives SQLite these methods; true when it took them (false when it had started already, and
// then it keeps the system's malloc). Only the first call does anything.
bool install();
// What install() answered; false before it ran.
bool installed();
// False when blocks are never kept (a sanitizer build, or not installed).
bool recycles();
// Blocks kept for reuse at this moment.
long kept();
// Blocks taken from operator new so far, kept ones or not.
long taken();
// The methods SQLite is given. Calling them directly skips SQLite's own lock around them,
// which a build may switch off: these must hold without it.
const sqlite3_mem_methods& methods();

}  // namespace zd::sqliteMemory
