#pragma once
#include <cstdint>

// Loaded text as paper: a printed line is 1/7 inch. The load progress, the load summary and the
// info box show these figures.

// km = count x 2.54 / 7 / 100000; miles = km / 1.609344.
void textDistance(int64_t count, double *km, double *miles);
// The distance of the amount and, when ms is above 0, the speeds over that time: km/h, mph and
// mach (km per second / 0.343); otherwise the three speeds are 0.
void textSpeed(int64_t amount, int64_t ms, double *km, double *kmh, double *miles, double *mph,
               double *mach);
