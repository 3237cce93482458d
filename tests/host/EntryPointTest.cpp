// The entry point, the function table, the identity texts and object creation, driven exactly as a
// host drives them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "LoadedPlugin.h"

using dmxtest::LoadedPlugin;

namespace {

// Starts at the entry point that fills the function table, then uses the table for the identity
// texts, the world and the encoder objects. The world is state inside the loaded plug-in that all
// tests here share, so a test that creates one destroys it again. The texts are checked against
// one list of cases, which both the copy-out test and the world test walk through.
const PMPFunctionTable& table() {
    return LoadedPlugin::instance().table();
}

TEST(EntryPoint, RefusesOtherVersionsAndLeavesTheTableAlone) {
    for (int32_t version : {0, PMP_INTERFACE_VERSION - 1, PMP_INTERFACE_VERSION + 1, 0x700, -1}) {
        PMPFunctionTable untouched;
        // A non-zero pattern also exposes a refusal that clears the table, which a zeroed table
        // would hide.
        std::memset(&untouched, 0xAB, sizeof untouched);
        PMPFunctionTable probe = untouched;
        EXPECT_FALSE(LoadedPlugin::instance().entryPoint()(version, nullptr, &probe)) << version;
        EXPECT_EQ(std::memcmp(&probe, &untouched, sizeof probe), 0) << version;
    }
}

TEST(EntryPoint, FillsAllThirteenSlotsWhateverTheSecondArgument) {
    int hostCookie = 0;
    for (void* second : {static_cast<void*>(nullptr), static_cast<void*>(&hostCookie)}) {
        // Zeroed first, so a slot the plug-in forgets stays null and is found below.
        PMPFunctionTable filled{};
        ASSERT_TRUE(LoadedPlugin::instance().entryPoint()(PMP_INTERFACE_VERSION, second, &filled));
        // Reads the table as an array of pointers, which works only while it holds nothing but
        // function pointers of the size of void*. The loop bound follows from the struct size, so
        // an added slot is covered too.
        const void* const* slots = reinterpret_cast<const void* const*>(&filled);
        for (size_t slot = 0; slot < sizeof filled / sizeof(void*); ++slot) {
            EXPECT_NE(slots[slot], nullptr) << "slot " << slot;
        }
    }
}

using TextFunction = int32_t(PMP_CALL*)(char*, uint32_t, uint32_t*);

struct TextCase {
    const char* label;
    // A member pointer, so one loop can call every text function, and the world test can pick out
    // the software name by its slot.
    TextFunction PMPFunctionTable::*slot;
    const char* text;
};

const TextCase textCases[] = {
    {"software name", &PMPFunctionTable::PMPGetSoftwareName, "vnd.zerca.swname:ZRCA_DataMatrix_BC"},
    {"world name", &PMPFunctionTable::PMPGetWorldName, "DataMatrix Barcode Encoder"},
    {"world version", &PMPFunctionTable::PMPGetWorldVersion, "1.0.0.0"},
    {"world description", &PMPFunctionTable::PMPGetWorldDescription, "DataMatrix Barcode Symbology plug-in"},
    {"interface version", &PMPFunctionTable::PMPGetInterfaceVersion, "7.0.0.0"},
};

class IdentityTexts : public ::testing::Test {
  protected:
    // All texts but the software name are refused without a world; a failure here keeps the test
    // body from running.
    void SetUp() override { ASSERT_EQ(table().PMPCreateWorld(nullptr), PMP_OK); }
    void TearDown() override { EXPECT_EQ(table().PMPDestroyWorld(), PMP_OK); }
};

TEST_F(IdentityTexts, FollowTheCopyOutRule) {
    for (const TextCase& c : textCases) {
        SCOPED_TRACE(c.label);
        const TextFunction get = table().*c.slot;
        const uint32_t length = static_cast<uint32_t>(std::strlen(c.text));

        uint32_t needed = 0;
        ASSERT_EQ(get(nullptr, 0, &needed), PMP_OK);
        EXPECT_EQ(needed, length + 1);

        // Filled with '#' so that the terminating NUL has to come from the call.
        std::string full(length + 1, '#');
        uint32_t written = 0;
        ASSERT_EQ(get(full.data(), length + 1, &written), PMP_OK);
        EXPECT_EQ(written, length + 1);
        EXPECT_STREQ(full.c_str(), c.text);

        // With 4 bytes of room the call writes three characters and a NUL, "vnd" for the software
        // name. It reports the 4 bytes written, not the size needed, and leaves the fifth byte
        // alone.
        char cut[10];
        std::memset(cut, '#', sizeof cut);
        ASSERT_EQ(get(cut, 4, &written), PMP_OK);
        EXPECT_EQ(written, 4u);
        EXPECT_EQ(std::string(cut, 4), std::string(c.text, 3) + '\0');
        EXPECT_EQ(cut[4], '#');

        char one = '#';
        ASSERT_EQ(get(&one, 1, &written), PMP_OK);
        EXPECT_EQ(one, '\0');
        EXPECT_EQ(written, 1u);
    }
}

// Nine characters and the NUL fill the 10 bytes exactly. A cut text is no error, and the status
// stays PMP_OK.
TEST(SoftwareName, WorksWithoutWorldAndCutsAtTheBuffer) {
    char buffer[10];
    uint32_t written = 0;
    ASSERT_EQ(table().PMPGetSoftwareName(buffer, sizeof buffer, &written), PMP_OK);
    EXPECT_STREQ(buffer, "vnd.zerca");
    EXPECT_EQ(written, 10u);
    EXPECT_EQ(table().PMPGetStatus(), PMP_OK);
}

TEST(CopyOut, ZeroSizedBufferIsNotWrittenAndReportsTheSizeNeeded) {
    char buffer = '#';
    uint32_t needed = 0;
    ASSERT_EQ(table().PMPGetSoftwareName(&buffer, 0, &needed), PMP_OK);
    EXPECT_EQ(buffer, '#');
    // 35 characters plus the NUL. Only a size of 0 yields the full size; any other size yields the
    // bytes written.
    EXPECT_EQ(needed, 36u);
    EXPECT_EQ(table().PMPGetSoftwareName(&buffer, 1, nullptr), PMP_OK);
    EXPECT_EQ(buffer, '\0');
}

TEST(World, TextsNeedAWorldAndComeBackAfterRecreation) {
    // Makes the start independent of what ran before.
    ASSERT_EQ(table().PMPDestroyWorld(), PMP_OK);  // none exists: still fine
    char buffer[8] = "#######";
    uint32_t written = 77;
    for (const TextCase& c : textCases) {
        if (c.slot == &PMPFunctionTable::PMPGetSoftwareName) {
            continue;
        }
        EXPECT_EQ((table().*c.slot)(buffer, sizeof buffer, &written), PMP_BAD_ARGUMENT) << c.label;
    }
    EXPECT_STREQ(buffer, "#######");
    EXPECT_EQ(written, 77u);

    int first = 1, second = 2;
    ASSERT_EQ(table().PMPCreateWorld(&first), PMP_OK);
    ASSERT_EQ(table().PMPCreateWorld(&second), PMP_OK);  // replaces the first
    ASSERT_EQ(table().PMPGetWorldVersion(buffer, sizeof buffer, &written), PMP_OK);
    EXPECT_STREQ(buffer, "1.0.0.0");
    // One destroy is enough after two creates: the second world replaced the first and was not
    // stacked on it, so the next call is refused.
    ASSERT_EQ(table().PMPDestroyWorld(), PMP_OK);
    EXPECT_EQ(table().PMPGetWorldVersion(buffer, sizeof buffer, &written), PMP_BAD_ARGUMENT);
    ASSERT_EQ(table().PMPCreateWorld(nullptr), PMP_OK);
    EXPECT_EQ(table().PMPGetWorldVersion(buffer, sizeof buffer, &written), PMP_OK);
    EXPECT_EQ(table().PMPDestroyWorld(), PMP_OK);
}

TEST(Objects, OnlyTheEncoderTypeIsCreated) {
    // Made-up addresses that are only compared, never followed; they show that a refused create
    // leaves both outputs as they were.
    PMPObject* sentinelObject = reinterpret_cast<PMPObject*>(0x1234);
    PMPHostWrapper* sentinelWrapper = reinterpret_cast<PMPHostWrapper*>(0x5678);
    for (uint32_t type : {0u, 0x64636E65u /* 'encd' reversed */, PMP_TYPE_ENCODER + 1}) {
        PMPObject* object = sentinelObject;
        PMPHostWrapper* wrapper = sentinelWrapper;
        EXPECT_EQ(table().PMPCreateObject(nullptr, type, &object, &wrapper), PMP_BAD_ARGUMENT) << type;
        EXPECT_EQ(object, sentinelObject);
        EXPECT_EQ(wrapper, sentinelWrapper);
    }

    int hostObject = 0;
    PMPObject* object = nullptr;
    PMPHostWrapper* wrapper = nullptr;
    ASSERT_EQ(table().PMPCreateObject(&hostObject, PMP_TYPE_ENCODER, &object, &wrapper), PMP_OK);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(table().PMPGetObjectStatus(object), PMP_OK);
    EXPECT_EQ(table().PMPDestroyObject(object, wrapper), PMP_OK);
    // Destroying a null pair succeeds, so a host may clean up without checking whether creation
    // worked.
    EXPECT_EQ(table().PMPDestroyObject(nullptr, nullptr), PMP_OK);
}

// Creates no world itself, so it proves its point only while the other tests leave none behind.
TEST(Objects, DoNotNeedAWorld) {
    dmxtest::EncoderObject encoder;
    EXPECT_EQ(table().PMPGetObjectStatus(encoder.get()), PMP_OK);
}

}  // namespace
