#pragma once
// Calendar time in the user's time zone or in universal time, safe to ask from any thread.

#include <ctime>
#include <optional>

namespace vh {

// The calendar fields of `t` in the local time zone, or nothing when it cannot be expressed.
std::optional<std::tm> localCalendarTime(std::time_t t);
// The calendar fields of `t` in universal time, or nothing when it cannot be expressed.
std::optional<std::tm> utcCalendarTime(std::time_t t);

}  // namespace vh
