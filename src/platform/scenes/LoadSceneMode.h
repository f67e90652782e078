#pragma once

namespace ghast {

// Single: the new scene replaces every loaded scene (the persistent set stays). Additive: it is
// loaded beside them.
enum class LoadSceneMode { Single = 0, Additive = 1 };

// How much of an asynchronous load is done per frame (low does least, so the running scene keeps
// its frame rate; high loads fastest).
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

}  // namespace ghast
