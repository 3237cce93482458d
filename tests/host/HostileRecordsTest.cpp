// Records no well-behaved host sends, each through the table. Every one gets a result code: no
// crash, no read outside what the host passed (the records sit in allocations of exactly their
// size, so the sanitizer and valgrind runs catch a read past them), and a failed call leaves the
// result record as the host set it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LoadedPlugin.h"
#include "ParamRecords.h"

namespace {

using dmxtest::ParamRecords;

const PMPFunctionTable& table() {
    return dmxtest::LoadedPlugin::instance().table();
}

// Set 1 at 300 pixels per unit, default image size: a request that succeeds.
ParamRecords validParams() {
    ParamRecords params;
    params.addDouble("Resolution", 300.0).addDouble("Width", 0.0).addDouble("Height", 0.0);
    return params;
}

std::unique_ptr<GenParamRecord[]> exactCopy(const ParamRecords& params) {
    std::unique_ptr<GenParamRecord[]> copy(new GenParamRecord[params.count()]);
    std::memcpy(copy.get(), params.data(), params.count() * sizeof(GenParamRecord));
    return copy;
}

ImageResultRecord hostFilled() {
    ImageResultRecord record;
    std::memset(&record, 0xA5, sizeof record);
    return record;
}

bool same(const ImageResultRecord& a, const ImageResultRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Outcome {
    int32_t code = -1;
    int32_t width = 0;
    std::vector<uint8_t> pixels;
};

Outcome encode(PMPObject* encoder, const GenParamRecord* params, uint32_t count,
               const MessageRecord& message) {
    ImageResultRecord result = hostFilled();
    const ImageResultRecord before = result;
    Outcome outcome;
    outcome.code = table().PMPEncode(encoder, params, count, &message, &result);
    if (outcome.code != PMP_OK) {
        EXPECT_TRUE(same(result, before)) << "a failed encode wrote the result record";
        return outcome;
    }
    outcome.width = result.width;
    outcome.pixels.assign(result.pixels, result.pixels + result.byteCount);
    EXPECT_EQ(table().PMPFreeResult(encoder, &result), PMP_OK);
    return outcome;
}

// The hostile request gave the same symbol as the well-formed one.
void expectSameSymbol(const Outcome& hostile, const Outcome& wellFormed) {
    ASSERT_EQ(wellFormed.code, PMP_OK);
    EXPECT_EQ(hostile.code, PMP_OK);
    EXPECT_EQ(hostile.width, wellFormed.width);
    EXPECT_EQ(hostile.pixels, wellFormed.pixels);
}

const uint8_t hello[] = {'H', 'e', 'l', 'l', 'o'};
const MessageRecord helloMessage{hello, sizeof hello};

TEST(HostileRecords, NullPointersAreBadArgumentsAndLeaveTheResultAlone) {
    dmxtest::EncoderObject encoder;
    const ParamRecords params = validParams();
    const MessageRecord noData{nullptr, 5};
    struct Case {
        const char* label;
        const GenParamRecord* params;
        const MessageRecord* message;
        bool withResult;
    };
    const Case cases[] = {
        {"records null with a count of 3", nullptr, &helloMessage, true},
        {"message record null", params.data(), nullptr, true},
        {"message data null with a length of 5", params.data(), &noData, true},
        {"result record null", params.data(), &helloMessage, false},
    };
    for (const Case& c : cases) {
        ImageResultRecord result = hostFilled();
        const ImageResultRecord before = result;
        EXPECT_EQ(table().PMPEncode(encoder.get(), c.params, params.count(), c.message,
                                    c.withResult ? &result : nullptr),
                  PMP_BAD_ARGUMENT)
            << c.label;
        EXPECT_TRUE(same(result, before)) << c.label;
    }
    // The same request with every pointer in place succeeds.
    EXPECT_EQ(encode(encoder.get(), params.data(), params.count(), helloMessage).code, PMP_OK);
}

TEST(HostileRecords, HugeCountsAreInternalErrorsWithoutReadingTheRecords) {
    dmxtest::EncoderObject encoder;
    const auto records = exactCopy(validParams());
    for (uint32_t count : {0x01000000u, 0x10000000u, 0x80000000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(encode(encoder.get(), records.get(), count, helloMessage).code, PMP_INTERNAL_ERROR)
            << count;
    }
}

TEST(HostileRecords, EmptyBytesWithAPointerAreEmpty) {
    dmxtest::EncoderObject encoder;
    static const char paperMetaData[] = "PaperMetaData";
    // Under "PaperMetaData" the module would be the Int XSymWidth of 2 pixels, under set 1 the
    // default moduleWidth of 4: the image width tells which set was read.
    ParamRecords params = validParams();
    params.addInt("XSymWidth", 2);
    ParamRecords paper = params;
    paper.addBytes("Type", paperMetaData);
    GenParamRecord emptyType = dmxtest::makeRecord("Type", PMP_KIND_BYTES);
    emptyType.value.bytesValue = reinterpret_cast<const uint8_t*>(paperMetaData);
    emptyType.size = 0;
    ParamRecords empty = params;
    empty.addRecord(emptyType);

    const Outcome standard = encode(encoder.get(), params.data(), params.count(), helloMessage);
    const Outcome asPaper = encode(encoder.get(), paper.data(), paper.count(), helloMessage);
    const Outcome withEmpty = encode(encoder.get(), empty.data(), empty.count(), helloMessage);
    ASSERT_EQ(asPaper.code, PMP_OK);
    EXPECT_NE(asPaper.width, standard.width);
    expectSameSymbol(withEmpty, standard);

    // An empty message behaves the same with and without a data pointer.
    const MessageRecord nullEmpty{nullptr, 0};
    const MessageRecord pointedEmpty{hello, 0};
    expectSameSymbol(encode(encoder.get(), params.data(), params.count(), pointedEmpty),
                     encode(encoder.get(), params.data(), params.count(), nullEmpty));
}

TEST(HostileRecords, BytesWithASizeButNoPointerAreRefusedBeforeAnyOtherCheck) {
    dmxtest::EncoderObject encoder;
    // A name no parameter set reads, one byte: the shortest value that has bytes to read.
    static const uint8_t oneByte[] = {'x'};
    GenParamRecord pointed = dmxtest::makeRecord("unread", PMP_KIND_BYTES);
    pointed.value.bytesValue = oneByte;
    pointed.size = 1;
    GenParamRecord missing = pointed;
    missing.value.bytesValue = nullptr;

    ParamRecords withBytes = validParams();
    withBytes.addRecord(pointed);
    expectSameSymbol(encode(encoder.get(), withBytes.data(), withBytes.count(), helloMessage),
                     encode(encoder.get(), validParams().data(), validParams().count(), helloMessage));

    // Refused wherever it stands, and before the resolution is checked (0.5 alone gives 15).
    ParamRecords lowResolution;
    lowResolution.addDouble("Resolution", 0.5).addDouble("Width", 0.0).addDouble("Height", 0.0);
    EXPECT_EQ(encode(encoder.get(), lowResolution.data(), lowResolution.count(), helloMessage).code,
              PMP_BAD_RESOLUTION);
    ParamRecords first;
    first.addRecord(missing);
    for (const ParamRecords& base : {validParams(), lowResolution}) {
        ParamRecords last = base;
        last.addRecord(missing);
        ParamRecords leading = first;
        for (uint32_t i = 0; i < base.count(); ++i) {
            leading.addRecord(base.data()[i]);
        }
        for (const ParamRecords* params : {&last, &leading}) {
            EXPECT_EQ(encode(encoder.get(), params->data(), params->count(), helloMessage).code,
                      PMP_BAD_ARGUMENT);
        }
    }
}

TEST(HostileRecords, ANameOfAll256BytesMatchesNoParameter) {
    dmxtest::EncoderObject encoder;
    // "Resolution" run on to 256 bytes without a NUL: a Double of 300 that must not count as the
    // resolution. Behind it a record of nothing but non-zero bytes, last in its array, so that a
    // name read past its 256 bytes runs off the array.
    GenParamRecord unterminated;
    std::memset(&unterminated, 'x', sizeof unterminated);
    std::memcpy(unterminated.name, "Resolution", 10);
    unterminated.kind = PMP_KIND_DOUBLE;
    unterminated.value.doubleValue = 300.0;
    GenParamRecord allNonZero;
    std::memset(&allNonZero, 'x', sizeof allNonZero);

    ParamRecords withoutResolution;
    withoutResolution.addDouble("Width", 0.0).addDouble("Height", 0.0);
    ParamRecords valid = validParams();
    const Outcome alone = encode(encoder.get(), valid.data(), valid.count(), helloMessage);
    for (ParamRecords* params : {&withoutResolution, &valid}) {
        params->addRecord(unterminated).addRecord(allNonZero);
    }

    const auto lacking = exactCopy(withoutResolution);
    EXPECT_EQ(encode(encoder.get(), lacking.get(), withoutResolution.count(), helloMessage).code,
              PMP_BAD_ARGUMENT);
    const auto extra = exactCopy(valid);
    expectSameSymbol(encode(encoder.get(), extra.get(), valid.count(), helloMessage), alone);
}

TEST(HostileRecords, FreeingAResultWithoutPixelsSucceeds) {
    dmxtest::EncoderObject encoder;
    ImageResultRecord noPixels = hostFilled();
    noPixels.pixels = nullptr;
    const ImageResultRecord before = noPixels;
    EXPECT_EQ(table().PMPFreeResult(encoder.get(), &noPixels), PMP_OK);
    EXPECT_TRUE(same(noPixels, before));
    EXPECT_EQ(table().PMPFreeResult(encoder.get(), nullptr), PMP_OK);
}

}  // namespace
