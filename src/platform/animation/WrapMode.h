#pragma once

namespace ghast {

// How a legacy clip plays past its end. Default takes the clip's own loop flag (Loop when it
// loops, else Once). Once stops and rewinds; ClampForever holds the last pose and counts as
// playing; PingPong plays back and forth.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

}  // namespace ghast
