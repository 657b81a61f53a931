/*
 * Keeps dates as seconds from the 2001 reference and converts them to and from a Gregorian year,
 * month, day and time of day. The conversion counts whole days from 1970 with the two civil-date
 * helpers and shifts the result by kDaysTo2001; every day is 86400 seconds.
 */
#include <chrono>
#include <cmath>

#include "CFInternal.h"

struct __CFDate : tdecf::Object {
  static constexpr CFTypeID kTypeID = tdecf::kDateType;
  explicit __CFDate(CFAbsoluteTime t) : at(t) {}
  CFTypeID TypeID() const override { return kTypeID; }
  bool Equal(const Object& o) const override { return at == static_cast<const __CFDate&>(o).at; }
  // Truncating to whole seconds keeps equal times hashing equal.
  CFHashCode Hash() const override { return CFHashCode(int64_t(at)); }
  CFAbsoluteTime at;
};

namespace {

// Days from 1970-01-01 to the civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so the leap day falls at the end of a year: for 1970-01-01, y
  // becomes 1969, doy becomes 306, and the result is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = int64_t(yoe) + era * 400 + (m <= 2);
}

// This is 11323 days, so absolute time 0 is 2001-01-01 00:00.
const int64_t kDaysTo2001 = DaysFromCivil(2001, 1, 1);

}  // namespace

extern "C" {

CFAbsoluteTime CFAbsoluteTimeGetCurrent(void) {
  using namespace std::chrono;
  double sinceEpoch = duration<double>(system_clock::now().time_since_epoch()).count();
  // Moves the count from the 1970 epoch to the 2001 reference that kDaysTo2001 also uses.
  return sinceEpoch - kCFAbsoluteTimeIntervalSince1970;
}

CFTypeID CFDateGetTypeID(void) { return tdecf::kDateType; }

CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime at) {
  return new (std::nothrow) __CFDate(at);
}

CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date) {
  auto* d = tdecf::As<__CFDate>(date);
  return d ? d->at : 0;
}

CFGregorianDate CFAbsoluteTimeGetGregorianDate(CFAbsoluteTime at, CFTimeZoneRef) {
  CFGregorianDate g{};
  if (!std::isfinite(at)) return g;
  // floor, not truncation, keeps rest non-negative for times before 2001: -1.5 gives days -1 and
  // rest 86398.5, which is 2000-12-31 23:59:58.5.
  double days = std::floor(at / 86400.0);
  double rest = at - days * 86400.0;  // 0 <= rest < 86400
  int64_t y;
  unsigned m, d;
  CivilFromDays(int64_t(days) + kDaysTo2001, y, m, d);
  int secs = int(std::floor(rest));
  g.year = SInt32(y);
  g.month = SInt8(m);
  g.day = SInt8(d);
  g.hour = SInt8(secs / 3600);
  g.minute = SInt8(secs / 60 % 60);
  // The second keeps its fraction, since it is rest less the whole minutes.
  g.second = rest - double(secs / 60 * 60);
  return g;
}

CFAbsoluteTime CFGregorianDateGetAbsoluteTime(CFGregorianDate g, CFTimeZoneRef) {
  int64_t days = DaysFromCivil(g.year, unsigned(g.month), unsigned(g.day)) - kDaysTo2001;
  return double(days) * 86400.0 + g.hour * 3600.0 + g.minute * 60.0 + g.second;
}

}  // extern "C"
