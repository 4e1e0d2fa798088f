// The local time of day as the console gives it.
#pragma once

namespace giudizio {

struct TimeOfDay {
  int hours = 0;       // 0 to 23
  int minutes = 0;     // 0 to 59
  int seconds = 0;     // 0 to 59
  int hundredths = 0;  // 0 to 99: the whole hundredths of the current second
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// The machine's local time of day, read now.
TimeOfDay LocalTimeOfDay();

}  // namespace giudizio
