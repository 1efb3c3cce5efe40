// A reading of the local clock, broken into the fields the rules use.
#ifndef KEPSTAMP_CORE_DATE_TIME_H_
#define KEPSTAMP_CORE_DATE_TIME_H_

namespace kepstamp {

struct DateTime {
  int year = 0;     // four digits
  int month = 0;    // 1-12
  int day = 0;      // 1-31
  int hour = 0;     // 0-23
  int minute = 0;   // 0-59
  int second = 0;   // 0-59
  int weekday = 0;  // 1 = Sunday ... 7 = Saturday
};

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_DATE_TIME_H_
