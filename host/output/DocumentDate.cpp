#include "output/DocumentDate.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "base/HostError.h"
#include "base/NumberParsing.h"

namespace pmphost {
namespace {

// 9999-12-31T23:59:59Z, the last time both date forms can write.
constexpr int64_t latestTime = 253402300799;

struct CivilTime {
    int year;
    unsigned month, day, hour, minute, second;
};

CivilTime civilTime(int64_t secondsSince1970) {
    using namespace std::chrono;
    const sys_seconds time{seconds(secondsSince1970)};
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss<seconds> clock(time - day);
    return CivilTime{static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()),
                     static_cast<unsigned>(clock.hours().count()),
                     static_cast<unsigned>(clock.minutes().count()),
                     static_cast<unsigned>(clock.seconds().count())};
}

}  // namespace

int64_t documentTime() {
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        return parseInteger(epoch, 0, latestTime, "SOURCE_DATE_EPOCH");
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

std::string pdfDate(int64_t secondsSince1970) {
    const CivilTime t = civilTime(secondsSince1970);
    char text[32];
    std::snprintf(text, sizeof text, "D:%04d%02u%02u%02u%02u%02uZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

std::string isoDate(int64_t secondsSince1970) {
    const CivilTime t = civilTime(secondsSince1970);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02u:%02u:%02uZ", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

}  // namespace pmphost
