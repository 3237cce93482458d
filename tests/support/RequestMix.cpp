#include "RequestMix.h"

#include <array>
#include <random>
#include <string_view>

namespace dmxtest {
namespace {

class Draw {
  public:
    explicit Draw(uint64_t seed) : random(seed) {}

    uint64_t below(uint64_t n) { return random() % n; }
    bool oneIn(uint64_t n) { return below(n) == 0; }
    template <typename T, size_t N>
    const T& from(const std::array<T, N>& values) {
        return values[below(N)];
    }
    std::vector<uint8_t> text(std::string_view alphabet, size_t length) {
        std::vector<uint8_t> out(length);
        for (uint8_t& b : out) {
            b = static_cast<uint8_t>(alphabet[below(alphabet.size())]);
        }
        return out;
    }
    std::vector<uint8_t> binary(size_t length) {
        std::vector<uint8_t> out(length);
        for (uint8_t& b : out) {
            b = static_cast<uint8_t>(random());
        }
        return out;
    }

  private:
    std::mt19937_64 random;
};

enum class Failure { none, missingResolution, lowResolution, tinyModule, smallImage, typeNotBytes, tooLong };

constexpr std::array<double, 5> resolutions = {300.0, 300.0, 150.0, 72.0, 600.0};

constexpr std::array<std::string_view, 8> elementStrings = {
    "(01)12345678901231",       "(10)ABC(21)12", "(17)251231(10)LOT1", "(3103)000123(10)X",
    "(01)95012345678903(21)A1", "(10)A(B(21)C",  "(01)1234",           "10)X"};

constexpr std::string_view digits = "0123456789";
constexpr std::string_view capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
constexpr std::string_view smalls = "abcdefghijklmnopqrstuvwxyz 0123456789";
constexpr std::string_view printable =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcxyz{|}~";

std::vector<uint8_t> message(Draw& draw, Failure failure) {
    if (failure == Failure::tooLong) {
        return draw.binary(1600 + draw.below(400));
    }
    switch (draw.below(7)) {
        case 0:
            return draw.text(digits, 1 + draw.below(80));
        case 1:
            return draw.text(capitals, 1 + draw.below(60));
        case 2:
            return draw.text(smalls, 1 + draw.below(60));
        case 3:
            return draw.text(printable, 1 + draw.below(80));
        case 4:
            return draw.binary(1 + draw.below(120));
        case 5:
            return draw.oneIn(4) ? draw.text(printable, 300 + draw.below(900)) : draw.text(capitals, 3);
        default:
            return {};
    }
}

}  // namespace

HostRequest mixedRequest(uint64_t seed) {
    Draw draw(seed);
    HostRequest request;
    ParamRecords& params = request.params;
    const auto failure = draw.oneIn(6) ? static_cast<Failure>(1 + draw.below(6)) : Failure::none;
    const double resolution = failure == Failure::lowResolution ? 0.5 : draw.from(resolutions);
    const double modulePixels =
        failure == Failure::tinyModule ? 0.25 : static_cast<double>(1 + draw.below(4));
    const double side = failure == Failure::smallImage ? 8 / resolution
                        : draw.oneIn(4)                ? 400 / resolution
                                                       : 0.0;
    const uint64_t set = draw.below(3);

    if (failure == Failure::typeNotBytes) {
        params.addInt("Type", 0);
    } else if (set == 0) {
        params.addBytes("Type", "PaperMetaData");
    }
    if (set == 2) {
        params.addShort("nCodeWordCol", 0).addShort("nCodeWordRow", 0);
    }
    if (failure != Failure::missingResolution) {  // set 2 then reads its default
        params.addDouble("Resolution", resolution);
    }
    params.addDouble("Width", side).addDouble("Height", draw.oneIn(3) ? 0.0 : side);
    if (set == 0) {
        params.addInt("XSymWidth", static_cast<int32_t>(modulePixels))
            .addInt("XSymHeight", 8)
            .addInt("ECC", 0);
    } else if (set == 1 && !draw.oneIn(3)) {
        params.addDouble("moduleWidth", modulePixels / resolution);
    } else if (set == 2) {
        params.addDouble("XSymWidth", modulePixels / resolution);
    }

    if (draw.oneIn(6)) {
        params.addInt("gs1", 1);
        const std::string_view element = draw.from(elementStrings);
        request.message.assign(element.begin(), element.end());
    } else {
        if (draw.oneIn(4)) {
            params.addDouble("gs1", 1.0);  // not an Int: the automatic path
        }
        request.message = message(draw, failure);
    }
    return request;
}

EncodeOutcome encodeThrough(const PMPFunctionTable& table, PMPObject* encoder, const HostRequest& request) {
    const MessageRecord message{request.message.empty() ? nullptr : request.message.data(),
                                static_cast<uint32_t>(request.message.size())};
    ImageResultRecord image{};
    EncodeOutcome outcome;
    outcome.code = table.PMPEncode(encoder, request.params.data(), request.params.count(), &message, &image);
    if (outcome.code == PMP_OK) {
        outcome.width = image.width;
        outcome.height = image.height;
        outcome.pixels.assign(image.pixels, image.pixels + image.byteCount);
        table.PMPFreeResult(encoder, &image);
    }
    return outcome;
}

}  // namespace dmxtest
