// The binary layout of the three host records. A host written in another language lays the records
// out by offsets, not with our header: these tests build them byte by byte at those offsets and pass
// them through the loaded plug-in, so a layout that drifts from what hosts use fails here.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "LoadedPlugin.h"
#include "ParamRecords.h"

namespace {

// Offsets and sizes of the pointer-carrying records. The 32-bit ones are those every 32-bit host
// uses; on 64-bit targets the pointers take 8 bytes and the integer fields follow them.
struct PointerRecordLayout {
    size_t messageSize;
    size_t messageLength;
    size_t imageSize;
    size_t imageByteCount;
    size_t imageWidth;
    size_t imageHeight;
    size_t imageFormat;
    size_t imageReserved;
};

#if UINTPTR_MAX == 0xFFFFFFFFu
constexpr PointerRecordLayout hostLayout{8, 4, 24, 4, 8, 12, 16, 20};

static_assert(sizeof(void*) == 4);
static_assert(sizeof(MessageRecord) == 8);
static_assert(offsetof(MessageRecord, data) == 0);
static_assert(offsetof(MessageRecord, length) == 4);
static_assert(sizeof(ImageResultRecord) == 24);
static_assert(offsetof(ImageResultRecord, pixels) == 0);
static_assert(offsetof(ImageResultRecord, byteCount) == 4);
static_assert(offsetof(ImageResultRecord, width) == 8);
static_assert(offsetof(ImageResultRecord, height) == 12);
static_assert(offsetof(ImageResultRecord, format) == 16);
static_assert(offsetof(ImageResultRecord, reserved) == 20);
#else
constexpr PointerRecordLayout hostLayout{16, 8, 32, 8, 12, 16, 20, 24};
#endif

static_assert(sizeof(MessageRecord) == hostLayout.messageSize);
static_assert(offsetof(MessageRecord, length) == hostLayout.messageLength);
static_assert(sizeof(ImageResultRecord) == hostLayout.imageSize);
static_assert(offsetof(ImageResultRecord, byteCount) == hostLayout.imageByteCount);
static_assert(offsetof(ImageResultRecord, width) == hostLayout.imageWidth);
static_assert(offsetof(ImageResultRecord, height) == hostLayout.imageHeight);
static_assert(offsetof(ImageResultRecord, format) == hostLayout.imageFormat);
static_assert(offsetof(ImageResultRecord, reserved) == hostLayout.imageReserved);

// GenParamRecord is 280 bytes with the same offsets whatever the pointer width.
constexpr size_t paramSize = 280;
constexpr size_t paramKind = 256;
constexpr size_t paramValue = 264;
constexpr size_t paramBytesSize = 272;
static_assert(sizeof(GenParamRecord) == paramSize);
static_assert(offsetof(GenParamRecord, name) == 0);
static_assert(offsetof(GenParamRecord, kind) == paramKind);
static_assert(offsetof(GenParamRecord, value) == paramValue);
static_assert(offsetof(GenParamRecord, size) == paramBytesSize);

// Bytes that the plug-in must never read: reserved fields, padding, the rest of a name.
constexpr uint8_t unreadByte = 0xEE;
// What a result record holds before the call; it must still hold it after a failed encode.
constexpr uint8_t untouchedByte = 0xA5;

template <typename T>
void put(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <typename T>
T get(const std::vector<uint8_t>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// An array of parameter records written field by field at their offsets.
class RawParams {
  public:
    RawParams& addDouble(const char* name, double value) {
        add(name, PMP_KIND_DOUBLE).doubleAt(value);
        return *this;
    }
    RawParams& addInt(const char* name, int32_t value) {
        add(name, PMP_KIND_INT).intAt(value);
        return *this;
    }
    // text must outlive the encode.
    RawParams& addBytes(const char* name, const std::string& text) {
        add(name, PMP_KIND_BYTES).bytesAt(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        return *this;
    }

    const GenParamRecord* records() const { return reinterpret_cast<const GenParamRecord*>(bytes.data()); }
    uint32_t count() const { return static_cast<uint32_t>(bytes.size() / paramSize); }

  private:
    struct Writer {
        std::vector<uint8_t>& bytes;
        size_t base;
        void doubleAt(double value) { put(bytes, base + paramValue, value); }
        void intAt(int32_t value) { put(bytes, base + paramValue, value); }
        void bytesAt(const uint8_t* data, size_t size) {
            put(bytes, base + paramValue, data);
            put(bytes, base + paramBytesSize, static_cast<uint32_t>(size));
        }
    };

    Writer add(const char* name, GenParamKind kind) {
        const size_t base = bytes.size();
        bytes.resize(base + paramSize, unreadByte);
        std::memcpy(bytes.data() + base, name, std::strlen(name) + 1);
        put(bytes, base + paramKind, kind);
        return Writer{bytes, base};
    }

    std::vector<uint8_t> bytes;
};

class RawMessage {
  public:
    explicit RawMessage(const std::string& data, uint32_t length)
        : text(data), bytes(hostLayout.messageSize, unreadByte) {
        put(bytes, 0, reinterpret_cast<const uint8_t*>(text.data()));
        put(bytes, hostLayout.messageLength, length);
    }
    const MessageRecord* record() const { return reinterpret_cast<const MessageRecord*>(bytes.data()); }

  private:
    std::string text;
    std::vector<uint8_t> bytes;
};

struct RawResult {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(hostLayout.imageSize, untouchedByte);

    ImageResultRecord* record() { return reinterpret_cast<ImageResultRecord*>(bytes.data()); }
    const uint8_t* pixels() const { return get<const uint8_t*>(bytes, 0); }
    uint32_t byteCount() const { return get<uint32_t>(bytes, hostLayout.imageByteCount); }
    int32_t width() const { return get<int32_t>(bytes, hostLayout.imageWidth); }
    int32_t height() const { return get<int32_t>(bytes, hostLayout.imageHeight); }
    int32_t format() const { return get<int32_t>(bytes, hostLayout.imageFormat); }
    int32_t reserved() const { return get<int32_t>(bytes, hostLayout.imageReserved); }
};

// The message "123456789" of which only the first `length` bytes count: two digits fit the 10 x 10
// symbol, all nine need 12 x 12, so a misread length shows in the image size.
constexpr const char* digits = "123456789";

// Encodes raw records through the loaded plug-in's table, on one encoder object per test.
class RecordLayout : public ::testing::Test {
  protected:
    const PMPFunctionTable& table() const { return dmxtest::LoadedPlugin::instance().table(); }

    int32_t encode(const RawParams& params, const RawMessage& message, RawResult& result) {
        return table().PMPEncode(encoder.get(), params.records(), params.count(), message.record(),
                                 result.record());
    }
    void release(RawResult& result) {
        EXPECT_EQ(table().PMPFreeResult(encoder.get(), result.record()), PMP_OK);
    }

    dmxtest::EncoderObject encoder;
};

TEST_F(RecordLayout, ResultFieldsLandAtTheirOffsets) {
    // Standard set: 0.5 x 0.4 units at 300 pixels per unit is a 150 x 120 pixel image.
    const RawParams params =
        RawParams().addDouble("Resolution", 300.0).addDouble("Width", 0.5).addDouble("Height", 0.4);
    RawResult result;
    ASSERT_EQ(encode(params, RawMessage(digits, 2), result), PMP_OK);
    EXPECT_EQ(result.width(), 150);
    EXPECT_EQ(result.height(), 120);
    EXPECT_EQ(result.byteCount(), 19u * 120u);
    EXPECT_EQ(result.format(), 1);
    EXPECT_EQ(result.reserved(), 0);
    ASSERT_NE(result.pixels(), nullptr);

    // The same request made through the header's structs gives the same pixels.
    const dmxtest::ParamRecords structParams = dmxtest::ParamRecords()
                                                   .addDouble("Resolution", 300.0)
                                                   .addDouble("Width", 0.5)
                                                   .addDouble("Height", 0.4);
    const MessageRecord structMessage{reinterpret_cast<const uint8_t*>(digits), 2};
    ImageResultRecord structResult{};
    ASSERT_EQ(table().PMPEncode(encoder.get(), structParams.data(), structParams.count(), &structMessage,
                                &structResult),
              PMP_OK);
    ASSERT_EQ(structResult.byteCount, result.byteCount());
    EXPECT_EQ(std::memcmp(structResult.pixels, result.pixels(), result.byteCount()), 0);

    EXPECT_EQ(table().PMPFreeResult(encoder.get(), &structResult), PMP_OK);
    release(result);
}

TEST_F(RecordLayout, MessageLengthAndBytesValueAreReadAtTheirOffsets) {
    // Paper-metadata set, chosen by the Bytes "Type": modules of exactly 3 pixels, and a default
    // image of (modules + 2) x 3 pixels per side. Had "Type" not been read through its pointer and
    // size, the standard set's 4-pixel modules would apply; had the length been misread, the nine
    // digits would need 12 x 12 modules.
    const std::string type = "PaperMetaData";
    const RawParams params = RawParams()
                                 .addBytes("Type", type)
                                 .addDouble("Width", 0.0)
                                 .addDouble("Height", 0.0)
                                 .addDouble("Resolution", 600.0)
                                 .addInt("XSymWidth", 3)
                                 .addInt("XSymHeight", 3)
                                 .addInt("ECC", 0);
    struct Case {
        uint32_t length;
        int32_t side;
    };
    for (const Case c : {Case{2, (10 + 2) * 3}, Case{9, (12 + 2) * 3}}) {
        SCOPED_TRACE(c.length);
        RawResult result;
        ASSERT_EQ(encode(params, RawMessage(digits, c.length), result), PMP_OK);
        EXPECT_EQ(result.width(), c.side);
        EXPECT_EQ(result.height(), c.side);
        EXPECT_EQ(result.byteCount(), static_cast<uint32_t>((c.side + 7) / 8 * c.side));
        release(result);
    }
}

TEST_F(RecordLayout, FailedEncodeLeavesEveryByteOfTheResult) {
    const RawParams params =
        RawParams().addDouble("Resolution", 0.5).addDouble("Width", 0.0).addDouble("Height", 0.0);
    RawResult result;
    EXPECT_EQ(encode(params, RawMessage(digits, 9), result), PMP_BAD_RESOLUTION);
    EXPECT_EQ(result.bytes, std::vector<uint8_t>(hostLayout.imageSize, untouchedByte));
}

}  // namespace
