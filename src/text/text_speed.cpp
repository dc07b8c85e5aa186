/*
 * Turns a count of printed lines into a paper distance and, given a time, into speeds; null
 * outputs are skipped.
 */
#include "text/text_speed.h"

void textDistance(int64_t count, double *km, double *miles) {
  // 700000 lines give 700000 x 2.54 / 7 = 254000 cm, which is 2.54 km.
  double k = static_cast<double>(count) * 2.54 / 7 / 100000;
  if (km) *km = k;
  if (miles) *miles = k / 1.609344;
}

void textSpeed(int64_t amount, int64_t ms, double *km, double *kmh, double *miles, double *mph,
               double *mach) {
  double k = 0, m = 0;
  textDistance(amount, &k, &m);
  double perHourKm = 0, perHourMiles = 0, machValue = 0;
  if (ms > 0) {
    double seconds = static_cast<double>(ms) / 1000;
    perHourKm = k * 3600 / seconds;
    perHourMiles = m * 3600 / seconds;
    machValue = k / seconds / 0.343;
  }
  if (km) *km = k;
  if (miles) *miles = m;
  if (kmh) *kmh = perHourKm;
  if (mph) *mph = perHourMiles;
  if (mach) *mach = machValue;
}
