// The machine's local time of day.
#include "console/clock.h"

#include <sys/time.h>

#include <ctime>

namespace giudizio {

TimeOfDay LocalTimeOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  const std::time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  // A leap second reads as the 59th: the clock's values stay within a day.
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                   static_cast<int>(now.tv_usec / 10000)};
}

}  // namespace giudizio
