/*
 * Turns fuzz bytes into the parameter records and message of one encode call, then judges from
 * those records how large the resulting image could get. The constructor consumes the input
 * strictly front to back, so the order of the reads is itself the format, and moving one changes
 * what existing inputs mean. The records hold raw pointers into buffers owned by the request,
 * which must therefore outlive the call that uses them. The later queries look records up by name,
 * first match first, and work on the stored values without touching the input again.
 */
#include "EncodeRequest.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "EncodeInputFormat.h"

namespace dmxfuzz {
namespace {

constexpr size_t nameBytes = sizeof(GenParamRecord::name);
// Reserved fields are never read; a pattern makes a read of them change the outcome.
constexpr uint32_t reservedPattern = 0xEEEEEEEEu;

// For empty input, new uint8_t[0] still yields a non-null pointer. That is how an empty string or
// message with a pointer is made, so callers wanting null must skip this call.
std::unique_ptr<uint8_t[]> exactCopy(const std::vector<uint8_t>& bytes) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

void readName(FuzzInput& input, GenParamRecord& record) {
    const uint8_t selector = input.byte();
    const size_t index = selector & format::nameIndexMask;
    const auto style = static_cast<format::NameStyle>(selector >> format::nameStyleShift);
    std::vector<uint8_t> name;
    if (index < format::hostNames.size()) {
        name.assign(format::hostNames[index].begin(), format::hostNames[index].end());
    } else {
        name = input.bytes(input.byte());
    }
    std::memset(record.name, 0, nameBytes);
    std::copy_n(name.begin(), std::min(name.size(), nameBytes), record.name);
    if (style == format::garbageAfterNul || style == format::noNul) {
        const uint8_t read = input.byte();
        const char filler = read != 0 ? static_cast<char>(read) : 'x';
        // For "gs1" the filler starts at index 4 with garbageAfterNul, keeping the NUL at 3, and
        // at index 3 with noNul. The clamp keeps the memset length from wrapping below zero when
        // the name fills the field.
        const size_t from = std::min(name.size() + (style == format::garbageAfterNul ? 1 : 0), nameBytes);
        std::memset(record.name + from, filler, nameBytes - from);
    }
}

int32_t readInt(FuzzInput& input) {
    const uint8_t selector = input.byte();
    return selector < format::specialInts.size() ? format::specialInts[selector] : input.raw<int32_t>();
}

double readDouble(FuzzInput& input) {
    const uint8_t selector = input.byte();
    return selector < format::specialDoubles.size() ? format::specialDoubles[selector] : input.raw<double>();
}

bool nameIs(const GenParamRecord& record, std::string_view name) {
    // The first NUL must sit exactly at the length of the name, so garbage behind it is ignored
    // and a field with no NUL matches nothing.
    const void* nul = std::memchr(record.name, 0, nameBytes);
    return nul != nullptr &&
           static_cast<const char*>(nul) - record.name == static_cast<ptrdiff_t>(name.size()) &&
           std::memcmp(record.name, name.data(), name.size()) == 0;
}

// The encoder's pixel rounding: length x resolution + 0.5, truncated; what does not fit (or is not
// a number) becomes the most negative 32-bit value.
int64_t toPixels(double length, double resolution) {
    const double p = length * resolution + 0.5;
    // Written as a negated range test so that NaN, which fails both comparisons, also lands here.
    // The lower bound is one below INT32_MIN because truncation goes toward zero: -2147483648.5
    // still fits.
    if (!(p > -2147483649.0 && p < 2147483648.0)) {
        return INT32_MIN;
    }
    return static_cast<int64_t>(p);
}

// The pixel sizes one image side may take, as a closed range.
struct SideRange {
    double low;
    double high;
};

// The shortest side of any symbol (8 rows) and the longest (144), each with its quiet zone.
constexpr double smallestDefaultModules = 8 + 2;
constexpr double largestDefaultModules = 144 + 2;
constexpr double largeImageBytes = 1 << 20;
constexpr double largestRecordableBytes = 4294967296.0;

}  // namespace

EncodeRequest::EncodeRequest(FuzzInput& input) {
    const uint8_t flags = input.byte();
    const bool gs1 = (flags & format::gs1Flag) != 0;
    // The modulo leaves 0 to 23 records from the input, and the GS1 record comes on top, so the
    // list holds at most 24.
    count = input.byte() % format::maxRecords + (gs1 ? 1u : 0u);
    // With no records the array stays null, so the call gets a null list with count 0.
    if (count > 0) {
        records.reset(new GenParamRecord[count]);
    }
    uint32_t next = 0;
    if (gs1) {
        // Being first, this record wins every lookup of "gs1", whatever later records of that name
        // hold. The memset supplies the NUL that the three-byte copy leaves out.
        GenParamRecord& record = records[next++];
        std::memset(&record, 0, sizeof record);
        std::memcpy(record.name, "gs1", 3);
        record.kind = PMP_KIND_INT;
        record.value.intValue = 1;
    }
    while (next < count) {
        readRecord(input, records[next++]);
    }
    const std::vector<uint8_t> message = input.rest();
    if (!message.empty() || (flags & format::emptyMessagePointerFlag) != 0) {
        messageBytes = exactCopy(message);
    }
    messageRecord.data = messageBytes.get();
    messageRecord.length = static_cast<uint32_t>(message.size());
}

void EncodeRequest::readRecord(FuzzInput& input, GenParamRecord& record) {
    // Zeroes the value bytes that a narrower kind does not write, so the same input always gives
    // the same record.
    std::memset(&record, 0, sizeof record);
    record.reserved0 = reservedPattern;
    record.reserved1 = reservedPattern;
    readName(input, record);
    switch (input.byte() % format::kindChoices) {
        case format::shortKind:
            record.kind = PMP_KIND_SHORT;
            // The cast keeps the low 16 bits, so the special value 40000 arrives as -25536.
            record.value.shortValue = static_cast<int16_t>(readInt(input));
            break;
        case format::longKind:
            record.kind = PMP_KIND_LONG;
            record.value.longValue = readInt(input);
            break;
        case format::intKind:
        case format::moreInts:
            record.kind = PMP_KIND_INT;
            record.value.intValue = readInt(input);
            break;
        case format::doubleKind:
        case format::moreDoubles:
            record.kind = PMP_KIND_DOUBLE;
            record.value.doubleValue = readDouble(input);
            break;
        case format::bytesKind:
            readBytesValue(input, record);
            break;
        default:
            record.kind = input.raw<uint32_t>();
            // A bytes kind needs a real pointer; eight raw input bytes in its place would be a
            // wild address for the encoder to follow.
            if (record.kind == PMP_KIND_BYTES) {
                readBytesValue(input, record);
            } else {
                const auto raw = input.bytes(sizeof record.value.raw);
                std::copy(raw.begin(), raw.end(), record.value.raw);
                record.size = input.raw<uint32_t>();
            }
            break;
    }
}

void EncodeRequest::readBytesValue(FuzzInput& input, GenParamRecord& record) {
    record.kind = PMP_KIND_BYTES;
    const uint8_t selector = input.byte();
    std::vector<uint8_t> value;
    if (selector < format::specialBytes.size()) {
        value.assign(format::specialBytes[selector].begin(), format::specialBytes[selector].end());
    } else if (selector != format::emptyWithPointer) {
        value = input.bytes(input.raw<uint16_t>());
    }
    if (value.empty() && selector != format::emptyWithPointer) {
        record.value.bytesValue = nullptr;
    } else {
        // Growing byteStrings moves the owning pointers but not the arrays, so addresses stored in
        // earlier records stay valid.
        record.value.bytesValue = byteStrings.emplace_back(exactCopy(value)).get();
    }
    record.size = static_cast<uint32_t>(value.size());
}

const GenParamRecord* EncodeRequest::firstNamed(std::string_view name) const {
    for (uint32_t i = 0; i < count; ++i) {
        if (nameIs(records[i], name)) {
            return &records[i];
        }
    }
    return nullptr;
}

std::optional<double> EncodeRequest::firstDouble(std::string_view name) const {
    const GenParamRecord* record = firstNamed(name);
    // Only the first record of the name counts: if it has another kind the result is empty, even
    // when a later one is a Double.
    if (record == nullptr || record->kind != PMP_KIND_DOUBLE) {
        return std::nullopt;
    }
    return record->value.doubleValue;
}

bool EncodeRequest::gs1Requested() const {
    const GenParamRecord* gs1 = firstNamed("gs1");
    return gs1 != nullptr && gs1->kind == PMP_KIND_INT && gs1->value.intValue == 1;
}

// Tries every combination of candidate resolution and module size instead of working out which
// parameter set applies. Surplus combinations can only make the answer true more often.
bool EncodeRequest::mayAskForLargeImage() const {
    // The parameters are read from the first record of each name. The resolution is that record
    // or the set 2 default; below 1.0 it is refused before any size is computed.
    std::vector<double> resolutions = {300.0};
    if (const auto resolution = firstDouble("Resolution")) {
        resolutions.push_back(*resolution);
    }
    // NaN is not below 1.0 and stays; the lengths it scales become INT32_MIN, so both sides then
    // take the default range.
    std::erase_if(resolutions, [](double r) { return r < 1.0; });

    // The module size: an Int of pixels in set 0, a length in sets 1 (with its default) and 2.
    std::vector<int64_t> modules;
    const GenParamRecord* pixelModule = firstNamed("XSymWidth");
    if (pixelModule != nullptr && pixelModule->kind == PMP_KIND_INT) {
        modules.push_back(pixelModule->value.intValue);
    }
    for (double r : resolutions) {
        if (const auto length = firstDouble("XSymWidth")) {
            modules.push_back(toPixels(*length, r));
        }
        // The default length at 300 gives 3.999999 + 0.5, truncated to 4 pixels.
        modules.push_back(toPixels(firstDouble("moduleWidth").value_or(0.01333333), r));
    }
    std::erase_if(modules, [](int64_t m) { return m < 1; });  // refused before rendering

    // A side is the requested size in pixels, or when that is below 1 the default of the symbol
    // plus a module each side, for some symbol size.
    for (double r : resolutions) {
        for (int64_t module : modules) {
            const auto m = static_cast<double>(module);
            const auto side = [&](std::string_view name) {
                const auto length = firstDouble(name);
                const auto pixels = length ? static_cast<double>(toPixels(*length, r)) : 0.0;
                return pixels >= 1 ? SideRange{pixels, pixels}
                                   : SideRange{smallestDefaultModules * m, largestDefaultModules * m};
            };
            const SideRange width = side("Width");
            const SideRange height = side("Height");
            // Rows are counted at one bit per pixel, rounded up to whole bytes. The arithmetic is
            // in double because the largest modules would overflow 64-bit integers.
            const double fewestBytes = std::ceil(width.low / 8) * height.low;
            const double mostBytes = std::ceil(width.high / 8) * height.high;
            // True when the range of possible sizes reaches into the band between the two limits.
            // With default sides, 19-pixel modules give at most 347 x 2774 = 962578 bytes and
            // pass, while 20-pixel modules give 365 x 2920 = 1065800 and are held back.
            if (mostBytes > largeImageBytes && fewestBytes <= largestRecordableBytes) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace dmxfuzz
