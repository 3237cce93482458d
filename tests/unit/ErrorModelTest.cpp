// Exception classes, their name texts, and the mapping of encoder errors to host result codes.
#include <gtest/gtest.h>

#include "core/DataMatrixEncoderException.h"
#include "corvane_pmp.h"
#include "plugin/HostResult.h"

namespace {

using dmx::DataMatrixEncoderException;

// Turns raw numbers into encoder exceptions and checks the host result, name text and class name
// each one reports. The cast lets a plain table of integers drive the test, including 0, 10 and
// -1, which are expected to fall back to PMP_GENERATION_FAILED and the name UNKNOWN. A second test
// checks that the code and class name stay those of the derived exception when it is caught as its
// base.
DataMatrixEncoderException withCode(int32_t code) {
    return DataMatrixEncoderException(static_cast<DataMatrixEncoderException::errorCode>(code));
}

TEST(ErrorModel, EncoderErrorsMapToHostResultsAndNames) {
    struct Case {
        int32_t code;
        int32_t hostResult;
        const char* name;
    };
    const Case cases[] = {
        {1, PMP_MESSAGE_TOO_BIG, "MESSAGE_TOO_BIG"},
        {2, PMP_IMAGE_TOO_SMALL, "IMAGE_TOO_SMALL"},
        {3, PMP_BAD_RESOLUTION, "RESOLUTION"},
        {4, PMP_BAD_WIDTH, "WIDTH"},
        {5, PMP_BAD_HEIGHT, "HEIGHT"},
        {6, PMP_BAD_MODULE_WIDTH, "XSYMWIDTH"},
        {7, PMP_GENERATION_FAILED, "SYMBOL_SIZE"},
        {8, PMP_GENERATION_FAILED, "MATRIX_NOT_SUPPORTED"},
        {9, PMP_BAD_DATA, "BAD_DATA"},
        {11, PMP_BAD_ARGUMENT, "BAD_OPTION"},
        {0, PMP_GENERATION_FAILED, "UNKNOWN"},
        {10, PMP_GENERATION_FAILED, "UNKNOWN"},
        {-1, PMP_GENERATION_FAILED, "UNKNOWN"},
    };
    for (const Case& c : cases) {
        const DataMatrixEncoderException exception = withCode(c.code);
        EXPECT_EQ(dmx::toHostResult(exception), c.hostResult) << c.code;
        EXPECT_STREQ(exception.getErrorName(), c.name) << c.code;
        // The number comes back unchanged even where the name falls back: 10 is named UNKNOWN, but
        // getErrorCode still returns 10.
        EXPECT_EQ(exception.getErrorCode(), c.code);
        EXPECT_STREQ(exception.getClassName(), "DataMatrixEncoderException");
    }
}

TEST(ErrorModel, RootExceptionAndCatchingThroughTheBase) {
    const dmx::ZercaException root;
    EXPECT_EQ(root.getErrorCode(), 0);
    EXPECT_STREQ(root.getErrorName(), "");
    EXPECT_STREQ(root.getClassName(), "ZercaException");
    try {
        // The handler takes a const reference, so the derived object is kept; catching by value
        // would slice it down to a ZercaException.
        throw DataMatrixEncoderException(DataMatrixEncoderException::XSYMWIDTH);
    } catch (const dmx::ZercaException& caught) {
        EXPECT_EQ(caught.getErrorCode(), DataMatrixEncoderException::XSYMWIDTH);
        EXPECT_STREQ(caught.getClassName(), "DataMatrixEncoderException");
    }
}

}  // namespace
