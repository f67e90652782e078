/*
 * Adds resampled voices into one stereo buffer, then limits the sum to -1..1. Each voice's cursor
 * is found by id and marked while its voice is listed, even if paused; unmarked cursors are
 * dropped after mixing. A voice that comes back later under the same id therefore starts again
 * from its startSeconds.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace ghast {

void VoiceMixer::Mix(const std::vector<DeviceVoice>& voices, float* out, int frames) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  for (auto& [id, cursor] : cursors_) cursor.seen = false;

  for (const DeviceVoice& v : voices) {
    Cursor& c = cursors_[v.id];
    // startSeconds counts only for a new voice or a changed seek number; otherwise the cursor's
    // own position stands, so repeated submissions cause no jumps.
    if (!c.known || c.seek != v.seek) {
      c.frame = v.startSeconds * v.frequency;
      c.seek = v.seek;
      c.known = true;
    }
    c.seen = true;
    if (v.paused || !v.samples || v.channels < 1) continue;
    const std::vector<float>& s = *v.samples;
    const std::int64_t length = static_cast<std::int64_t>(s.size()) / v.channels;
    if (length == 0) continue;
    // A 24000 Hz clip on a 48000 Hz output at pitch 1 moves 0.5 frames per output frame.
    const double step =
        static_cast<double>(v.frequency) / outputFrequency_ * std::max(0.0f, v.pitch);
    for (int i = 0; i < frames; ++i) {
      if (c.frame >= static_cast<double>(length)) {
        if (!v.loop) break;
        c.frame = std::fmod(c.frame, static_cast<double>(length));
      }
      const auto i0 = static_cast<std::int64_t>(c.frame);
      const float t = static_cast<float>(c.frame - static_cast<double>(i0));
      std::int64_t i1 = i0 + 1;
      if (i1 >= length) i1 = v.loop ? 0 : i0;
      auto at = [&](std::int64_t frame, int channel) {
        return s[static_cast<std::size_t>(frame * v.channels + channel)];
      };
      float left, right;
      if (v.channels == 1) {
        left = right = at(i0, 0) + (at(i1, 0) - at(i0, 0)) * t;
      } else {
        left = at(i0, 0) + (at(i1, 0) - at(i0, 0)) * t;
        right = at(i0, 1) + (at(i1, 1) - at(i0, 1)) * t;
      }
      out[2 * i] += left * v.gainLeft;
      out[2 * i + 1] += right * v.gainRight;
      c.frame += step;
    }
  }

  std::erase_if(cursors_, [](const auto& entry) { return !entry.second.seen; });
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace ghast
