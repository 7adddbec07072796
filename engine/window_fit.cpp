#include "engine/window_fit.h"

#include <algorithm>
#include <limits>

namespace vh {
namespace {

constexpr int64_t lowestCoordinate = std::numeric_limits<int32_t>::min();
constexpr int64_t highestCoordinate = std::numeric_limits<int32_t>::max();

// A stretch of one axis: where it starts and how long it is.
struct Span {
  int64_t start = 0, length = 0;
  bool operator==(const Span&) const = default;
};

// The length a window keeps along one axis of a monitor with `room` on it.
int64_t fittedLength(int64_t requested, int64_t room) {
  return requested > 0 ? std::min(requested, room) : requested;
}

// `requested` in screen coordinates.
Span fitSpan(const Span& monitor, const Span& requested) {
  if (monitor.length <= 0)
    return {std::clamp(requested.start, lowestCoordinate, highestCoordinate), requested.length};
  // A monitor reaching past the 32-bit coordinates (none does) is cut where they end, so the
  // result can be written in them.
  int64_t room = std::min(monitor.length, highestCoordinate + 1 - monitor.start);
  int64_t length = fittedLength(requested.length, room);
  // A length left to the desktop still has its corner on the monitor.
  int64_t extent = std::max<int64_t>(length, 1);
  return {std::clamp(requested.start, monitor.start, monitor.start + room - extent), length};
}

}  // namespace

WindowFit fitOntoMonitor(const CornerAndSize& monitor, const CornerAndSize& requested) {
  Span requestedAcross{int64_t{monitor.x} + requested.x, requested.width};
  Span requestedDown{int64_t{monitor.y} + requested.y, requested.height};
  Span across = fitSpan({monitor.x, monitor.width}, requestedAcross);
  Span down = fitSpan({monitor.y, monitor.height}, requestedDown);
  return {{static_cast<int32_t>(across.start), static_cast<int32_t>(down.start),
           static_cast<int32_t>(across.length), static_cast<int32_t>(down.length)},
          across != requestedAcross || down != requestedDown};
}

}  // namespace vh
