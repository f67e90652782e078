#pragma once

namespace ghast {

// The wave sounds: a wave's first release, a wave survived, every wave survived.
enum class WaveClipType { Start = 0, End = 1, Finish = 2 };

}  // namespace ghast
