#pragma once

namespace vemo::engine {
// The content routines recurse once per element level. A parse therefore
// runs on a thread whose stack is sized for very deep documents, and the
// routines stop descending (closing the element) before that stack runs out.

// Runs fn(arg) on a thread with a large stack; runs it directly when such a
// thread cannot be made.
void runOnLargeStack(void (*fn)(void*), void* arg);

// True when the current thread's stack is nearly used up.
bool stackIsLow();
}  // namespace vemo::engine
