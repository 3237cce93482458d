// GS1 element strings: rewriting with separators, parenthesised groups that stay data, the AI
// length table and the rejections; the rewritten bytes through the ASCII compactor in GS1 mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "TestBytes.h"
#include "compaction/DataMatrixAsciiCompactor.h"
#include "compaction/Gs1ElementString.h"

namespace {

using dmx::ByteVector;

using dmxtest::bytes;

// '@' in the expected outputs is byte 64, the separator.
TEST(Gs1ElementString, WorkedExamplesAndTheirCodewords) {
    struct Case {
        std::string input;
        std::string output;
        ByteVector codewords;
        int32_t symbolIndex;
    };
    const Case cases[] = {
        {"(01)12345678901231",
         "0112345678901231",
         {232, 131, 142, 164, 186, 208, 220, 142, 161, 129, 251, 147},
         3},
        {"(10)ABC(21)12", "10ABC@2112", {232, 140, 66, 67, 68, 232, 151, 142}, 2},
        {"(17)251231(10)LOT1", "1725123110LOT1", {232, 147, 155, 142, 161, 140, 77, 80, 85, 50, 129, 147}, 3},
        {"(3103)000123(10)X", "310300012310X", {232, 161, 133, 130, 131, 153, 140, 89}, 2},
        {"(10)A(B(21)C", "10A(B@21C", {232, 140, 66, 41, 67, 232, 151, 68}, 2},
        {"(10)(21)X", "10(21)X", {232, 140, 41, 151, 42, 89, 129, 56}, 2},
        {"(000)123456789012345678",
         "000123456789012345678",
         {232, 130, 131, 153, 175, 197, 219, 131, 153, 175, 197, 57},
         3},
        {"", "", {129, 175, 70}, 0},
        // A data byte 64 becomes FNC1 exactly like a separator.
        {"(10)A@B", "10A@B", {232, 140, 66, 232, 67}, 1},
        // A closing parenthesis without a pending opening one is data; so is byte 127.
        {"(10)A)B\x7f", "10A)B\x7f", {232, 140, 66, 42, 67, 128, 129, 56}, 2},
    };
    for (const Case& c : cases) {
        ByteVector parsed;
        ASSERT_TRUE(dmx::parseGs1ElementString(bytes(c.input), parsed)) << c.input;
        EXPECT_EQ(parsed, bytes(c.output)) << c.input;

        dmx::DataMatrixAsciiCompactor compactor;
        compactor.gs1Mode = true;
        compactor.compact(parsed);
        ASSERT_TRUE(compactor.isSuccessful()) << c.input;
        ByteVector codewords;
        compactor.getCodewords(codewords);
        EXPECT_EQ(codewords, c.codewords) << c.input;
        EXPECT_EQ(compactor.getSymbolIndex(), c.symbolIndex) << c.input;
    }
}

TEST(Gs1ElementString, FieldLengthsSeparatorsAndGroupsThatStayData) {
    const std::string twenty(20, 'x');
    struct Case {
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        // Predefined lengths: no separator, even before another element.
        {"(01)12345678901231(17)251231",
         "0112345678901231"
         "17251231"},
        {"(20)12(410)1234567890123(10)A",
         "2012"
         "4101234567890123"
         "10A"},
        {"(00)123456789012345678(02)12345678901231(11)251231(415)1234567890123(3699)123456(10)A",
         "00123456789012345678"
         "0212345678901231"
         "11251231"
         "4151234567890123"
         "3699123456"
         "10A"},
        // The neighbours of the predefined ranges are variable-length fields.
        {"(21)1(10)A", "211@10A"},
        {"(3900)1(10)A", "39001@10A"},
        {"(420)1(10)A", "4201@10A"},
        // Variable lengths: a separator only when another element follows.
        {"(10)" + twenty, "10" + twenty},
        {"(10)" + twenty + "(21)X", "10" + twenty + "@21X"},
        {"(91)A(92)B(93)C", "91A@92B@93C"},
        // A valid AI group that would leave the field with a refused length stays data.
        {"(421)12(10)AB", "42112(10)AB"},
        {"(421)12(10)AB(21)X", "42112(10)AB@21X"},
        {"(90)(10)", "90(10)"},
        // Groups that are not two to four digits after the first AI are data.
        {"(91)A(1)B(12345)C(1A)D()E", "91A(1)B(12345)C(1A)D()E"},
        // An AI written with leading zeros keeps its digits but is looked up by value.
        {"(0001)12345678901231", "000112345678901231"},
    };
    for (const Case& c : cases) {
        ByteVector parsed;
        ASSERT_TRUE(dmx::parseGs1ElementString(bytes(c.input), parsed)) << c.input;
        EXPECT_EQ(parsed, bytes(c.output)) << c.input;
    }
}

TEST(Gs1ElementString, RejectionsLeaveTheOutputUntouched) {
    const std::string inputs[] = {
        // Not starting with an opening parenthesis, or only that.
        "01)12345678901231",
        "0112345678901231",
        "(",
        // Bytes below 32 or above 127 after the first.
        "(10)AB\tC",
        "(10)AB\rC",
        std::string("(10)AB\0C", 8),
        "(10)AB\x80",
        "(10)\xff",
        // An opening parenthesis before the first AI is closed; the first AI never closed.
        "((10)A",
        "(1(0)A",
        "(10A",
        "(10",
        "(12345678901234567",  // 18 bytes that AI 0 would take, but no AI was ever closed
        // The first group is not two to four decimal digits.
        "(1)A",
        "(12345)A",
        "(1A)B",
        "()A",
        "(-1)A",
        // The last element without data.
        "(10)",
        "(10)A(21)",
        "(01)12345678901231(10)",
        // AIs outside the table, in any position.
        "(23)ABC",
        "(10)A(23)B",
        "(10)A(23)B(21)C",
        "(9999)A",
        // Data lengths the table refuses.
        "(01)1234567890123",
        "(01)123456789012345",
        "(10)" + std::string(21, 'x'),
        "(410)123456789012",
        "(20)1",
        "(421)12",
        "(01)1234(21)5678901234",
        "(20)123(10)4",
    };
    for (const std::string& input : inputs) {
        ByteVector out = {9, 8, 7};
        EXPECT_FALSE(dmx::parseGs1ElementString(bytes(input), out)) << ::testing::PrintToString(input);
        EXPECT_EQ(out, (ByteVector{9, 8, 7})) << ::testing::PrintToString(input);
    }
    // The empty message is accepted and also leaves the output as it was.
    ByteVector out = {9, 8, 7};
    EXPECT_TRUE(dmx::parseGs1ElementString({}, out));
    EXPECT_EQ(out, (ByteVector{9, 8, 7}));
}

TEST(Gs1ElementString, AiLengthTableBoundaries) {
    struct Case {
        int32_t ai;
        int32_t length;
        bool accepted;
    };
    const Case cases[] = {
        {0, 18, true},     {0, 17, false},   {1, 14, true},         {2, 15, false},    {3, 1, false},
        {10, 1, true},     {10, 20, true},   {10, 21, false},       {10, 0, false},    {10, -1, false},
        {14, 6, false},    {17, 6, true},    {20, 2, true},         {20, 3, false},    {23, 1, false},
        {91, 90, true},    {99, 90, true},   {99, 91, false},       {100, 1, false},   {253, 12, false},
        {253, 13, true},   {253, 30, true},  {255, 25, true},       {255, 26, false},  {421, 2, false},
        {421, 3, true},    {421, 12, true},  {423, 15, true},       {409, 13, false},  {410, 13, true},
        {415, 13, true},   {416, 13, false}, {3099, 6, false},      {3100, 6, true},   {3699, 6, true},
        {3700, 6, false},  {3909, 15, true}, {3910, 2, false},      {3910, 18, true},  {3919, 19, false},
        {3920, 15, true},  {3939, 18, true}, {3940, 1, false},      {8003, 13, false}, {8003, 14, true},
        {8006, 7, false},  {8008, 12, true}, {8102, 2, true},       {8102, 3, false},  {8200, 70, true},
        {8200, 71, false}, {-1, 1, false},   {INT32_MAX, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dmx::checkAiDataLength(c.ai, c.length), c.accepted) << c.ai << " with " << c.length;
    }
}

// Every row of the GS1 Application Identifier length table, written out here from the GS1
// General Specifications: each AI of a row accepts exactly its lengths, and every other AI from 0
// to 9999 accepts none.
TEST(Gs1ElementString, AiLengthTableRowByRow) {
    struct Row {
        std::vector<std::pair<int32_t, int32_t>> ais;  // inclusive ranges of AI values
        int32_t minLength;
        int32_t maxLength;
    };
    const std::vector<Row> rows = {
        {{{20, 20}}, 2, 2},
        {{{422, 422}, {424, 426}}, 3, 3},
        {{{11, 13}, {15, 17}, {3100, 3699}, {8005, 8005}, {8100, 8100}}, 6, 6},
        {{{7003, 7003}, {8101, 8101}}, 10, 10},
        {{{410, 415}, {7001, 7001}}, 13, 13},
        {{{1, 2}, {8001, 8001}}, 14, 14},
        {{{0, 0}, {8017, 8018}}, 18, 18},
        {{{8102, 8102}}, 1, 2},
        {{{7004, 7004}}, 1, 4},
        {{{30, 30}, {242, 242}}, 1, 6},
        {{{37, 37}}, 1, 8},
        {{{8019, 8019}}, 1, 10},
        {{{8011, 8011}}, 1, 12},
        {{{3900, 3909}, {3920, 3929}}, 1, 15},
        {{{402, 402}}, 1, 17},
        {{{10, 10}, {21, 21}, {254, 254}, {420, 420}, {710, 713}, {8002, 8002}}, 1, 20},
        {{{8020, 8020}}, 1, 25},
        {{{22, 22}}, 1, 29},
        {{{90, 90}, {240, 241}, {250, 251}, {400, 401}, {403, 403}, {7002, 7002}, {8004, 8004}, {8007, 8007}},
         1,
         30},
        {{{8110, 8110}, {8200, 8200}}, 1, 70},
        {{{91, 99}}, 1, 90},
        {{{421, 421}}, 3, 12},
        {{{423, 423}}, 3, 15},
        {{{3910, 3919}, {3930, 3939}}, 3, 18},
        {{{8006, 8006}, {8008, 8008}}, 8, 12},
        {{{255, 255}}, 13, 25},
        {{{253, 253}}, 13, 30},
        {{{8003, 8003}}, 14, 30},
    };
    std::vector<const Row*> rowOf(10000, nullptr);
    for (const Row& row : rows) {
        for (const auto& [first, last] : row.ais) {
            for (int32_t ai = first; ai <= last; ++ai) {
                ASSERT_EQ(rowOf[static_cast<size_t>(ai)], nullptr) << "AI " << ai << " in two rows";
                rowOf[static_cast<size_t>(ai)] = &row;
            }
        }
    }
    for (int32_t ai = 0; ai < 10000; ++ai) {
        const Row* row = rowOf[static_cast<size_t>(ai)];
        for (int32_t length = 1; length <= 91; ++length) {
            const bool expected = row != nullptr && length >= row->minLength && length <= row->maxLength;
            ASSERT_EQ(dmx::checkAiDataLength(ai, length), expected) << "AI " << ai << " with " << length;
        }
    }
}

}  // namespace
