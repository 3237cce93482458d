// The parameter value type: one kind per reader, deep copies, and copies of host records that own
// everything they point at.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ParamRecords.h"
#include "params/GenParam.h"
#include "params/GenParamList.h"
#include "params/PMPGenParamException.h"
#include "plugin/GenParamRecords.h"

namespace {

using dmx::GenParam;
using dmx::PMPGenParamException;

const uint8_t* bytesPointer(const GenParam& param) {
    return param.asBytes().data();
}

int32_t codeOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const PMPGenParamException& exception) {
        return exception.code;
    }
    return 0;
}

TEST(GenParam, EachReaderAcceptsItsOwnKindOnly) {
    struct Case {
        GenParam param;
        bool intReads;
        bool doubleReads;
        bool bytesReads;
    };
    const Case cases[] = {
        {GenParam::ofShort("s", 7), false, false, false},  {GenParam::ofLong("l", 7), false, false, false},
        {GenParam::ofInt("i", 7), true, false, false},     {GenParam::ofDouble("d", 7.0), false, true, false},
        {GenParam::ofBytes("b", "7"), false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param.name());
        EXPECT_EQ(codeOf([&] { c.param.asInt(); }), c.intReads ? 0 : PMPGenParamException::WRONG_KIND);
        EXPECT_EQ(codeOf([&] { c.param.asDouble(); }), c.doubleReads ? 0 : PMPGenParamException::WRONG_KIND);
        EXPECT_EQ(codeOf([&] { c.param.asBytes(); }), c.bytesReads ? 0 : PMPGenParamException::WRONG_KIND);
    }
    EXPECT_EQ(GenParam::ofInt("i", -123456).asInt(), -123456);
    EXPECT_EQ(GenParam::ofDouble("d", 0.01333333).asDouble(), 0.01333333);
}

TEST(GenParam, KindAndValueBytesFollowTheRecordLayout) {
    const GenParam shortParam = GenParam::ofShort("XSymWidth", -4);
    const GenParam longParam = GenParam::ofLong("Width", 70000);
    EXPECT_EQ(shortParam.kind(), PMP_KIND_SHORT);
    EXPECT_EQ(shortParam.scalarValue().shortValue, -4);
    EXPECT_EQ(longParam.kind(), PMP_KIND_LONG);
    EXPECT_EQ(longParam.scalarValue().longValue, 70000);
    EXPECT_EQ(longParam.name(), "Width");
}

TEST(GenParam, EmptyBytesHaveANullPointerAndOneByteStringsOneByte) {
    const GenParam empty = GenParam::ofBytes("Symbology", "");
    EXPECT_EQ(bytesPointer(empty), nullptr);
    EXPECT_EQ(empty.asBytes().size(), 0u);
    EXPECT_TRUE(empty.asBytes().empty());

    const GenParam zero = GenParam::ofBytes("dataRowCount", "0");
    ASSERT_EQ(zero.asBytes().size(), 1u);
    ASSERT_EQ(zero.asBytes().size(), 1u);
    EXPECT_EQ(zero.asBytes()[0], 0x30);
    EXPECT_EQ(bytesPointer(zero), zero.asBytes().data());
}

TEST(GenParam, CopiesAreDeepAndPointAtTheirOwnBytes) {
    auto original = std::make_unique<GenParam>(GenParam::ofBytes("Type", "PaperMetaData"));
    const GenParam copy(*original);
    EXPECT_NE(bytesPointer(copy), bytesPointer(*original));
    EXPECT_EQ(bytesPointer(copy), copy.asBytes().data());
    original.reset();
    EXPECT_EQ(std::string(copy.asBytes().begin(), copy.asBytes().end()), "PaperMetaData");
    EXPECT_EQ(copy.asBytes().size(), 13u);
    EXPECT_EQ(copy.name(), "Type");
}

TEST(GenParam, FromHostRecordOwnsItsBytesAndDropsTheHostPointer) {
    // One byte is the shortest value that has bytes to copy.
    for (const std::string& value : {std::string("Paper\0Meta", 10), std::string("7")}) {
        std::string hostBytes = value;
        GenParamRecord record = dmxtest::makeRecord("Type", PMP_KIND_BYTES);
        record.value.bytesValue = reinterpret_cast<const uint8_t*>(hostBytes.data());
        record.size = static_cast<uint32_t>(hostBytes.size());

        const GenParam param = dmx::paramFromRecord(record);
        hostBytes.assign(hostBytes.size(), 'x');
        EXPECT_EQ(std::string(param.asBytes().begin(), param.asBytes().end()), value);
        EXPECT_EQ(bytesPointer(param), param.asBytes().data());
        EXPECT_EQ(param.asBytes().size(), value.size());
    }
}

TEST(GenParam, FromHostRecordWithEmptyOrMissingBytes) {
    const uint8_t stray = 0x41;
    GenParamRecord sized = dmxtest::makeRecord("Type", PMP_KIND_BYTES);
    sized.value.bytesValue = &stray;
    sized.size = 0;
    const GenParam empty = dmx::paramFromRecord(sized);
    EXPECT_EQ(bytesPointer(empty), nullptr);
    EXPECT_TRUE(empty.asBytes().empty());

    // A size with no bytes behind it is a malformed value, never read.
    GenParamRecord missing = dmxtest::makeRecord("Type", PMP_KIND_BYTES);
    missing.size = 5;
    EXPECT_EQ(codeOf([&] { static_cast<void>(dmx::paramFromRecord(missing)); }),
              PMPGenParamException::WRONG_KIND);
}

TEST(GenParam, FromHostRecordReadsTheNameOnlyWithinItsField) {
    struct Case {
        const char* label;
        std::string field;  // the bytes of the 256-byte name field, padded with 'z'
        std::string expectedName;
    };
    const std::string full(256, 'n');
    const Case cases[] = {
        {"terminated, garbage after the NUL", std::string("Width\0garbage", 13), "Width"},
        {"empty", std::string("\0Width", 6), ""},
        {"no NUL in 256 bytes", full, full},
        {"255 bytes then NUL", std::string(255, 'm') + '\0', std::string(255, 'm')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GenParamRecord record{};
        std::memset(record.name, 'z', sizeof record.name);
        std::memcpy(record.name, c.field.data(), c.field.size());
        record.kind = PMP_KIND_DOUBLE;
        record.value.doubleValue = 2.5;
        const GenParam param = dmx::paramFromRecord(record);
        EXPECT_EQ(param.name(), c.expectedName);
        EXPECT_EQ(param.asDouble(), 2.5);
    }
}

TEST(GenParamList, BuildsDeepCopiesInHostOrder) {
    dmxtest::ParamRecords records;
    records.addDouble("Width", 1.0).addBytes("Type", "abc").addDouble("Width", 2.0).addInt("gs1", 1);
    const dmx::GenParamList list = dmx::paramListFromRecords(records.data(), records.count());
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->asDouble(), 1.0);
    EXPECT_EQ(list[2]->asDouble(), 2.0);
    EXPECT_NE(bytesPointer(*list[1]), records.data()[1].value.bytesValue);

    const dmx::GenParamList copy = dmx::copyParamList(list);
    ASSERT_EQ(copy.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_NE(copy[i].get(), list[i].get());
        EXPECT_EQ(copy[i]->name(), list[i]->name());
        EXPECT_EQ(copy[i]->kind(), list[i]->kind());
    }
    EXPECT_EQ(std::string(copy[1]->asBytes().begin(), copy[1]->asBytes().end()), "abc");
    EXPECT_NE(bytesPointer(*copy[1]), bytesPointer(*list[1]));
}

TEST(GenParamList, CountZeroReadsNothingAndHugeCountsAreRefusedBeforeReading) {
    EXPECT_TRUE(dmx::paramListFromRecords(nullptr, 0).empty());

    // One real record: a count beyond it would read past the array (AddressSanitizer reports
    // that), so the refusal must come before any read.
    const GenParamRecord single = dmxtest::makeRecord("Resolution", PMP_KIND_DOUBLE);
    const uint32_t tooMany = static_cast<uint32_t>(dmx::maxParamCount + 1);
    for (uint32_t count : {tooMany, UINT32_MAX}) {
        EXPECT_THROW(dmx::paramListFromRecords(&single, count), std::length_error) << count;
    }
}

TEST(GenParamList, RecordsRunningPastTheAddressSpaceAreRefused) {
    // Never dereferenced: the extent check comes first.
    const auto* lastAligned = reinterpret_cast<const GenParamRecord*>(UINTPTR_MAX / alignof(GenParamRecord) *
                                                                      alignof(GenParamRecord));
    EXPECT_THROW(dmx::paramListFromRecords(lastAligned, 1), std::length_error);
}

}  // namespace
