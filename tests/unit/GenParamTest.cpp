// The parameter value type: one kind per reader; the host's records read in place, names only
// within their field.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ParamLookup.h"
#include "ParamRecords.h"
#include "params/GenParam.h"
#include "params/GenParamList.h"
#include "params/PMPGenParamException.h"
#include "plugin/GenParamRecords.h"

namespace {

using dmx::GenParam;
using dmx::PMPGenParamException;

// Checks how parameter values are read through typed readers, and how an array of host records
// becomes a GenParamList that points into those records. Records are built by hand or with
// ParamRecords, passed to paramListFromRecords, then read by index, by first matching name, or by
// several names in one pass. Because names and values are read in place, the records and their
// byte buffers have to outlive the list and the parameters taken from it. A malformed record ends
// in a PMPGenParamException, an excessive count or extent in std::length_error, both while the
// list is being made.
const uint8_t* bytesPointer(const GenParam& param) {
    return param.asBytes().data();
}

// Runs a read and turns its outcome into a number, so success and refusal can be compared in one
// table: 0 when nothing was thrown, else the code of the PMPGenParamException. Other exception
// types pass through and fail the calling test, so a std::length_error is not mistaken for a wrong
// kind.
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
    // The short and long rows expect refusal from all three readers: asInt takes only the int kind
    // and does not widen or narrow the other integer kinds.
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
    // Exact comparison is intended, because the double is only stored and handed back, with no
    // arithmetic in between.
    EXPECT_EQ(GenParam::ofDouble("d", 0.01333333).asDouble(), 0.01333333);
}

TEST(GenParam, RecordsKeepTheirKindAndOnlyTheirOwnReaderTakesThem) {
    dmxtest::ParamRecords records;
    records.addShort("XSymWidth", -4)
        .addLong("Width", 70000)
        .addInt("gs1", -123456)
        .addDouble("Resolution", 0.5);
    records.addBytes("Type", "P");
    const dmx::GenParamList list = dmx::paramListFromRecords(records.data(), records.count());
    struct Case {
        const char* name;
        GenParamKind kind;
        bool intReads;
        bool doubleReads;
        bool bytesReads;
    };
    const Case cases[] = {
        {"XSymWidth", PMP_KIND_SHORT, false, false, false},
        {"Width", PMP_KIND_LONG, false, false, false},
        {"gs1", PMP_KIND_INT, true, false, false},
        {"Resolution", PMP_KIND_DOUBLE, false, true, false},
        {"Type", PMP_KIND_BYTES, false, false, true},
    };
    // The loop below indexes cases by list position, so a wrong size has to stop the test before
    // it reads past the five rows. The rows must stay in the order in which the records were
    // added.
    ASSERT_EQ(list.size(), 5u);
    for (uint32_t i = 0; i < list.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const GenParam param = list[i];
        EXPECT_EQ(param.name(), c.name);
        EXPECT_EQ(param.kind(), c.kind);
        EXPECT_EQ(codeOf([&] { param.asInt(); }), c.intReads ? 0 : PMPGenParamException::WRONG_KIND);
        EXPECT_EQ(codeOf([&] { param.asDouble(); }), c.doubleReads ? 0 : PMPGenParamException::WRONG_KIND);
        EXPECT_EQ(codeOf([&] { param.asBytes(); }), c.bytesReads ? 0 : PMPGenParamException::WRONG_KIND);
    }
    EXPECT_EQ(list[2].asInt(), -123456);
    EXPECT_EQ(list[3].asDouble(), 0.5);
}

// An empty value is normalised to a null pointer with size 0, so a caller can test either one.
TEST(GenParam, EmptyBytesHaveANullPointerAndOneByteStringsOneByte) {
    const GenParam empty = GenParam::ofBytes("Symbology", "");
    EXPECT_EQ(bytesPointer(empty), nullptr);
    EXPECT_EQ(empty.asBytes().size(), 0u);
    EXPECT_TRUE(empty.asBytes().empty());

    const GenParam zero = GenParam::ofBytes("dataRowCount", "0");
    ASSERT_EQ(zero.asBytes().size(), 1u);
    ASSERT_EQ(zero.asBytes().size(), 1u);
    // 0x30 is the character '0': the value is kept as text and is not turned into the number zero.
    EXPECT_EQ(zero.asBytes()[0], 0x30);
    EXPECT_EQ(bytesPointer(zero), zero.asBytes().data());
}

TEST(GenParam, FromHostRecordReadsItsBytesInPlace) {
    // One byte is the shortest value that has bytes at all; a NUL inside the bytes is one of them.
    for (const std::string& value : {std::string("Paper\0Meta", 10), std::string("7")}) {
        // A separate copy plays the host's buffer, so the pointer check below shows that the
        // parameter refers to this memory, while value stays as the independent expectation.
        std::string hostBytes = value;
        GenParamRecord record = dmxtest::makeRecord("Type", PMP_KIND_BYTES);
        record.value.bytesValue = reinterpret_cast<const uint8_t*>(hostBytes.data());
        // The size comes from the string object and not from a search for a NUL, so all 10 bytes
        // of the first value count, including the NUL at offset 5.
        record.size = static_cast<uint32_t>(hostBytes.size());

        const GenParam param = dmx::paramListFromRecords(&record, 1)[0];
        EXPECT_EQ(bytesPointer(param), record.value.bytesValue);
        ASSERT_EQ(param.asBytes().size(), value.size());
        EXPECT_EQ(std::string(param.asBytes().begin(), param.asBytes().end()), value);
    }
}

TEST(GenParamList, ReadsTheRecordsWhereTheyLie) {
    // There is no terminating NUL here, so the record's size of 3 is the only thing that marks the
    // end of the value.
    static const uint8_t abc[] = {'a', 'b', 'c'};
    GenParamRecord records[] = {dmxtest::makeRecord("Width", PMP_KIND_DOUBLE),
                                dmxtest::makeRecord("Type", PMP_KIND_BYTES)};
    records[0].value.doubleValue = 1.0;
    records[1].value.bytesValue = abc;
    records[1].size = sizeof abc;
    const dmx::GenParamList list = dmx::paramListFromRecords(records, 2);
    // Comparing addresses and not text shows that the name is a view into the record's own field.
    EXPECT_EQ(list[0].name().data(), records[0].name);
    EXPECT_EQ(bytesPointer(list[1]), abc);
    // A value the host changes is read as changed: nothing was copied.
    records[0].value.doubleValue = 2.0;
    EXPECT_EQ(dmxtest::firstNamed(list, "Width")->asDouble(), 2.0);
}

TEST(GenParam, FromHostRecordWithEmptyOrMissingBytes) {
    // A real, non-null address with size 0 checks that the size decides: the parameter must report
    // a null pointer, not this one.
    const uint8_t stray = 0x41;
    GenParamRecord sized = dmxtest::makeRecord("Type", PMP_KIND_BYTES);
    sized.value.bytesValue = &stray;
    sized.size = 0;
    const GenParam empty = dmx::paramListFromRecords(&sized, 1)[0];
    EXPECT_EQ(bytesPointer(empty), nullptr);
    EXPECT_TRUE(empty.asBytes().empty());

    // A size with no bytes behind it is a malformed value, never read: the whole list is refused
    // when it is made, whatever the record's name and place, before any parameter is read by name.
    GenParamRecord missing = dmxtest::makeRecord("unread", PMP_KIND_BYTES);
    missing.size = 1;
    dmxtest::ParamRecords records;
    // The malformed record sits between two good ones, so the refusal cannot depend on it being
    // first or last.
    records.addDouble("Resolution", 300.0).addRecord(missing).addDouble("Width", 0.0);
    EXPECT_EQ(codeOf([&] { static_cast<void>(dmx::paramListFromRecords(records.data(), records.count())); }),
              PMPGenParamException::WRONG_KIND);
    // A null pointer of another kind is a zero value, not missing bytes.
    GenParamRecord zeroInt = dmxtest::makeRecord("gs1", PMP_KIND_INT);
    // For an int record the size has no meaning, so 5 is ignored and the value reads as 0.
    zeroInt.size = 5;
    EXPECT_EQ(dmx::paramListFromRecords(&zeroInt, 1)[0].asInt(), 0);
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
        // Filling with a non-zero byte first means the only NUL in the field is one that the case
        // itself supplies. With a zeroed field, a missing or misplaced terminator would go
        // unnoticed.
        std::memset(record.name, 'z', sizeof record.name);
        // No case exceeds the 256-byte field: the longest are 256 bytes without a NUL, and 255
        // bytes plus one.
        std::memcpy(record.name, c.field.data(), c.field.size());
        record.kind = PMP_KIND_DOUBLE;
        record.value.doubleValue = 2.5;
        const dmx::GenParamList list = dmx::paramListFromRecords(&record, 1);
        EXPECT_EQ(list[0].name(), c.expectedName);
        EXPECT_EQ(list[0].asDouble(), 2.5);
        // The second lookup dereferences the optional, so an absent result must end the test here.
        ASSERT_TRUE(dmxtest::firstNamed(list, c.expectedName).has_value());
        EXPECT_EQ(dmxtest::firstNamed(list, c.expectedName)->name(), c.expectedName);
    }
}

TEST(GenParamList, KeepsTheHostOrderAndFindsTheFirstOfAName) {
    dmxtest::ParamRecords records;
    // Width stands at positions 0 and 2 with different values, which tells a first match from a
    // last match. The record with an empty name at position 3 shows that an empty name is an
    // ordinary name and can be looked up.
    records.addDouble("Width", 1.0).addBytes("Type", "abc").addDouble("Width", 2.0).addInt("", 7);
    const dmx::GenParamList list = dmx::paramListFromRecords(records.data(), records.count());
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].asDouble(), 1.0);
    EXPECT_EQ(list[2].asDouble(), 2.0);
    EXPECT_EQ(dmxtest::firstNamed(list, "Width")->asDouble(), 1.0);
    EXPECT_EQ(dmxtest::firstNamed(list, "")->asInt(), 7);
    EXPECT_EQ(std::string(dmxtest::firstNamed(list, "Type")->asBytes().begin(),
                          dmxtest::firstNamed(list, "Type")->asBytes().end()),
              "abc");
    // Names are equal only with the same length and bytes; a name with a NUL of its own is no
    // record's name.
    for (const std::string& other : {std::string("Widt"), std::string("Width "), std::string("width"),
                                     std::string("Width\0", 6), std::string("Type\0abc", 8)}) {
        EXPECT_FALSE(dmxtest::firstNamed(list, other).has_value()) << other;
    }
    EXPECT_FALSE(dmxtest::firstNamed(dmx::GenParamList(), "Width").has_value());

    // Several names in one pass: the first of each, none for a name no record has.
    const dmx::NameSet names = {"", "Width", "Type", "Height", "Width"};
    // The array needs one slot for each requested name, in the same order as names, repeats
    // included.
    uint32_t first[5];
    list.firstOfEach(names, first);
    EXPECT_EQ(first[0], 3u);
    EXPECT_EQ(first[1], 0u);
    EXPECT_EQ(first[2], 1u);
    // The list's size, here 4, stands for "not found", since valid positions end at 3.
    EXPECT_EQ(first[3], list.size());
    // A name asked for twice gets the same answer in both slots: position 0, as in first[1].
    EXPECT_EQ(first[4], 0u);
}

TEST(GenParamList, NamesOfAll256BytesAndLongerNames) {
    GenParamRecord full = dmxtest::makeRecord("", PMP_KIND_INT);
    // Overwriting the whole field removes the terminator, so the name's length must come from the
    // field size of 256. The 255-byte lookup is a true prefix of the name and must still fail.
    std::memset(full.name, 'n', sizeof full.name);
    const dmx::GenParamList list = dmx::paramListFromRecords(&full, 1);
    EXPECT_TRUE(dmxtest::firstNamed(list, std::string(256, 'n')).has_value());
    EXPECT_FALSE(dmxtest::firstNamed(list, std::string(255, 'n')).has_value());
    EXPECT_FALSE(dmxtest::firstNamed(list, std::string(257, 'n')).has_value());
    EXPECT_FALSE(dmxtest::firstNamed(list, "").has_value());
}

TEST(GenParamList, CountZeroReadsNothingAndHugeCountsAreRefusedBeforeReading) {
    EXPECT_EQ(dmx::paramListFromRecords(nullptr, 0).size(), 0u);

    // One real record: a count beyond it would read past the array (AddressSanitizer reports
    // that), so the refusal must come before any read.
    const GenParamRecord single = dmxtest::makeRecord("Resolution", PMP_KIND_DOUBLE);
    // This is the smallest refused count, one above the limit; UINT32_MAX below is the largest a
    // host can pass.
    const uint32_t tooMany = static_cast<uint32_t>(dmx::maxParamCount + 1);
    for (uint32_t count : {tooMany, UINT32_MAX}) {
        EXPECT_THROW(dmx::paramListFromRecords(&single, count), std::length_error) << count;
    }
}

TEST(GenParamList, RecordsRunningPastTheAddressSpaceAreRefused) {
    // Never dereferenced: the extent check comes first.
    const auto* lastAligned = reinterpret_cast<const GenParamRecord*>(UINTPTR_MAX / alignof(GenParamRecord) *
                                                                      alignof(GenParamRecord));
    // With an alignment of 8 on a 64-bit target the address is 2^64 - 8, while a record has a name
    // field of 256 bytes alone, so even a single record would run past the end of the address
    // space.
    EXPECT_THROW(dmx::paramListFromRecords(lastAligned, 1), std::length_error);
}

}  // namespace
