// The GS1 syntax component: the AI table as generated from the GS1 Barcode Syntax Dictionary
// (entries read off the dictionary by hand), element strings from the GS1 General
// Specifications' examples in each input form, the linters' verdicts, the refusals' wording, and
// GS1 Digital Link URIs both ways.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gs1/AiTable.h"
#include "gs1/DigitalLink.h"
#include "gs1/ElementString.h"
#include "gs1/Linters.h"

namespace {

using dmx::gs1::AiDefinition;
using dmx::gs1::Cset;
using dmx::gs1::Elements;
using dmx::gs1::Linter;
using dmx::gs1::Problem;
using Kind = dmx::gs1::Problem::Kind;

const AiDefinition& ai(std::string_view digits) {
    const AiDefinition* definition = dmx::gs1::findAi(digits);
    EXPECT_NE(definition, nullptr) << digits;
    return definition != nullptr ? *definition : dmx::gs1::aiDefinitions[0];
}

// Read off the dictionary's lines for 01, 8003, 3910-3919, 423, 7040 and 8030.
TEST(Gs1AiTable, HoldsTheDictionaryEntriesAsWritten) {
    // Every AI of every entry's range is found as that entry, and the entries are sorted apart.
    std::string previousLast;
    for (const AiDefinition& entry : dmx::gs1::aiDefinitions) {
        const std::string first(entry.first);
        const std::string last(entry.last);
        ASSERT_EQ(first.size(), last.size()) << first;
        EXPECT_LT(previousLast, first);
        for (int number = std::stoi(first); number <= std::stoi(last); ++number) {
            std::string digits = std::to_string(number);
            digits.insert(0, first.size() - digits.size(), '0');
            EXPECT_EQ(dmx::gs1::findAi(digits), &entry) << digits;
        }
        previousLast = last;
    }

    const AiDefinition& gtin = ai("01");
    EXPECT_TRUE(gtin.predefinedLength);
    EXPECT_TRUE(gtin.dlDataAttribute);
    ASSERT_EQ(gtin.components().size(), 1u);
    EXPECT_EQ(gtin.components()[0].cset, Cset::Numeric);
    EXPECT_EQ(gtin.components()[0].minLength, 14);
    EXPECT_EQ(gtin.components()[0].maxLength, 14);
    EXPECT_EQ(gtin.components()[0].linters[0], Linter::csum);
    EXPECT_EQ(gtin.components()[0].linters[1], Linter::gcppos2);
    EXPECT_EQ(gtin.ex(), "255,37");
    EXPECT_TRUE(gtin.dlPrimaryKey);
    EXPECT_EQ(gtin.dlQualifiers(), "22,10,21|235");
    EXPECT_EQ(gtin.title(), "GTIN");

    const AiDefinition& grai = ai("8003");
    EXPECT_FALSE(grai.predefinedLength);
    ASSERT_EQ(grai.components().size(), 3u);
    EXPECT_EQ(grai.components()[0].linters[0], Linter::zero);
    EXPECT_EQ(grai.components()[1].minLength, 13);
    EXPECT_FALSE(grai.components()[1].optional);
    EXPECT_EQ(grai.components()[2].cset, Cset::Cset82);
    EXPECT_TRUE(grai.components()[2].optional);
    EXPECT_EQ(grai.components()[2].maxLength, 16);
    EXPECT_EQ(grai.minDataLength(), 14u);
    EXPECT_EQ(grai.maxDataLength(), 30u);
    EXPECT_TRUE(grai.dlPrimaryKey);
    EXPECT_EQ(grai.dlQualifiers(), "");

    const AiDefinition& amount = ai("3911");
    ASSERT_EQ(amount.components().size(), 2u);
    EXPECT_EQ(amount.components()[0].linters[0], Linter::iso4217);
    EXPECT_EQ(amount.components()[1].maxLength, 15);
    EXPECT_EQ(amount.req(), "8020");
    EXPECT_EQ(amount.ex(), "391n");

    EXPECT_EQ(ai("423").components().size(), 5u);
    EXPECT_TRUE(ai("423").components()[4].optional);

    const AiDefinition& uic = ai("7040");
    EXPECT_FALSE(uic.dlDataAttribute);
    EXPECT_EQ(uic.components()[3].linters[0], Linter::importeridx);

    EXPECT_EQ(ai("8030").components()[0].cset, Cset::Cset64);
    EXPECT_EQ(ai("8030").components()[0].maxLength, 90);
    EXPECT_EQ(ai("8030").req(), "00,01+21,03+21,253,255,8003,8004,8006+21,8010+8011,8017,8018");

    // Withdrawn and never-assigned AIs are absent.
    EXPECT_EQ(dmx::gs1::findAi("8100"), nullptr);
    EXPECT_EQ(dmx::gs1::findAi("3109"), nullptr);
    EXPECT_EQ(dmx::gs1::findAi("3106"), nullptr);  // between the ranges 3100-3105 and 3110-3115
    EXPECT_EQ(&ai("3105"), &ai("3100"));
    EXPECT_EQ(dmx::gs1::aiPrefixLength("0109501101530003"), 2u);
    EXPECT_EQ(dmx::gs1::aiPrefixLength("80081"), 4u);
}

Problem check(std::string_view text) {
    Elements elements;
    if (Problem problem = dmx::gs1::parseElementString(text, elements)) {
        return problem;
    }
    return dmx::gs1::validate(elements);
}

// Element strings in the GS1 General Specifications' style: the verdict and, for a refusal, the
// words that name the AI and the rule.
TEST(Gs1ElementStrings, AreJudgedByTheDictionary) {
    struct Case {
        std::string_view input;
        Kind kind;
        std::string_view message;  // a part of the refusal
    };
    const Case cases[] = {
        {"(01)09501101530003(17)251231(10)AB-123", Kind::None, ""},
        {"(00)106141411234567897", Kind::None, ""},
        {"(01)09501101530003(21)12345(8012)V1.2", Kind::None, ""},
        {"(00)106141411234567897(02)09501101530003(37)12", Kind::None, ""},
        {"(01)09501101530003(3103)000750(15)250200", Kind::None, ""},
        {"(8006)095011015300030102(10)A1", Kind::None, ""},
        {"(415)9501101530003(8020)INV-42(8007)GB82WEST12345698765432", Kind::None, ""},
        {"(415)9501101530003(8020)INV-42(3911)978123", Kind::None, ""},
        {"(8013)1987654Ad4X4bL5ttr2310c2K", Kind::None, ""},
        {"(8110)106141416543213500110000310123196000", Kind::None, ""},
        {"(00)106141411234567897(4309)03001234560612345678(4321)1", Kind::None, ""},
        {"(01)09501101530003(7030)999XYZ", Kind::None, ""},
        {"(8004)95011015ABC(7040)1A2b", Kind::None, ""},
        {"(8017)950110153000000007(8030)QUJD", Kind::None, ""},
        {"(00)106141411234567897(4330)032550-", Kind::None, ""},
        {"(01)09501101530004", Kind::Content, "(01)09501101530004: check digit 4 should be 3 (csum)"},
        {"(01)0950110153000", Kind::Length, "(01) takes 14 characters, not 13"},
        {"(02)09501101530003", Kind::Requires, "(02) requires (37)"},
        {"(21)12345", Kind::Requires, "(21) requires (01), (03) or (8006)"},
        {"(01)09501101530003(02)09501101530003(37)1", Kind::Excludes, "(01) may not go with (37)"},
        {"(01)09501101530003(3109)000100", Kind::UnknownAi, "(3109) is not an AI"},
        {"(01)09501101530003(3389)000100", Kind::UnknownAi, "(3389)"},
        {"(01)09501101530003(10)AB#1", Kind::Content, "'#' is not in CSET 82"},
        {"(01)09501101530003(22)ABCDEFGHIJKLMNOPQRSTU", Kind::Length,
         "(22) takes 1 to 20 characters, not 21"},
        {"(01)09501101530003(17)251232", Kind::Content, "day 32 does not exist in month 12 (yymmd0)"},
        {"(01)09501101530003(7006)250229", Kind::Content, "day 29 does not exist in month 02 (yymmdd)"},
        {"(01)09501101530003(422)999", Kind::Content, "'999' is not an ISO 3166 country code (iso3166)"},
        {"(415)9501101530003(8020)A(3911)000123", Kind::Content, "component 1: '000' is not an ISO 4217"},
        {"(415)9501101530003(8007)GB83WEST12345698765432", Kind::Content, "IBAN check digits '83' are wrong"},
        {"(8013)1987654Ad4X4bL5ttr2310c2L", Kind::Content, "check characters '2L' should be '2K'"},
        {"(01)09501101530003(10)A(10)B", Kind::Repeated, "(10) appears twice"},
        {"(8004)1A", Kind::Content, "does not start with a GS1 Company Prefix (gcppos1)"},
        {"(8004)12A", Kind::None, ""},
        {"(8006)095011015300030302", Kind::Content, "piece 3 of 2 does not exist (pieceoftotal)"},
        {"(01)09501101530003(8011)12", Kind::Requires, "(8011) requires (8010)"},
        {"(8010)95011015(8011)012", Kind::Content, "may not start with zero (nozeroprefix)"},
        {"(8110)106141416543213500110000310123193000", Kind::Content, "is not a valid save value code"},
        {"(00)106141411234567897(4330)032550+", Kind::Content, "'+' is not a hyphen"},
        {"(8017)950110153000000007(8030)QUJD=", Kind::Content, "padding"},
        // Other forms of the same strings.
        {"[01]09501101530003[17]251231[10]AB-123", Kind::None, ""},
        {"010950110153000317251231\x1d"
         "10AB-123\x1d"
         "21X",
         Kind::None, ""},
        {"\x1d"
         "0109501101530003\x1d"
         "10AB",
         Kind::None, ""},
        {"010950110153000310ABCDEFGHIJKLMNOPQRSTU", Kind::Length, "(10) takes 1 to 20 characters, not 21"},
        {"[01]09501101530003[10]A(B", Kind::None, ""},
        {"(01)09501101530003(10)A\\(21)B", Kind::None, ""},
        {"01", Kind::Length, "(01) takes 14 characters, not 0"},
        {"3109X", Kind::UnknownAi, "(3109)"},
    };
    for (const Case& c : cases) {
        const Problem problem = check(c.input);
        EXPECT_EQ(problem.kind, c.kind) << c.input << ": " << problem.message;
        EXPECT_NE(problem.message.find(c.message), std::string::npos) << c.input << ": " << problem.message;
    }
}

// Every problem of a string: each element at fault once, in the string's order, with the kind of
// its fault.
TEST(Gs1ElementStrings, ListEachFaultyElementOnce) {
    struct Case {
        std::string_view input;
        std::vector<std::pair<size_t, Kind>> faults;
    };
    const Case cases[] = {
        {"(01)09501101530003(10)A(10)B(10)C", {{3, Kind::Repeated}, {4, Kind::Repeated}}},
        {"(01)09501101530003(10)A(10)A(10)B(10)A", {{4, Kind::Repeated}, {5, Kind::Repeated}}},
        {"(10)A(01)09501101530003(10)A", {}},
        {"(37)1(02)09501101530003(01)09501101530003(21)X",
         {{2, Kind::Excludes}, {3, Kind::Excludes}, {1, Kind::Requires}}},
        {"(3103)000750(3102)000750(01)09501101530003", {{1, Kind::Excludes}, {2, Kind::Excludes}}},
    };
    for (const Case& c : cases) {
        Elements elements;
        ASSERT_FALSE(dmx::gs1::parseElementString(c.input, elements)) << c.input;
        std::vector<std::pair<size_t, Kind>> faults;
        for (const Problem& problem : dmx::gs1::findProblems(elements, false)) {
            faults.emplace_back(problem.element, problem.kind);
        }
        EXPECT_EQ(faults, c.faults) << c.input;
    }
}

TEST(Gs1ElementStrings, RewriteWithSeparatorsByTheDictionaryRules) {
    struct Case {
        std::string_view input;
        std::string_view raw;
        std::string_view bracketed;
    };
    const Case cases[] = {
        // (03) and (416) have predefined lengths in the dictionary; (8005) does not.
        {"(03)09501101530003(416)9501101530003(10)X(21)Y",
         "03095011015300034169501101530003"
         "10X|21Y",
         "(03)09501101530003(416)9501101530003(10)X(21)Y"},
        {"(01)09501101530003(8005)000365(10)A\\(B",
         "0109501101530003"
         "8005000365|10A(B",
         "(01)09501101530003(8005)000365(10)A\\(B"},
    };
    for (const Case& c : cases) {
        Elements elements;
        ASSERT_FALSE(dmx::gs1::parseBracketed(c.input, elements)) << c.input;
        EXPECT_EQ(dmx::gs1::unbracketed(elements, '|'), c.raw);
        EXPECT_EQ(dmx::gs1::bracketed(elements, true), c.bracketed);
        Elements again;
        ASSERT_FALSE(dmx::gs1::parseRaw(dmx::gs1::unbracketed(elements, '|'), again, '|'));
        EXPECT_EQ(dmx::gs1::bracketed(again, true), c.bracketed);
    }
}

TEST(Gs1Linters, CheckDigitsAndCodes) {
    std::string reason;
    EXPECT_EQ(dmx::gs1::gs1CheckDigit("0950110153000"), '3');
    EXPECT_EQ(dmx::gs1::gs1CheckDigit("10614141123456789"), '7');
    EXPECT_TRUE(dmx::gs1::lint(Linter::iban, "DE89370400440532013000", reason)) << reason;
    EXPECT_FALSE(dmx::gs1::lint(Linter::iban, "ZZ89370400440532013000", reason));
    // Check digits 02 to 98 only: 01, 00 and 99 pass modulo 97 as 98, 97 and 02 do.
    const std::pair<std::string_view, bool> ibans[] = {
        {"GB98WEST12345698760003", true}, {"GB01WEST12345698760003", false},
        {"GB97WEST12345698760021", true}, {"GB00WEST12345698760021", false},
        {"GB02WEST12345698760082", true}, {"GB99WEST12345698760082", false},
    };
    for (const auto& [iban, valid] : ibans) {
        EXPECT_EQ(dmx::gs1::lint(Linter::iban, iban, reason), valid) << iban;
    }
    EXPECT_TRUE(dmx::gs1::lint(Linter::iso3166alpha2, "FR", reason));
    EXPECT_FALSE(dmx::gs1::lint(Linter::iso3166alpha2, "XX", reason));
    EXPECT_TRUE(dmx::gs1::lint(Linter::mediatype, "85", reason));
    EXPECT_FALSE(dmx::gs1::lint(Linter::mediatype, "50", reason));
    EXPECT_TRUE(dmx::gs1::lint(Linter::latitude, "1800000000", reason));
    EXPECT_FALSE(dmx::gs1::lint(Linter::latitude, "1800000001", reason));
    EXPECT_TRUE(dmx::gs1::lint(Linter::posinseqslash, "2/3", reason));
    EXPECT_FALSE(dmx::gs1::lint(Linter::posinseqslash, "4/3", reason));
    EXPECT_TRUE(dmx::gs1::lint(Linter::packagetype, "CT", reason));
    EXPECT_FALSE(dmx::gs1::lint(Linter::packagetype, "QQQ", reason));
    EXPECT_TRUE(dmx::gs1::lint(Linter::pcenc, "A%20B", reason));
    EXPECT_FALSE(dmx::gs1::lint(Linter::pcenc, "A%2", reason));
    EXPECT_TRUE(dmx::gs1::lint(Linter::couponposoffer, "0012345612345611234567", reason)) << reason;
    EXPECT_FALSE(dmx::gs1::lint(Linter::couponposoffer, "2012345612345611234567", reason));
    EXPECT_TRUE(dmx::gs1::lint(Linter::hhmi, "2359", reason));
    EXPECT_FALSE(dmx::gs1::lint(Linter::hhmi, "2360", reason));
    EXPECT_TRUE(dmx::gs1::lint(Linter::yyyymmdd, "20240229", reason));
    EXPECT_FALSE(dmx::gs1::lint(Linter::yyyymmdd, "21000229", reason));
}

// Digital Link URIs to element strings and back: the canonical URI of the elements is the URI.
TEST(Gs1DigitalLink, RoundTripsBothWays) {
    struct Case {
        std::string_view uri;
        std::string_view elements;
    };
    const Case cases[] = {
        {"https://id.gs1.org/01/09501101530003", "(01)09501101530003"},
        {"https://id.gs1.org/01/09501101530003/10/AB-123/21/X%2F1?17=251231",
         "(01)09501101530003(10)AB-123(21)X/1(17)251231"},
        {"https://id.gs1.org/414/9501101530003/254/A1", "(414)9501101530003(254)A1"},
        {"https://id.gs1.org/8006/095011015300030102/10/V%28A%29?17=251231",
         "(8006)095011015300030102(10)V\\(A)(17)251231"},
        {"https://id.gs1.org/00/106141411234567897?02=09501101530003&37=12",
         "(00)106141411234567897(02)09501101530003(37)12"},
    };
    for (const Case& c : cases) {
        Elements fromUri;
        const Problem read = dmx::gs1::parseDigitalLink(c.uri, fromUri);
        ASSERT_FALSE(read) << c.uri << ": " << read.message;
        EXPECT_EQ(dmx::gs1::bracketed(fromUri, true), c.elements);

        Elements fromString;
        ASSERT_FALSE(dmx::gs1::parseBracketed(c.elements, fromString));
        std::string uri;
        ASSERT_FALSE(dmx::gs1::toDigitalLink(fromString, dmx::gs1::defaultDigitalLinkStem, uri));
        EXPECT_EQ(uri, c.uri);
    }
    // A stem of one's own, a path before the key, other parameters and a fragment.
    Elements elements;
    ASSERT_FALSE(dmx::gs1::parseDigitalLink(
        "https://example.com/shop/01/09501101530003/10/X?linkType=gs1:pip&17=251231#top", elements));
    EXPECT_EQ(dmx::gs1::bracketed(elements, false), "(01)09501101530003(10)X(17)251231");
    std::string uri;
    ASSERT_FALSE(dmx::gs1::toDigitalLink(elements, "https://example.com/", uri));
    EXPECT_EQ(uri, "https://example.com/01/09501101530003/10/X?17=251231");
    // A repeated element once: the query may not repeat the path, nor itself.
    ASSERT_FALSE(
        dmx::gs1::parseBracketed("(01)09501101530003(10)A(01)09501101530003(17)251231(17)251231", elements));
    ASSERT_FALSE(dmx::gs1::toDigitalLink(elements, dmx::gs1::defaultDigitalLinkStem, uri));
    EXPECT_EQ(uri, "https://id.gs1.org/01/09501101530003/10/A?17=251231");
}

// The scheme is compared without regard to case, both when the form is told and when it is read.
TEST(Gs1DigitalLink, SchemeInAnyCase) {
    for (const std::string_view uri :
         {"Https://id.gs1.org/01/09501101530003", "HTTP://id.gs1.org/01/09501101530003",
          "hTtPs://id.gs1.org/01/09501101530003"}) {
        EXPECT_EQ(dmx::gs1::inputFormOf(uri), dmx::gs1::InputForm::DigitalLink) << uri;
        Elements elements;
        const Problem problem = dmx::gs1::parseDigitalLink(uri, elements);
        EXPECT_FALSE(problem) << uri << ": " << problem.message;
    }
}

TEST(Gs1DigitalLink, RefusesWithTheReason) {
    struct Case {
        std::string_view uri;
        std::string_view message;
    };
    const Case cases[] = {
        {"https://id.gs1.org/01/09501101530004", "check digit 4 should be 3"},
        {"https://id.gs1.org/10/ABC", "no GS1 Digital Link primary key"},
        {"https://id.gs1.org/01/09501101530003/17/251231", "a data attribute goes in the query string"},
        {"https://id.gs1.org/01/09501101530003/21/1/10/A", "out of order"},
        {"https://id.gs1.org/01/09501101530003/22/A/235/B", "out of order"},
        {"https://id.gs1.org/01/09501101530003?21=5", "(21) is no GS1 Digital Link data attribute"},
        {"https://id.gs1.org/01/09501101530003?3109=000100", "(3109) is not an AI"},
        {"https://id.gs1.org/01/0950110153000%3", "percent-encoding"},
        {"id.gs1.org/01/09501101530003", "http"},
        {"ftp://id.gs1.org/01/09501101530003", "http"},
        {"https://id.gs1.org/01/09501101530003?01=09501101530003", "(01) is in the path"},
        {"https://id.gs1.org/01/09501101530003/10/A?10=A", "(10) is in the path"},
    };
    for (const Case& c : cases) {
        Elements elements;
        const Problem problem = dmx::gs1::parseDigitalLink(c.uri, elements);
        EXPECT_TRUE(problem) << c.uri;
        EXPECT_NE(problem.message.find(c.message), std::string::npos) << c.uri << ": " << problem.message;
    }
    Elements noKey;
    ASSERT_FALSE(dmx::gs1::parseBracketed("(8200)https://example.com", noKey));
    std::string uri;
    EXPECT_TRUE(dmx::gs1::toDigitalLink(noKey, dmx::gs1::defaultDigitalLinkStem, uri));
}

}  // namespace
