// The language's Date: a calendar date and time of day, field by field.
#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace rt {

class Date : public Object {
 public:
  Date() = default;
  Date(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
       int32_t second = 0)
      : year_(year), month_(month), day_(day), hour_(hour), minute_(minute), second_(second) {}
  std::string ClassName() const override { return "Date"; }

  int32_t Year() const { return year_; }
  int32_t Month() const { return month_; }
  int32_t Day() const { return day_; }
  int32_t Hour() const { return hour_; }
  int32_t Minute() const { return minute_; }
  int32_t Second() const { return second_; }
  void SetYear(int32_t v) { year_ = v; }
  void SetMonth(int32_t v) { month_ = v; }
  void SetDay(int32_t v) { day_ = v; }
  void SetHour(int32_t v) { hour_ = v; }
  void SetMinute(int32_t v) { minute_ = v; }
  void SetSecond(int32_t v) { second_ = v; }

 private:
  // A new Date with no arguments starts at the Unix epoch rather than at "now", so that
  // nothing depends on the clock.
  int32_t year_ = 1970, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
};

}  // namespace rt
