// Timestamps as stored in data files: a double counting days since
// 30 December 1899, with the local time of day as the fraction.
#pragma once

#include <string>

double NowAsDateTime();
// "YYYY-MM-DDTHH:MM:SS"; "invalid" for a value outside years 1..9999.
std::string DateTimeToIso(double dateTime);
