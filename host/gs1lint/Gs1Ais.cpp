#include "gs1lint/Gs1Ais.h"

#include <algorithm>
#include <iterator>

namespace pmphost {
namespace {

using Rule = Gs1ValueRule;

// Nn: exactly n digits.
constexpr Gs1DataPart n(uint8_t length, Rule rule = Rule::none) {
    return {Gs1Characters::digits, length, length, rule};
}
// N..n: 1 to n digits.
constexpr Gs1DataPart nUpTo(uint8_t length) {
    return {Gs1Characters::digits, 1, length, Rule::none};
}
// X..n: 1 to n characters of character set 82.
constexpr Gs1DataPart xUpTo(uint8_t length) {
    return {Gs1Characters::cset82, 1, length, Rule::none};
}
// A part that may be left out (written [..] in the GS1 tables).
constexpr Gs1DataPart optional(Gs1DataPart part) {
    part.minLength = 0;
    return part;
}

// A measure AI 3snd: the fourth digit d is the number of decimal places, 0 to 5, of six digits.
constexpr Gs1AiFormat measure(uint16_t first, const char* title) {
    return {first, static_cast<uint16_t>(first + 5), 4, {n(6)}, title};
}

// In the order of the GS1 tables (by the AI's digits as written): the AIs the plug-in encodes, and
// the other GLNs and dates.
constexpr Gs1AiFormat gs1Ais[] = {
    {0, 0, 2, {n(18, Rule::checkDigit)}, "SSCC, serial shipping container code"},
    {1, 1, 2, {n(14, Rule::checkDigit)}, "GTIN, global trade item number"},
    {2, 2, 2, {n(14, Rule::checkDigit)}, "GTIN of the contained trade items"},
    {10, 10, 2, {xUpTo(20)}, "batch or lot number"},
    {11, 11, 2, {n(6, Rule::dateOrMonth)}, "production date"},
    {12, 12, 2, {n(6, Rule::dateOrMonth)}, "due date"},
    {13, 13, 2, {n(6, Rule::dateOrMonth)}, "packaging date"},
    {15, 15, 2, {n(6, Rule::dateOrMonth)}, "best before date"},
    {16, 16, 2, {n(6, Rule::dateOrMonth)}, "sell by date"},
    {17, 17, 2, {n(6, Rule::dateOrMonth)}, "expiration date"},
    {20, 20, 2, {n(2)}, "internal product variant"},
    {21, 21, 2, {xUpTo(20)}, "serial number"},
    {22, 22, 2, {xUpTo(20)}, "consumer product variant"},
    {30, 30, 2, {nUpTo(8)}, "variable count of items"},
    {37, 37, 2, {nUpTo(8)}, "count of trade items"},
    {90, 90, 2, {xUpTo(30)}, "information agreed between trading partners"},
    {91, 99, 2, {xUpTo(90)}, "company internal information"},
    {240, 240, 3, {xUpTo(30)}, "additional product identification"},
    {241, 241, 3, {xUpTo(30)}, "customer part number"},
    {242, 242, 3, {nUpTo(6)}, "made-to-order variation number"},
    {250, 250, 3, {xUpTo(30)}, "secondary serial number"},
    {251, 251, 3, {xUpTo(30)}, "reference to source entity"},
    {253, 253, 3, {n(13, Rule::checkDigit), optional(xUpTo(17))}, "GDTI, global document type identifier"},
    {254, 254, 3, {xUpTo(20)}, "GLN extension component"},
    {255, 255, 3, {n(13, Rule::checkDigit), optional(nUpTo(12))}, "GCN, global coupon number"},
    measure(3100, "net weight, kilograms"),
    measure(3110, "length or first dimension, metres"),
    measure(3120, "width, diameter or second dimension, metres"),
    measure(3130, "depth, thickness, height or third dimension, metres"),
    measure(3140, "area, square metres"),
    measure(3150, "net volume, litres"),
    measure(3160, "net volume, cubic metres"),
    measure(3200, "net weight, pounds"),
    measure(3210, "length or first dimension, inches"),
    measure(3220, "length or first dimension, feet"),
    measure(3230, "length or first dimension, yards"),
    measure(3240, "width, diameter or second dimension, inches"),
    measure(3250, "width, diameter or second dimension, feet"),
    measure(3260, "width, diameter or second dimension, yards"),
    measure(3270, "depth, thickness, height or third dimension, inches"),
    measure(3280, "depth, thickness, height or third dimension, feet"),
    measure(3290, "depth, thickness, height or third dimension, yards"),
    measure(3300, "logistic weight, kilograms"),
    measure(3310, "length or first dimension, metres, logistics"),
    measure(3320, "width, diameter or second dimension, metres, logistics"),
    measure(3330, "depth, thickness, height or third dimension, metres, logistics"),
    measure(3340, "area, square metres, logistics"),
    measure(3350, "logistic volume, litres"),
    measure(3360, "logistic volume, cubic metres"),
    measure(3370, "kilograms per square metre"),
    measure(3400, "logistic weight, pounds"),
    measure(3410, "length or first dimension, inches, logistics"),
    measure(3420, "length or first dimension, feet, logistics"),
    measure(3430, "length or first dimension, yards, logistics"),
    measure(3440, "width, diameter or second dimension, inches, logistics"),
    measure(3450, "width, diameter or second dimension, feet, logistics"),
    measure(3460, "width, diameter or second dimension, yards, logistics"),
    measure(3470, "depth, thickness, height or third dimension, inches, logistics"),
    measure(3480, "depth, thickness, height or third dimension, feet, logistics"),
    measure(3490, "depth, thickness, height or third dimension, yards, logistics"),
    measure(3500, "area, square inches"),
    measure(3510, "area, square feet"),
    measure(3520, "area, square yards"),
    measure(3530, "area, square inches, logistics"),
    measure(3540, "area, square feet, logistics"),
    measure(3550, "area, square yards, logistics"),
    measure(3560, "net weight, troy ounces"),
    measure(3570, "net weight or volume, ounces"),
    measure(3600, "net volume, quarts"),
    measure(3610, "net volume, gallons (US)"),
    measure(3620, "logistic volume, quarts"),
    measure(3630, "logistic volume, gallons (US)"),
    measure(3640, "net volume, cubic inches"),
    measure(3650, "net volume, cubic feet"),
    measure(3660, "net volume, cubic yards"),
    measure(3670, "logistic volume, cubic inches"),
    measure(3680, "logistic volume, cubic feet"),
    measure(3690, "logistic volume, cubic yards"),
    {3900, 3909, 4, {nUpTo(15)}, "amount payable, local currency (fourth digit: decimal places)"},
    {3910, 3919, 4, {n(3), nUpTo(15)}, "amount payable with ISO 4217 currency code"},
    {3920, 3929, 4, {nUpTo(15)}, "amount payable for a variable measure item, single currency"},
    {3930, 3939, 4, {n(3), nUpTo(15)}, "amount payable for a variable measure item, ISO 4217 currency"},
    {400, 400, 3, {xUpTo(30)}, "customer's purchase order number"},
    {401, 401, 3, {xUpTo(30)}, "GINC, global identification number for consignment"},
    {402, 402, 3, {n(17, Rule::checkDigit)}, "GSIN, global shipment identification number"},
    {403, 403, 3, {xUpTo(30)}, "routing code"},
    {410, 410, 3, {n(13, Rule::checkDigit)}, "ship to / deliver to GLN"},
    {411, 411, 3, {n(13, Rule::checkDigit)}, "bill to / invoice to GLN"},
    {412, 412, 3, {n(13, Rule::checkDigit)}, "purchased from GLN"},
    {413, 413, 3, {n(13, Rule::checkDigit)}, "ship for / deliver for / forward to GLN"},
    {414, 414, 3, {n(13, Rule::checkDigit)}, "GLN of a physical location"},
    {415, 415, 3, {n(13, Rule::checkDigit)}, "GLN of the invoicing party"},
    {416, 416, 3, {n(13, Rule::checkDigit)}, "GLN of the production or service location"},
    {417, 417, 3, {n(13, Rule::checkDigit)}, "party GLN"},
    {420, 420, 3, {xUpTo(20)}, "ship to / deliver to postal code, one postal authority"},
    {421, 421, 3, {n(3), xUpTo(9)}, "ship to / deliver to postal code with ISO 3166 country code"},
    {422, 422, 3, {n(3)}, "country of origin (ISO 3166)"},
    {423, 423, 3, {n(3), optional(nUpTo(12))}, "countries of initial processing (up to five)"},
    {424, 424, 3, {n(3)}, "country of processing"},
    {425, 425, 3, {n(3), optional(nUpTo(12))}, "countries of disassembly (up to five)"},
    {426, 426, 3, {n(3)}, "country covering the full process chain"},
    {710, 713, 3, {xUpTo(20)}, "national healthcare reimbursement numbers"},
    {7001, 7001, 4, {n(13)}, "NATO stock number"},
    {7002, 7002, 4, {xUpTo(30)}, "UN/ECE meat carcasses and cuts classification"},
    {7003, 7003, 4, {n(6, Rule::date), n(4, Rule::time)}, "expiration date and time YYMMDDHHMM"},
    {7004, 7004, 4, {nUpTo(4)}, "active potency"},
    {7006, 7006, 4, {n(6, Rule::date)}, "first freeze date"},
    {7007, 7007, 4, {n(6, Rule::date), optional(n(6, Rule::date))}, "harvest date or date range"},
    {8001, 8001, 4, {n(14)}, "roll products: width, length, core diameter, direction, splices"},
    {8002, 8002, 4, {xUpTo(20)}, "cellular mobile telephone identifier"},
    {8003,
     8003,
     4,
     {n(14, Rule::checkDigit), optional(xUpTo(16))},
     "GRAI, global returnable asset identifier"},
    {8004, 8004, 4, {xUpTo(30)}, "GIAI, global individual asset identifier"},
    {8005, 8005, 4, {n(6)}, "price per unit of measure"},
    {8006, 8006, 4, {n(14, Rule::checkDigit), n(2), n(2)}, "ITIP, identification of a piece of a trade item"},
    {8007, 8007, 4, {xUpTo(34)}, "IBAN, international bank account number"},
    {8008,
     8008,
     4,
     {n(6, Rule::date), {Gs1Characters::digits, 2, 6, Rule::time}},
     "date and time of production"},
    {8011, 8011, 4, {nUpTo(12)}, "component/part identifier serial number"},
    {8017, 8017, 4, {n(18, Rule::checkDigit)}, "GSRN of a service provider"},
    {8018, 8018, 4, {n(18, Rule::checkDigit)}, "GSRN of a service recipient"},
    {8019, 8019, 4, {nUpTo(10)}, "service relation instance number"},
    {8020, 8020, 4, {xUpTo(25)}, "payment slip reference number"},
    {8100, 8100, 4, {n(6)}, "coupon extended code: number system and offer"},
    {8101, 8101, 4, {n(10)}, "coupon extended code: number system, offer, end of offer"},
    {8102, 8102, 4, {n(2)}, "coupon extended code: number system preceded by 0"},
    {8110, 8110, 4, {xUpTo(70)}, "coupon code identification for use in North America"},
    {8200, 8200, 4, {xUpTo(70)}, "extended packaging URL"},
};

// Each row's AIs fit their digit count; the value runs do not overlap. Lookups scan in order.
constexpr bool tableIsWellFormed() {
    for (const Gs1AiFormat& row : gs1Ais) {
        const unsigned limit = row.aiDigits == 2 ? 100 : row.aiDigits == 3 ? 1000 : 10000;
        if (row.first > row.last || row.last >= limit || row.parts[0].maxLength == 0) {
            return false;
        }
    }
    for (const Gs1AiFormat& a : gs1Ais) {
        for (const Gs1AiFormat& b : gs1Ais) {
            if (&a != &b && a.first <= b.last && b.first <= a.last) {
                return false;
            }
        }
    }
    return true;
}
static_assert(tableIsWellFormed());

}  // namespace

unsigned Gs1AiFormat::minLength() const {
    unsigned total = 0;
    for (const Gs1DataPart& part : parts) {
        total += part.minLength;
    }
    return total;
}

unsigned Gs1AiFormat::maxLength() const {
    unsigned total = 0;
    for (const Gs1DataPart& part : parts) {
        total += part.maxLength;
    }
    return total;
}

bool Gs1AiFormat::allDigits() const {
    return std::all_of(parts.begin(), parts.end(), [](const Gs1DataPart& part) {
        return part.maxLength == 0 || part.characters == Gs1Characters::digits;
    });
}

const Gs1AiFormat* findGs1Ai(unsigned value) {
    const auto found = std::find_if(std::begin(gs1Ais), std::end(gs1Ais), [value](const Gs1AiFormat& row) {
        return row.first <= value && value <= row.last;
    });
    return found == std::end(gs1Ais) ? nullptr : found;
}

const Gs1AiFormat* findGs1AiFamily(unsigned value) {
    const auto found = std::find_if(std::begin(gs1Ais), std::end(gs1Ais), [value](const Gs1AiFormat& row) {
        return row.aiDigits == 4 && row.first / 10 == value / 10;
    });
    return value < 1000 || found == std::end(gs1Ais) ? nullptr : found;
}

}  // namespace pmphost
