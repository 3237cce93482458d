#include "gs1/Linters.h"

#include <array>
#include <cstdint>

#include "gs1/CodeLists.h"
#include "gs1/Text.h"

namespace dmx::gs1 {

namespace {

using std::string_view;

constexpr string_view cset82 =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr string_view cset39 = "#-/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr string_view cset64 = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr string_view cset32 = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

// The value of up to nineteen digits; the caller has checked that they are digits.
uint64_t valueOf(string_view digits) {
    uint64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

std::string quoted(string_view data) {
    return "'" + std::string(data) + "'";
}

bool fail(std::string& reason, std::string why) {
    reason = std::move(why);
    return false;
}

// The character, as text a reader can see: control and non-ASCII bytes in hex.
std::string shown(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126) {
        constexpr string_view hex = "0123456789ABCDEF";
        return std::string("byte 0x") + hex[byte >> 4] + hex[byte & 15];
    }
    return quoted(string_view(&c, 1));
}

bool digitsOnly(string_view data, std::string& reason) {
    for (const char c : data) {
        if (!isDigit(c)) {
            return fail(reason, shown(c) + " is not a digit");
        }
    }
    return true;
}

bool lintCsum(string_view data, std::string& reason) {
    if (!digitsOnly(data, reason)) {
        return false;
    }
    if (data.empty()) {
        return fail(reason, "too short for a check digit");
    }
    const char expected = gs1CheckDigit(data.substr(0, data.size() - 1));
    if (data.back() != expected) {
        return fail(reason, std::string("check digit ") + data.back() + " should be " + expected);
    }
    return true;
}

// The check character pair over CSET 82 values: the primes from 2 up weight the characters from
// the right, the sum modulo 1021 gives two CSET 32 characters.
bool lintCsumAlpha(string_view data, std::string& reason) {
    constexpr std::array<uint32_t, 23> primes = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37,
                                                 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83};
    if (data.size() < 2) {
        return fail(reason, "too short for a check character pair");
    }
    const string_view body = data.substr(0, data.size() - 2);
    if (body.size() > primes.size()) {
        return fail(reason, "too long for a check character pair");
    }
    for (size_t k = data.size() - 2; k < data.size(); ++k) {
        if (cset32.find(data[k]) == string_view::npos) {
            return fail(reason, "check character " + shown(data[k]) + " is not in CSET 32");
        }
    }
    uint32_t sum = 0;
    for (size_t k = 0; k < body.size(); ++k) {
        const size_t value = cset82.find(body[body.size() - 1 - k]);
        if (value == string_view::npos) {
            return fail(reason, shown(body[body.size() - 1 - k]) + " is not in CSET 82");
        }
        sum += static_cast<uint32_t>(value) * primes[k];
    }
    sum %= 1021;
    const std::string expected{cset32[sum >> 5], cset32[sum & 31]};
    if (data.substr(body.size()) != expected) {
        return fail(reason, "check characters " + quoted(data.substr(body.size())) + " should be " +
                                quoted(expected));
    }
    return true;
}

// Without a registry of GS1 Company Prefixes, what can be checked is that one can start here: a
// GCP starts with digits, at least the two that begin every GS1 Prefix. (Which GCPs exist, and how
// long each is, only the registry knows.)
bool lintGcpAt(string_view data, size_t position, std::string& reason) {
    constexpr size_t shortestGcp = 2;
    if (data.size() < position + shortestGcp) {
        return fail(reason, "too short to hold a GS1 Company Prefix");
    }
    if (!allDigits(data.substr(position, shortestGcp))) {
        return fail(reason, "does not start with a GS1 Company Prefix");
    }
    return true;
}

bool lintRange(string_view data, uint64_t low, uint64_t high, string_view what, std::string& reason) {
    if (!digitsOnly(data, reason)) {
        return false;
    }
    // Past nineteen digits the value could wrap; no range here has more than ten.
    constexpr size_t longest = 19;
    const uint64_t value = data.size() > longest ? high + 1 : valueOf(data);
    if (data.empty() || value < low || value > high) {
        return fail(reason, quoted(data) + " is not " + std::string(what));
    }
    return true;
}

bool leapYear(uint64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

uint64_t daysIn(uint64_t month, uint64_t year) {
    constexpr std::array<uint64_t, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[static_cast<size_t>(month - 1)];
}

// A date of yearDigits digits of year, then month and day; dayZero allows day 00 (the month as a
// whole). Two-digit years lie within 50 years of now, where every fourth year is a leap year.
bool lintDate(string_view data, size_t yearDigits, bool dayZero, std::string& reason) {
    if (!digitsOnly(data, reason)) {
        return false;
    }
    if (data.size() != yearDigits + 4) {
        return fail(reason, quoted(data) + " is not a date");
    }
    const uint64_t year = valueOf(data.substr(0, yearDigits)) + (yearDigits == 2 ? 2000 : 0);
    const uint64_t month = valueOf(data.substr(yearDigits, 2));
    const uint64_t day = valueOf(data.substr(yearDigits + 2, 2));
    if (month < 1 || month > 12) {
        return fail(reason, "month " + std::string(data.substr(yearDigits, 2)) + " does not exist");
    }
    if ((day == 0 && !dayZero) || day > daysIn(month, year)) {
        return fail(reason, "day " + std::string(data.substr(yearDigits + 2, 2)) +
                                " does not exist in month " + std::string(data.substr(yearDigits, 2)));
    }
    return true;
}

bool lintHourMinute(string_view data, std::string& reason) {
    if (data.size() != 4) {
        return fail(reason, quoted(data) + " is not a time (HHMM)");
    }
    return lintRange(data.substr(0, 2), 0, 23, "an hour (00 to 23)", reason) &&
           lintRange(data.substr(2), 0, 59, "a minute (00 to 59)", reason);
}

bool lintCode(string_view data, bool (*inList)(string_view), string_view what, std::string& reason) {
    if (!inList(data)) {
        return fail(reason, quoted(data) + " is not " + std::string(what));
    }
    return true;
}

// ISO 13616: country code, two check digits from 02 to 98, up to 30 letters and digits; moved first
// four characters last and letters as 10 to 35, the whole is 1 modulo 97. (00, 01 and 99 are the
// same modulo 97 as 97, 98 and 02, but no IBAN is issued with them.)
bool lintIban(string_view data, std::string& reason) {
    constexpr size_t shortest = 5;
    if (data.size() < shortest) {
        return fail(reason, "too short for an IBAN");
    }
    if (!isIbanCountry(data.substr(0, 2))) {
        return fail(reason, quoted(data.substr(0, 2)) + " is not a country that issues IBANs");
    }
    if (!isDigit(data[2]) || !isDigit(data[3])) {
        return fail(reason, "IBAN check digits " + quoted(data.substr(2, 2)) + " are not digits");
    }
    uint32_t remainder = 0;
    for (size_t k = 0; k < data.size(); ++k) {
        const char c = data[(k + 4) % data.size()];
        if (isDigit(c)) {
            remainder = (remainder * 10 + static_cast<uint32_t>(c - '0')) % 97;
        } else if (c >= 'A' && c <= 'Z') {
            remainder = (remainder * 100 + static_cast<uint32_t>(c - 'A' + 10)) % 97;
        } else {
            return fail(reason, shown(c) + " may not stand in an IBAN");
        }
    }
    const int checkNumber = (data[2] - '0') * 10 + (data[3] - '0');
    if (remainder != 1 || checkNumber < 2 || checkNumber > 98) {
        return fail(reason, "IBAN check digits " + quoted(data.substr(2, 2)) + " are wrong");
    }
    return true;
}

// Percent-encoding: each '%' starts two hexadecimal digits.
bool lintPercentEncoding(string_view data, std::string& reason) {
    for (size_t k = 0; k < data.size(); ++k) {
        if (data[k] == '%' &&
            (k + 2 >= data.size() || hexValue(data[k + 1]) < 0 || hexValue(data[k + 2]) < 0)) {
            return fail(reason, "'%' at position " + std::to_string(k + 1) +
                                    " does not start a percent-encoded byte");
        }
    }
    return true;
}

// Piece number and total count, two digits each: 1 <= piece <= total.
bool lintPieceOfTotal(string_view data, std::string& reason) {
    if (!digitsOnly(data, reason)) {
        return false;
    }
    if (data.size() % 2 != 0 || data.empty()) {
        return fail(reason, quoted(data) + " is not a piece and a total of equal lengths");
    }
    const uint64_t piece = valueOf(data.substr(0, data.size() / 2));
    const uint64_t total = valueOf(data.substr(data.size() / 2));
    if (piece == 0 || total == 0 || piece > total) {
        return fail(reason,
                    "piece " + std::to_string(piece) + " of " + std::to_string(total) + " does not exist");
    }
    return true;
}

// Position in a sequence, "P/T" with 1 <= P <= T.
bool lintPositionSlash(string_view data, std::string& reason) {
    const size_t slash = data.find('/');
    if (slash == string_view::npos || slash == 0 || slash + 1 == data.size() ||
        !allDigits(data.substr(0, slash)) || !allDigits(data.substr(slash + 1))) {
        return fail(reason, quoted(data) + " is not a position and a total: \"P/T\"");
    }
    const uint64_t position = valueOf(data.substr(0, slash));
    const uint64_t total = valueOf(data.substr(slash + 1));
    if (position == 0 || position > total) {
        return fail(reason, "position " + std::to_string(position) + " of " + std::to_string(total) +
                                " does not exist");
    }
    return true;
}

// Reads the fields of a coupon code in turn, each a fixed number of digits or a length indicator
// and as many digits as it says.
class CouponReader {
  public:
    CouponReader(string_view data, std::string& reason) : data(data), reason(reason) {}

    bool done() const { return position == data.size(); }
    bool digits(size_t count, string_view field) {
        if (data.size() - position < count) {
            return fail(reason, "the " + std::string(field) + " is cut short");
        }
        position += count;
        return true;
    }
    // One digit, which must be among the allowed ones.
    bool code(string_view allowed, string_view field, char* value = nullptr) {
        if (done()) {
            return fail(reason, "the " + std::string(field) + " is missing");
        }
        const char c = data[position];
        if (allowed.find(c) == string_view::npos) {
            return fail(reason, shown(c) + " is not a valid " + std::string(field));
        }
        if (value != nullptr) {
            *value = c;
        }
        ++position;
        return true;
    }
    // A length indicator from allowed; the field that follows has base + indicator digits.
    bool varying(string_view allowed, size_t base, string_view field) {
        char indicator = 0;
        return code(allowed, std::string(field) + " length indicator", &indicator) &&
               digits(base + static_cast<size_t>(indicator - '0'), field);
    }
    bool date(string_view field) {
        if (!digits(6, field)) {
            return false;
        }
        return lintDate(data.substr(position - 6, 6), 2, false, reason);
    }
    // A GCP length indicator, or 9: the same GCP as the primary purchase.
    bool gcpOrSame(string_view field) {
        char indicator = 0;
        if (!code("01234569", std::string(field) + " length indicator", &indicator)) {
            return false;
        }
        return indicator == '9' || digits(6 + static_cast<size_t>(indicator - '0'), field);
    }
    char peek() const { return data[position]; }

  private:
    string_view data;
    std::string& reason;
    size_t position = 0;
};

// AI (8110), the North American Coupon Code: GCP, offer code, save value, primary purchase, then
// optional fields, each introduced by its digit, in increasing order.
bool lintCouponCode(string_view data, std::string& reason) {
    if (!digitsOnly(data, reason)) {
        return false;
    }
    CouponReader read(data, reason);
    if (!read.varying("0123456", 6, "GS1 Company Prefix") || !read.digits(6, "offer code") ||
        !read.varying("12345", 0, "save value") ||
        !read.varying("12345", 0, "primary purchase requirement") ||
        !read.code("012349", "primary purchase requirement code") ||
        !read.digits(3, "primary purchase family code")) {
        return false;
    }
    char last = '0';
    while (!read.done()) {
        const char field = read.peek();
        if (field <= last) {
            return fail(reason, "optional field " + shown(field) + " is out of order or repeated");
        }
        last = field;
        read.digits(1, "optional field");  // the field's digit, which is there
        bool ok = true;
        switch (field) {
            case '1':
                ok = read.code("0123", "additional purchase rules code") &&
                     read.varying("12345", 0, "second purchase requirement") &&
                     read.code("012349", "second purchase requirement code") &&
                     read.digits(3, "second purchase family code") && read.gcpOrSame("second purchase GCP");
                break;
            case '2':
                ok = read.varying("12345", 0, "third purchase requirement") &&
                     read.code("012349", "third purchase requirement code") &&
                     read.digits(3, "third purchase family code") && read.gcpOrSame("third purchase GCP");
                break;
            case '3':
                ok = read.date("expiration date");
                break;
            case '4':
                ok = read.date("start date");
                break;
            case '5':
                ok = read.varying("0123456789", 6, "serial number");
                break;
            case '6':
                ok = read.varying("1234567", 6, "retailer ID");
                break;
            case '9':
                ok = read.code("01256", "save value code") &&
                     read.code("012", "save value applies to item") &&
                     read.code("0123456789", "store coupon flag") && read.code("01", "don't multiply flag");
                break;
            default:
                return fail(reason, shown(field) + " does not introduce an optional coupon field");
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

// AI (8112), the positive offer file coupon: format code, funder ID, offer code, serial number.
bool lintCouponPositiveOffer(string_view data, std::string& reason) {
    if (!digitsOnly(data, reason)) {
        return false;
    }
    CouponReader read(data, reason);
    if (!read.code("01", "format code") || !read.varying("0123456", 6, "funder ID") ||
        !read.digits(6, "offer code") || !read.varying("0123456789", 6, "serial number")) {
        return false;
    }
    if (!read.done()) {
        return fail(reason, "data follows the serial number");
    }
    return true;
}

bool lintSet(string_view data, string_view allowed, string_view what, std::string& reason) {
    for (const char c : data) {
        if (allowed.find(c) == string_view::npos) {
            return fail(reason, shown(c) + " is not " + std::string(what));
        }
    }
    return true;
}

}  // namespace

char gs1CheckDigit(std::string_view digits) {
    uint32_t sum = 0;
    for (size_t k = 0; k < digits.size(); ++k) {
        const auto digit = static_cast<uint32_t>(digits[digits.size() - 1 - k] - '0');
        sum += k % 2 == 0 ? 3 * digit : digit;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

bool lintCset(Cset cset, std::string_view data, std::string& reason) {
    switch (cset) {
        case Cset::Numeric:
            return digitsOnly(data, reason);
        case Cset::Cset82:
            return lintSet(data, cset82, "in CSET 82", reason);
        case Cset::Cset39:
            return lintSet(data, cset39, "in CSET 39", reason);
        case Cset::Cset64: {
            // Base64url with at most two '=' of padding at the end of a whole number of quads.
            const size_t padding = data.size() - data.find_last_not_of('=') - 1;
            const string_view body =
                data.substr(0, data.size() - (padding > data.size() ? data.size() : padding));
            if (!lintSet(body, cset64, "in CSET 64", reason)) {
                return false;
            }
            if (padding > 2 || (padding > 0 && data.size() % 4 != 0)) {
                return fail(reason, "the '=' padding of CSET 64 data is wrong");
            }
            return true;
        }
    }
    return true;
}

bool lint(Linter linter, std::string_view data, std::string& reason) {
    switch (linter) {
        case Linter::none:
            return true;
        case Linter::couponcode:
            return lintCouponCode(data, reason);
        case Linter::couponposoffer:
            return lintCouponPositiveOffer(data, reason);
        case Linter::csum:
            return lintCsum(data, reason);
        case Linter::csumalpha:
            return lintCsumAlpha(data, reason);
        case Linter::gcppos1:
            return lintGcpAt(data, 0, reason);
        case Linter::gcppos2:
            return lintGcpAt(data, 1, reason);
        case Linter::hasnondigit:
            return !allDigits(data) || fail(reason, "has no character other than digits");
        case Linter::hh:
            return lintRange(data, 0, 23, "an hour (00 to 23)", reason);
        case Linter::hhmi:
            return lintHourMinute(data, reason);
        case Linter::hyphen:
            return lintSet(data, "-", "a hyphen", reason);
        case Linter::iban:
            return lintIban(data, reason);
        case Linter::importeridx:
            return (data.size() == 1 || fail(reason, "an importer index is one character")) &&
                   lintSet(data, cset64, "an importer index character", reason);
        case Linter::iso3166:
            return lintCode(data, isIso3166Numeric, "an ISO 3166 country code", reason);
        case Linter::iso3166999:
            return data == "999" ||
                   lintCode(data, isIso3166Numeric, "an ISO 3166 country code or 999", reason);
        case Linter::iso3166alpha2:
            return lintCode(data, isIso3166Alpha2, "an ISO 3166 alpha-2 country code", reason);
        case Linter::iso4217:
            return lintCode(data, isIso4217Numeric, "an ISO 4217 currency code", reason);
        case Linter::iso5218:
            return lintSet(data, "0129", "an ISO/IEC 5218 sex code (0, 1, 2 or 9)", reason);
        case Linter::latitude:
            return lintRange(data, 0, 1800000000, "a latitude (0 to 1800000000)", reason);
        case Linter::longitude:
            return lintRange(data, 0, 3600000000, "a longitude (0 to 3600000000)", reason);
        case Linter::mediatype:
            return lintRange(data, 1, 10, "an AIDC media type (01 to 10, 80 to 99)", reason) ||
                   lintRange(data, 80, 99, "an AIDC media type (01 to 10, 80 to 99)", reason);
        case Linter::mi:
            return lintRange(data, 0, 59, "a minute (00 to 59)", reason);
        case Linter::nonzero:
            return !(allDigits(data) && data.find_first_not_of('0') == string_view::npos) ||
                   fail(reason, quoted(data) + " may not be zero");
        case Linter::nozeroprefix:
            return digitsOnly(data, reason) && (data.empty() || data[0] != '0' ||
                                                fail(reason, quoted(data) + " may not start with zero"));
        case Linter::packagetype:
            return lintCode(data, isPackageType, "a package type code", reason);
        case Linter::pcenc:
            return lintPercentEncoding(data, reason);
        case Linter::pieceoftotal:
            return lintPieceOfTotal(data, reason);
        case Linter::posinseqslash:
            return lintPositionSlash(data, reason);
        case Linter::ss:
            return lintRange(data, 0, 59, "a second (00 to 59)", reason);
        case Linter::winding:
            return lintSet(data, "019", "a winding direction (0, 1 or 9)", reason);
        case Linter::yesno:
            return lintSet(data, "01", "0 or 1", reason);
        case Linter::yymmd0:
            return lintDate(data, 2, true, reason);
        case Linter::yymmdd:
            return lintDate(data, 2, false, reason);
        case Linter::yyyymmdd:
            return lintDate(data, 4, false, reason);
        case Linter::zero:
            return data == "0" || fail(reason, quoted(data) + " should be 0");
    }
    return true;
}

std::string_view linterName(Linter linter) {
    constexpr std::array<string_view, 35> names = {
        "none",          "couponcode",   "couponposoffer", "csum",         "csumalpha",
        "gcppos1",       "gcppos2",      "hasnondigit",    "hh",           "hhmi",
        "hyphen",        "iban",         "importeridx",    "iso3166",      "iso3166999",
        "iso3166alpha2", "iso4217",      "iso5218",        "latitude",     "longitude",
        "mediatype",     "mi",           "nonzero",        "nozeroprefix", "packagetype",
        "pcenc",         "pieceoftotal", "posinseqslash",  "ss",           "winding",
        "yesno",         "yymmd0",       "yymmdd",         "yyyymmdd",     "zero",
    };
    const auto index = static_cast<size_t>(linter);
    return index < names.size() ? names[index] : "unknown";
}

}  // namespace dmx::gs1
