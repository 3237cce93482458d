// The encode call as a host makes it: which parameter set a request selects, how parameters become pixel
// sizes, which failure is reported first, and the rules for the result record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "EncodeCall.h"
#include "LoadedPlugin.h"
#include "ParamRecords.h"
#include "SymbolImageCheck.h"

using dmxtest::codewordCountSet;
using dmxtest::EncodeCall;
using dmxtest::EncoderObject;
using dmxtest::LoadedPlugin;
using dmxtest::paperMetaDataSet;
using dmxtest::ParamRecords;
using dmxtest::standardSet;

namespace {

// Sends encode requests through the plug-in's function table and judges each by its result code,
// its image size and the bytes of its result record. The first three tests are tables of request
// cases run by one shared loop, which mostly recognises the parameter set and the values used from
// the image side. The last two tests call the table directly on a record filled with a pattern
// beforehand, so that a field written on failure or left out on success shows up.
const PMPFunctionTable& table() {
    return LoadedPlugin::instance().table();
}

// With width and height 0 the image is the symbol with a one-module quiet zone on every side.
constexpr int32_t imageSide(int32_t symbolModules, int32_t moduleSize) {
    // The 2 is one quiet module on each side: a 10-module symbol at 4 pixels gives (10 + 2) * 4 =
    // 48, a 16-module one gives 72.
    return (symbolModules + 2) * moduleSize;
}
// Six digits are three ASCII codewords, exactly the data capacity of the 10 x 10 symbol.
const std::string sixDigits = "123456";
constexpr int32_t defaultSide(int32_t moduleSize) {
    return imageSide(10, moduleSize);
}
// FNC1 and eight digit pairs: nine codewords, more than the 8 of 14 x 14, so 16 x 16.
const std::string gtin = "(01)09501101530003";

// Every ordered comparison with NaN is false, so it slips past a plain "less than 1" test. The
// cases expect a module width failure from it instead of a resolution failure, and no failure at
// all in set 0, where the module is already in pixels.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// Rows that expect a failure leave width and height at 0; the loop reads them only when the
// expected result is PMP_OK.
struct RequestCase {
    const char* label;
    ParamRecords params;
    std::string message;
    int32_t result;
    int32_t width = 0;  // on success
    int32_t height = 0;
};

// Stays a void function because ASSERT_EQ returns from it: the first wrong result code ends the
// remaining cases, while a wrong size lets them go on.
void runCases(const RequestCase* begin, const RequestCase* end) {
    // One encoder serves the whole table, so a refused request must not spoil the ones after it.
    const EncoderObject encoder;
    for (const RequestCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->label);
        const EncodeCall call(encoder.get(), c->params, c->message);
        ASSERT_EQ(call.result(), c->result);
        if (c->result == PMP_OK) {
            EXPECT_EQ(call.image().width, c->width);
            EXPECT_EQ(call.image().height, c->height);
        }
    }
}

// The rows give each candidate source a different module size, so the side tells which was read:
// XSymWidth of 3 pixels gives 36, the default moduleWidth at 300 gives 48. A set 1 row that came
// out at 36 would have been taken for another set.
TEST(EncodeCall, ParameterSetChoice) {
    // Type must match byte for byte, so 13 letters plus a counted NUL do not select set 0. Set 2
    // needs both nCodeWordCol and nCodeWordRow; with one of them the request falls back to set 1.
    // Once a set is chosen, a required value of the wrong kind is refused, not converted.
    const RequestCase cases[] = {
        {"set 0 takes XSymWidth as whole pixels", paperMetaDataSet(600.0, 3), sixDigits, PMP_OK,
         defaultSide(3), defaultSide(3)},
        {"Type with a NUL counted in its size is set 1",
         standardSet(300.0).addBytes("Type", std::string("PaperMetaData\0", 14)).addInt("XSymWidth", 3),
         sixDigits, PMP_OK, defaultSide(4), defaultSide(4)},
        {"lower-case Type text is set 1",
         standardSet(300.0).addBytes("Type", "papermetadata").addInt("XSymWidth", 3), sixDigits, PMP_OK,
         defaultSide(4), defaultSide(4)},
        {"a later Type of another kind is not read", paperMetaDataSet(300.0, 3).addInt("Type", 1), sixDigits,
         PMP_OK, defaultSide(3), defaultSide(3)},
        {"Type as Int first", ParamRecords().addInt("Type", 1).addDouble("Resolution", 300.0), sixDigits,
         PMP_BAD_ARGUMENT},
        {"set 2 reads XSymWidth as a length", codewordCountSet().addDouble("XSymWidth", 0.01), sixDigits,
         PMP_OK, defaultSide(3), defaultSide(3)},
        {"set 2 refuses an Int XSymWidth", codewordCountSet().addInt("XSymWidth", 3), sixDigits,
         PMP_BAD_ARGUMENT},
        {"set 2 refuses a Long Width",
         ParamRecords()
             .addShort("nCodeWordCol", 0)
             .addShort("nCodeWordRow", 0)
             .addLong("Width", 0)
             .addDouble("Height", 0.0)
             .addDouble("XSymWidth", 0.01),
         sixDigits, PMP_BAD_ARGUMENT},
        {"only nCodeWordCol is set 1, XSymWidth ignored",
         standardSet(300.0).addShort("nCodeWordCol", 0).addDouble("XSymWidth", 0.01), sixDigits, PMP_OK,
         defaultSide(4), defaultSide(4)},
        {"moduleWidth under set 0 has no effect", paperMetaDataSet(300.0, 2).addDouble("moduleWidth", 0.01),
         sixDigits, PMP_OK, defaultSide(2), defaultSide(2)},
        {"set 0 requires XSymWidth", standardSet(300.0).addBytes("Type", "PaperMetaData"), sixDigits,
         PMP_BAD_ARGUMENT},
    };
    runCases(std::begin(cases), std::end(cases));
}

// Lengths become pixels by multiplying with Resolution: a moduleWidth of 0.001 at 300 is 0.3,
// which ends as 0 pixels and is refused, while an XSymWidth of 0.01 in set 2 is 3 pixels and a
// side of 36.
TEST(EncodeCall, ResolutionAndPixelSizes) {
    // A zero, negative or unrepresentably large Width selects the default width, and Height is
    // handled on its own, hence 48 x 150. Width 0.1 is 30 pixels, less than the 48 that the symbol
    // and its quiet zone take. In set 2 an Int Resolution of 30 is passed over: using it would
    // make the module 0.3 pixels, not 3.
    const RequestCase cases[] = {
        {"default moduleWidth at 300 is 4 px", standardSet(300.0), sixDigits, PMP_OK, defaultSide(4),
         defaultSide(4)},
        {"default moduleWidth at 72 is 1 px", standardSet(72.0), sixDigits, PMP_OK, defaultSide(1),
         defaultSide(1)},
        {"moduleWidth 0.001 at 300 is 0 px", standardSet(300.0).addDouble("moduleWidth", 0.001), sixDigits,
         PMP_BAD_MODULE_WIDTH},
        {"negative moduleWidth", standardSet(300.0).addDouble("moduleWidth", -0.01), sixDigits,
         PMP_BAD_MODULE_WIDTH},
        {"set 0 XSymWidth 0", paperMetaDataSet(300.0, 0), sixDigits, PMP_BAD_MODULE_WIDTH},
        {"Resolution 1.0 passes", standardSet(1.0).addDouble("moduleWidth", 4.0), sixDigits, PMP_OK,
         defaultSide(4), defaultSide(4)},
        {"Resolution 0.999", standardSet(0.999).addDouble("moduleWidth", 4.0), sixDigits, PMP_BAD_RESOLUTION},
        {"Resolution missing in set 1", ParamRecords().addDouble("Width", 0.0).addDouble("Height", 0.0),
         sixDigits, PMP_BAD_ARGUMENT},
        {"Resolution as Int in set 1", ParamRecords().addInt("Resolution", 300).addDouble("Width", 0.0),
         sixDigits, PMP_BAD_ARGUMENT},
        {"Resolution missing in set 0",
         ParamRecords()
             .addBytes("Type", "PaperMetaData")
             .addDouble("Width", 0.0)
             .addDouble("Height", 0.0)
             .addInt("XSymWidth", 2),
         sixDigits, PMP_BAD_ARGUMENT},
        {"Resolution missing in set 2 is 300", codewordCountSet().addDouble("XSymWidth", 0.01), sixDigits,
         PMP_OK, defaultSide(3), defaultSide(3)},
        {"Resolution as Int in set 2 is 300",
         codewordCountSet().addInt("Resolution", 30).addDouble("XSymWidth", 0.01), sixDigits, PMP_OK,
         defaultSide(3), defaultSide(3)},
        {"Resolution 0.5 is reported before the missing Width", ParamRecords().addDouble("Resolution", 0.5),
         sixDigits, PMP_BAD_RESOLUTION},
        {"Width 1.0 at 300 is 300 px", standardSet(300.0, 1.0), sixDigits, PMP_OK, 300, defaultSide(4)},
        {"first Width wins",
         ParamRecords()
             .addDouble("Width", 1.0)
             .addDouble("Height", 0.5)
             .addDouble("Width", 0.0)
             .addDouble("Resolution", 300.0),
         sixDigits, PMP_OK, 300, 150},
        {"first Width of zero wins",
         ParamRecords()
             .addDouble("Width", 0.0)
             .addDouble("Width", 1.0)
             .addDouble("Height", 0.0)
             .addDouble("Resolution", 300.0),
         sixDigits, PMP_OK, defaultSide(4), defaultSide(4)},
        {"Width -0.1 is the default width",
         ParamRecords().addDouble("Width", -0.1).addDouble("Height", 0.5).addDouble("Resolution", 300.0),
         sixDigits, PMP_OK, defaultSide(4), 150},
        {"Width too small for the quiet zone", standardSet(300.0, 0.1), sixDigits, PMP_IMAGE_TOO_SMALL},
        {"NaN Resolution in set 1", standardSet(notANumber), sixDigits, PMP_BAD_MODULE_WIDTH},
        {"NaN Resolution in set 2",
         codewordCountSet().addDouble("Resolution", notANumber).addDouble("XSymWidth", 0.01), sixDigits,
         PMP_BAD_MODULE_WIDTH},
        {"NaN Resolution in set 0 is the default size", paperMetaDataSet(notANumber, 2), sixDigits, PMP_OK,
         defaultSide(2), defaultSide(2)},
        {"infinite Resolution", standardSet(std::numeric_limits<double>::infinity()), sixDigits,
         PMP_BAD_MODULE_WIDTH},
        {"huge Width is the default width", standardSet(300.0, 1e300, 0.5), sixDigits, PMP_OK, defaultSide(4),
         150},
    };
    runCases(std::begin(cases), std::end(cases));
}

// Rows with two faults fix the order of the checks by the code that comes back: the resolution
// comes before the message length, a missing Height before the module width, and the module width
// before the GS1 data. Reordering the checks in the encoder changes what a host sees.
TEST(EncodeCall, Gs1ModeAndTheOrderOfFailures) {
    // 4000 bytes cannot fit: the largest Data Matrix symbol holds 3116 digits, and fewer
    // characters of other kinds.
    const std::string tooLong(4000, '\xB7');
    const RequestCase cases[] = {
        {"gs1 1 parses the message as an element string", standardSet(300.0).addInt("gs1", 1), sixDigits,
         PMP_BAD_DATA},
        {"gs1 1 with an element string", standardSet(300.0).addInt("gs1", 1), gtin, PMP_OK, imageSide(16, 4),
         imageSide(16, 4)},
        {"gs1 2 is automatic", standardSet(300.0).addInt("gs1", 2), sixDigits, PMP_OK, defaultSide(4),
         defaultSide(4)},
        {"gs1 as Double is automatic", standardSet(300.0).addDouble("gs1", 1.0), sixDigits, PMP_OK,
         defaultSide(4), defaultSide(4)},
        {"message too long", standardSet(300.0), tooLong, PMP_MESSAGE_TOO_BIG},
        {"resolution before the message", standardSet(0.5), tooLong, PMP_BAD_RESOLUTION},
        {"module width before the GS1 data",
         standardSet(300.0).addInt("gs1", 1).addDouble("moduleWidth", 0.0), sixDigits, PMP_BAD_MODULE_WIDTH},
        {"a missing Height before the module width",
         ParamRecords().addDouble("Resolution", 300.0).addDouble("Width", 0.0).addDouble("moduleWidth", 0.0),
         sixDigits, PMP_BAD_ARGUMENT},
    };
    runCases(std::begin(cases), std::end(cases));
}

// A record filled with a pattern no encode writes.
ImageResultRecord patternedRecord() {
    ImageResultRecord record;
    // Fills the padding as well as the fields, since the tests compare whole records with memcmp.
    std::memset(&record, 0xA5, sizeof record);
    return record;
}

TEST(EncodeCall, FailuresLeaveTheRecordUntouched) {
    const EncoderObject encoder;
    // A Bytes value with a size and no bytes behind it cannot be read: a bad argument.
    GenParamRecord noBytes = dmxtest::makeRecord("Type", PMP_KIND_BYTES);
    // 13 is the length of "PaperMetaData", so the size alone would pass for a usable Type.
    noBytes.size = 13;
    struct Case {
        const char* label;
        ParamRecords params;
        std::string message;
        int32_t result;
    };
    // The rows fail at different stages, from reading the parameters to fitting the image, so a
    // record written early and not restored is caught. In the last row a Height of 0.01 at 300 is
    // only 3 pixels.
    const Case cases[] = {
        {"no records at all: Resolution is required", ParamRecords(), sixDigits, PMP_BAD_ARGUMENT},
        {"Bytes without bytes", standardSet(300.0).addRecord(noBytes), sixDigits, PMP_BAD_ARGUMENT},
        {"bad resolution", standardSet(0.5), sixDigits, PMP_BAD_RESOLUTION},
        {"bad module width", standardSet(300.0).addDouble("moduleWidth", 0.0), sixDigits,
         PMP_BAD_MODULE_WIDTH},
        {"bad GS1 data", standardSet(300.0).addInt("gs1", 1), "(99", PMP_BAD_DATA},
        {"message too big", standardSet(300.0), std::string(4000, 'x'), PMP_MESSAGE_TOO_BIG},
        {"image too small", standardSet(300.0, 0.0, 0.01), sixDigits, PMP_IMAGE_TOO_SMALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ImageResultRecord before = patternedRecord();
        ImageResultRecord record = before;
        // Points into the text of the case without copying it, so that string has to outlive the
        // call.
        const MessageRecord message{reinterpret_cast<const uint8_t*>(c.message.data()),
                                    static_cast<uint32_t>(c.message.size())};
        EXPECT_EQ(table().PMPEncode(encoder.get(), c.params.data(), c.params.count(), &message, &record),
                  c.result);
        EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    }
}

// Starting from the pattern proves that the encode itself wrote format and reserved, including the
// zero.
TEST(EncodeCall, SuccessWritesEveryFieldAndFreeResultLeavesThem) {
    const EncoderObject encoder;
    // These give 48 x 48, 90 x 60 and 12 x 12 pixels, so widths that do and do not fill whole
    // bytes are both covered.
    const ParamRecords cases[] = {
        standardSet(300.0),
        standardSet(300.0, 0.3, 0.2),
        paperMetaDataSet(300.0, 1),
    };
    for (const ParamRecords& params : cases) {
        ImageResultRecord record = patternedRecord();
        const MessageRecord message{reinterpret_cast<const uint8_t*>(sixDigits.data()),
                                    static_cast<uint32_t>(sixDigits.size())};
        ASSERT_EQ(table().PMPEncode(encoder.get(), params.data(), params.count(), &message, &record), PMP_OK);
        EXPECT_EQ(record.format, 1);
        EXPECT_EQ(record.reserved, 0);
        // Fatal checks, because the size formula and the image check below make no sense without a
        // real width and height.
        ASSERT_GT(record.width, 0);
        ASSERT_GT(record.height, 0);
        // One bit per pixel with each row rounded up to whole bytes: 90 pixels take (90 + 7) / 8 =
        // 12 bytes, times 60 rows is 720.
        EXPECT_EQ(record.byteCount, static_cast<uint32_t>((record.width + 7) / 8 * record.height));
        // Has to come before PMPFreeResult, while the pixels still belong to the caller; an empty
        // text means no fault was found.
        EXPECT_EQ(dmxtest::symbolImageFault(record), "");

        // The pixel pointer is part of the comparison, so it keeps its old value after the release
        // and must not be used to tell whether the pixels are still there.
        const ImageResultRecord encoded = record;
        EXPECT_EQ(table().PMPFreeResult(encoder.get(), &record), PMP_OK);
        EXPECT_EQ(std::memcmp(&record, &encoded, sizeof record), 0);
    }
}

}  // namespace
