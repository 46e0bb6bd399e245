// NUVTimeSpan.h
// A length of time in whole seconds, built from days, hours, minutes and seconds.
#pragma once
#include "NUVSystemExport.h"
#include <compare>
#include <cstdint>

// Holds a duration as one signed count of seconds. The constructor folds its parts together
// without limiting any of them: 1 day, 2 hours, 3 minutes and 4 seconds give 93784, and 90 minutes
// equal 1 hour 30.
class NUVSYSTEM_EXPORT NUVTimeSpan {
public:
  constexpr NUVTimeSpan() = default;
  constexpr NUVTimeSpan(std::int64_t days, int hours, int minutes, int seconds)
      : seconds_(((days * 24 + hours) * 60 + minutes) * 60 + seconds) {}
  static constexpr NUVTimeSpan FromSeconds(std::int64_t seconds) {
    NUVTimeSpan s;
    s.seconds_ = seconds;
    return s;
  }

  constexpr std::int64_t GetTotalSeconds() const { return seconds_; }
  // Division truncates toward zero: 90000 seconds are 1 day, -90000 are -1.
  constexpr std::int64_t GetDays() const { return seconds_ / 86400; }

  friend constexpr bool operator==(const NUVTimeSpan&, const NUVTimeSpan&) = default;
  friend constexpr auto operator<=>(const NUVTimeSpan&, const NUVTimeSpan&) = default;

private:
  std::int64_t seconds_ = 0;
};
