/*
 * Converts between the system clock and the day-count timestamps. NowAsDateTime takes the local
 * calendar date and time of day and rebuilds them as seconds since 1970, as if they were UTC. It
 * then shifts that count to days since 1899-12-30. DateTimeToIso runs the same scale backward and
 * prints whole seconds.
 */
#include "basics/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// Days from 1899-12-30 to 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

double NowAsDateTime() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  // The local wall-clock time, counted as if it were UTC, to the millisecond.
  auto day = sys_days(year(local.tm_year + 1900) / month(unsigned(local.tm_mon + 1)) /
                      std::chrono::day(unsigned(local.tm_mday)));
  auto sinceEpoch = duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  // The milliseconds come from the clock reading itself, because std::tm holds only whole seconds.
  double milliseconds = double(sinceEpoch.count() % 1000);
  double secondsSinceEpoch = double(day.time_since_epoch().count()) * kSecondsPerDay +
                             local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                             milliseconds / 1000.0;
  return kUnixEpochDays + secondsSinceEpoch / kSecondsPerDay;
}

std::string DateTimeToIso(double dateTime) {
  // 1 January 0001 and 31 December 9999 in days since 1899-12-30.
  if (!(dateTime >= -693593.0 && dateTime < 2958466.0)) return "invalid";
  using namespace std::chrono;
  long long totalSeconds = std::llround((dateTime - kUnixEpochDays) * kSecondsPerDay);
  // This is floor division, so a negative count lands on the earlier day: -1 second gives day -1
  // and 86399 seconds into it, which prints as 23:59:59.
  long long days = totalSeconds >= 0 ? totalSeconds / 86400 : -((-totalSeconds + 86399) / 86400);
  long long secondsOfDay = totalSeconds - days * 86400;
  year_month_day date{sys_days(std::chrono::days(days))};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), secondsOfDay / 3600,
                secondsOfDay / 60 % 60, secondsOfDay % 60);
  return text;
}
