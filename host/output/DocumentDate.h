#pragma once

#include <cstdint>
#include <string>

namespace pmphost {

// When a PDF or EPS says it was made, in seconds since 1970 UTC: SOURCE_DATE_EPOCH when it is set,
// so that the same input gives the same bytes (reproducible builds), else the present time.
// Throws UsageError when SOURCE_DATE_EPOCH is not a whole number of seconds up to the year 9999.
int64_t documentTime();

// The time in UTC as a PDF date, "D:20270102070801Z".
std::string pdfDate(int64_t secondsSince1970);
// The time in UTC as ISO 8601, "2027-01-02T07:08:01Z".
std::string isoDate(int64_t secondsSince1970);

}  // namespace pmphost
