/*
 * Hands out subscription tokens from one counter, the first being 1.
 */
#include "platform/core/Event.h"

namespace ghast::event_detail {

EventToken NextToken() {
  static EventToken last = 0;
  return ++last;
}

}  // namespace ghast::event_detail
