// Choosing a parameter set, typed reads by id with their defaults and failures, and the built-in
// registries.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ParamLookup.h"
#include "ParamRecords.h"
#include "params/DefaultEncoderGenParams.h"
#include "params/GenParamList.h"
#include "params/PMPGenParamException.h"
#include "params/ParamRegistry.h"
#include "plugin/GenParamRecords.h"

namespace {

using dmx::DefaultEncoderGenParams;
using dmx::EncoderGenParams;
using dmx::GenParam;
using dmx::GenParamId;
using dmx::GenParamSet;
using dmx::ParamDefinition;
using dmx::PMPGenParamException;
using dmxtest::ParamRecords;

// What a read gave: a value, or the failure it raised.
struct Outcome {
    // Integer reads are stored here as double too, so one type serves both readers. It stays empty
    // whenever the read threw.
    std::optional<double> value;
    // Stays 0 unless the read raised a PMPGenParamException.
    int32_t paramCode = 0;  // PMPGenParamException code
    bool internal = false;  // EGPInternalException

    // Runs the read and turns its ending into data that a case table can compare. An exception of
    // another type is not caught here and passes on to the test.
    static Outcome of(const std::function<double()>& read) {
        Outcome outcome;
        try {
            // When read() throws, the assignment never happens, so a failed outcome keeps an empty
            // value.
            outcome.value = read();
        } catch (const PMPGenParamException& exception) {
            outcome.paramCode = exception.code;
        } catch (const EncoderGenParams::EGPInternalException&) {
            outcome.internal = true;
        }
        return outcome;
    }
};

// Builds the outcome of a read that succeeded. The braces fill the members by position, so their
// order must match the declaration order in Outcome.
Outcome value(double v) {
    return {v, 0, false};
}
// Builds the outcome of a read rejected with the given code; the empty value means that a read
// returning any number at all fails the comparison.
Outcome failure(int32_t code) {
    return {std::nullopt, code, false};
}
const Outcome internalError{std::nullopt, 0, true};

// Compares all three members, because a read must end in exactly one way. The checks are EXPECT,
// so a mismatch in one still lets the others report.
void expectOutcome(const Outcome& actual, const Outcome& expected) {
    // Two empty optionals compare equal, and two held numbers are compared exactly, without a
    // tolerance.
    EXPECT_EQ(actual.value, expected.value);
    EXPECT_EQ(actual.paramCode, expected.paramCode);
    EXPECT_EQ(actual.internal, expected.internal);
}

// One request's parameters, initialised as the driver does; the request keeps the records, which
// the parameters read in place.
struct Request {
    // Takes the records by value, so a constant case table can be reused. The list is built from
    // the member and not from the moved-from argument, which keeps its pointers on storage this
    // request owns.
    explicit Request(ParamRecords given)
        : records(std::move(given)),
          list(dmx::paramListFromRecords(records.data(), records.count())),
          params(list) {
        // Choosing the set happens inside the constructor, so a Type of the wrong kind makes the
        // construction itself throw.
        params.init();
    }
    // Must stay declared ahead of list and params: members are initialised in declaration order,
    // and each of these is built from the one before it.
    ParamRecords records;
    dmx::GenParamList list;
    DefaultEncoderGenParams params;
};

// The smallest input that selects set 0: one Type record whose bytes are exactly this word.
ParamRecords paperMetaData() {
    ParamRecords records;
    records.addBytes("Type", "PaperMetaData");
    return records;
}

// Both names together select set 2. The zeros show that presence decides and not the value; one of
// the two names alone leaves the standard set.
ParamRecords codewordCounts() {
    ParamRecords records;
    records.addShort("nCodeWordCol", 0).addShort("nCodeWordRow", 0);
    return records;
}

// Checks the order of precedence: an exact Type of PaperMetaData comes first, then the presence of
// both codeword counts, and Standard is what remains.
TEST(EncoderGenParams, InitChoosesTheParameterSet) {
    struct Case {
        const char* label;
        ParamRecords records;
        GenParamSet expected;
    };
    // Type is compared by its counted length: "PaperMetaData" has 13 bytes, so the 14-byte form
    // with a trailing NUL is a different text and falls back to Standard. Letter case counts in
    // both the name and the value, and a prefix does not match.
    const Case cases[] = {
        {"no parameters", ParamRecords(), GenParamSet::Standard},
        {"Type PaperMetaData", paperMetaData(), GenParamSet::PaperMetaData},
        {"Type with a counted NUL", ParamRecords().addBytes("Type", std::string("PaperMetaData\0", 14)),
         GenParamSet::Standard},
        {"Type in lower case letters", ParamRecords().addBytes("Type", "papermetadata"),
         GenParamSet::Standard},
        {"Type a prefix", ParamRecords().addBytes("Type", "PaperMeta"), GenParamSet::Standard},
        {"lower-case name type", ParamRecords().addBytes("type", "PaperMetaData"), GenParamSet::Standard},
        {"only the first Type counts", ParamRecords().addBytes("Type", "x").addBytes("Type", "PaperMetaData"),
         GenParamSet::Standard},
        {"both codeword counts", codewordCounts(), GenParamSet::CodewordCounts},
        {"codeword counts of any kind",
         ParamRecords().addBytes("nCodeWordRow", "").addDouble("nCodeWordCol", -1.0),
         GenParamSet::CodewordCounts},
        {"only the column count", ParamRecords().addShort("nCodeWordCol", 0), GenParamSet::Standard},
        {"PaperMetaData wins over codeword counts",
         paperMetaData().addShort("nCodeWordCol", 0).addShort("nCodeWordRow", 0), GenParamSet::PaperMetaData},
        {"another Type with codeword counts", codewordCounts().addBytes("Type", "Other"),
         GenParamSet::CodewordCounts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The temporary request lives until the end of this full expression, so its records are
        // still there while getParamSet runs.
        EXPECT_EQ(Request(c.records).params.getParamSet(), c.expected);
    }
}

// A Type that is not bytes is an error, unlike a Type with unknown text, which is simply passed
// over.
TEST(EncoderGenParams, TypeOfAnotherKindFailsInit) {
    // The last case also carries both codeword counts, which would select set 2 by themselves; the
    // wrong kind of Type must still fail.
    const ParamRecords cases[] = {
        ParamRecords().addInt("Type", 0),
        ParamRecords().addDouble("Type", 0.0),
        codewordCounts().addShort("Type", 1),
    };
    for (const ParamRecords& records : cases) {
        // The construction is put inside the read because init throws from there.
        const Outcome outcome = Outcome::of([&] {
            Request request(records);
            // Reached only when init accepts the records; the outcome then holds 0.0 and the
            // comparison with a failure reports it.
            return 0.0;
        });
        expectOutcome(outcome, failure(PMPGenParamException::WRONG_KIND));
    }
}

// Each case reads one id from one set of records. The records also pick the registry, so the same
// id can be required in one case and optional in another: Resolution without a record fails in set
// 1 but gives 300.0 in set 2.
TEST(EncoderGenParams, TypedReadsWithDefaultsAndFailures) {
    enum Reader { Int, Double };
    struct Case {
        const char* label;
        ParamRecords records;
        GenParamId id;
        Reader reader;
        Outcome expected;
    };
    const int32_t wrongKind = PMPGenParamException::WRONG_KIND;
    const int32_t absent = PMPGenParamException::NOT_PRESENT;
    // A record of the wrong kind fails a required read but counts as absent for an optional one:
    // Resolution as Int fails in set 1, while moduleWidth as Int gives 0.01333333. The first
    // record of a name settles the matter, so a later duplicate of the right kind is not tried.
    const Case cases[] = {
        // Required parameters must be given with the reader's kind.
        {"required, absent", ParamRecords(), GenParamId::Resolution, Double, failure(absent)},
        {"required, given", ParamRecords().addDouble("Resolution", 600.0), GenParamId::Resolution, Double,
         value(600.0)},
        {"required, Int given", ParamRecords().addInt("Resolution", 600), GenParamId::Resolution, Double,
         failure(wrongKind)},
        {"required, first duplicate wins", ParamRecords().addDouble("Width", 1.0).addDouble("Width", 2.0),
         GenParamId::Width, Double, value(1.0)},
        {"required, first duplicate of another kind",
         ParamRecords().addInt("Width", 1).addDouble("Width", 2.0), GenParamId::Width, Double,
         failure(wrongKind)},
        {"name case matters", ParamRecords().addDouble("resolution", 300.0), GenParamId::Resolution, Double,
         failure(absent)},
        // Optional parameters fall back to the registry's default.
        {"moduleWidth absent", ParamRecords(), GenParamId::XSymWidth, Double, value(0.01333333)},
        {"moduleWidth given", ParamRecords().addDouble("moduleWidth", 0.02), GenParamId::XSymWidth, Double,
         value(0.02)},
        {"moduleWidth as Int", ParamRecords().addInt("moduleWidth", 5), GenParamId::XSymWidth, Double,
         value(0.01333333)},
        {"optional, first duplicate of another kind",
         ParamRecords().addInt("moduleWidth", 5).addDouble("moduleWidth", 0.02), GenParamId::XSymWidth,
         Double, value(0.01333333)},
        {"XSymWidth is not a set 1 name", ParamRecords().addDouble("XSymWidth", 0.02), GenParamId::XSymWidth,
         Double, value(0.01333333)},
        {"gs1 given", ParamRecords().addInt("gs1", 1), GenParamId::gs1, Int, value(1)},
        {"gs1 as Double", ParamRecords().addDouble("gs1", 1.0), GenParamId::gs1, Int, value(0)},
        {"gs1 as Long", ParamRecords().addLong("gs1", 1), GenParamId::gs1, Int, value(0)},
        // Set 0.
        {"XSymWidth in whole pixels", paperMetaData().addInt("XSymWidth", 3), GenParamId::XSymWidth, Int,
         value(3)},
        {"XSymWidth absent", paperMetaData().addDouble("moduleWidth", 0.02), GenParamId::XSymWidth, Int,
         failure(absent)},
        {"gs1 absent", paperMetaData(), GenParamId::gs1, Int, value(0)},
        {"Resolution as Int", paperMetaData().addInt("Resolution", 300), GenParamId::Resolution, Double,
         failure(wrongKind)},
        // Set 2: the reader's kind counts, not the registered one.
        {"Resolution absent", codewordCounts(), GenParamId::Resolution, Double, value(300.0)},
        {"Resolution as Int", codewordCounts().addInt("Resolution", 600), GenParamId::Resolution, Double,
         value(300.0)},
        {"Resolution given", codewordCounts().addDouble("Resolution", 600.0), GenParamId::Resolution, Double,
         value(600.0)},
        {"Width as Double", codewordCounts().addDouble("Width", 1.5), GenParamId::Width, Double, value(1.5)},
        {"Width as Long", codewordCounts().addLong("Width", 1), GenParamId::Width, Double,
         failure(wrongKind)},
        {"XSymWidth as Double", codewordCounts().addDouble("XSymWidth", 0.02), GenParamId::XSymWidth, Double,
         value(0.02)},
        {"XSymWidth as Int", codewordCounts().addInt("XSymWidth", 3), GenParamId::XSymWidth, Double,
         failure(wrongKind)},
        // Ids outside the registries.
        {"id 13", ParamRecords(), static_cast<GenParamId>(13), Int, internalError},
        {"id -1", codewordCounts(), static_cast<GenParamId>(-1), Double, internalError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Built outside Outcome::of, so a failure during init ends the test instead of passing for
        // the outcome of the read.
        const Request request(c.records);
        // The two branches share the result type double, so an integer 3 arrives as 3.0 and equals
        // value(3).
        const Outcome outcome = Outcome::of(
            [&] { return c.reader == Int ? request.params.getInt(c.id) : request.params.getDouble(c.id); });
        expectOutcome(outcome, c.expected);
    }
}

// Reads each parameter with both readers, to separate the kind the host gave from the kind the
// registry holds.
TEST(EncoderGenParams, DefinitionFlagsAndDefaultKinds) {
    struct Case {
        const char* label;
        ParamRecords records;
        GenParamId id;
        Outcome asInt;
        Outcome asDouble;
    };
    const int32_t wrongKind = PMPGenParamException::WRONG_KIND;
    // In the nCodeWordRow case the two Int records themselves select set 2, where that id is an
    // optional Short. getInt therefore fails although the host gave an Int, because the registered
    // kind is checked against the reader.
    const Case cases[] = {
        // A required definition's kind is never consulted: XSymWidth is a Short there.
        {"required Short", codewordCounts().addInt("XSymWidth", 5), GenParamId::XSymWidth, value(5),
         failure(wrongKind)},
        // An optional definition must match the reader even when the host gives the parameter.
        {"optional Int", paperMetaData().addInt("modelNumber", 5), GenParamId::modelNumber, value(5),
         failure(wrongKind)},
        {"optional Short", ParamRecords().addInt("nCodeWordRow", 5).addInt("nCodeWordCol", 5),
         GenParamId::nCodeWordRow, failure(wrongKind), failure(wrongKind)},
        {"optional Double", codewordCounts().addDouble("Resolution", 2.5), GenParamId::Resolution,
         failure(wrongKind), value(2.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Request request(c.records);
        expectOutcome(Outcome::of([&] { return request.params.getInt(c.id); }), c.asInt);
        expectOutcome(Outcome::of([&] { return request.params.getDouble(c.id); }), c.asDouble);
    }
}

TEST(EncoderGenParams, FindsTheFirstOfAName) {
    // Two records share the name Width with different kinds, and one has an empty name, so the
    // lookups below can tell which record was found.
    const Request request(ParamRecords().addDouble("Width", 1.0).addInt("Width", 2).addBytes("", "e"));
    const EncoderGenParams& params = request.params;
    const dmx::GenParamList& all = params.all();
    ASSERT_EQ(all.size(), 3u);
    // An empty name is looked up like any other and finds the record added under it.
    EXPECT_TRUE(dmxtest::firstNamed(all, "").has_value());
    // The whole name must match: neither a shorter name nor one with a trailing space finds Width.
    EXPECT_FALSE(dmxtest::firstNamed(all, "Widt").has_value());
    EXPECT_FALSE(dmxtest::firstNamed(all, "Width ").has_value());
    EXPECT_FALSE(dmxtest::firstNamed(all, "Height").has_value());
    // The result is the Double 1.0 that was added first, not the later Int 2.
    EXPECT_EQ(dmxtest::firstNamed(all, "Width")->asDouble(), 1.0);
    EXPECT_EQ(params.getDouble(GenParamId::Width), 1.0);
    // Absent when required: the definition's rule, whatever finds the parameter.
    expectOutcome(Outcome::of([&] { return params.getDouble(GenParamId::Height); }),
                  failure(PMPGenParamException::NOT_PRESENT));

    // The fallback is returned unless the kind is exactly the one asked for. A Short of 9 is not
    // widened to Int, and an Int of 9 is not converted to double.
    EXPECT_EQ(EncoderGenParams::intOr(GenParam::ofInt("a", 9), -1), 9);
    EXPECT_EQ(EncoderGenParams::intOr(GenParam::ofShort("a", 9), -1), -1);
    EXPECT_EQ(EncoderGenParams::doubleOr(GenParam::ofDouble("a", 9.5), -1.0), 9.5);
    EXPECT_EQ(EncoderGenParams::doubleOr(GenParam::ofInt("a", 9), -1.0), -1.0);
}

// Changes a record between construction and init to prove that the value is fetched late.
TEST(EncoderGenParams, ReadsTheHostRecordsInPlace) {
    GenParamRecord records[] = {dmxtest::makeRecord("Resolution", PMP_KIND_DOUBLE),
                                dmxtest::makeRecord("Type", PMP_KIND_BYTES)};
    static const char paperMetaData[] = "PaperMetaData";
    records[0].value.doubleValue = 72.0;
    records[1].value.bytesValue = reinterpret_cast<const uint8_t*>(paperMetaData);
    // Leaves out the terminating NUL, giving 13 bytes. With it counted, the text would no longer
    // match and init would choose Standard.
    records[1].size = sizeof paperMetaData - 1;
    // The object keeps its own view of the records, so the list it was made from may go; the
    // records are read when the parameters are looked for, not copied before.
    auto list = std::make_unique<dmx::GenParamList>(dmx::paramListFromRecords(records, 2));
    DefaultEncoderGenParams params(*list);
    // Destroys the source list before init, so any reference back to it would be left dangling.
    list.reset();
    // Replaces the 72.0 set earlier; the read at the end must give 96.0.
    records[0].value.doubleValue = 96.0;
    params.init();
    EXPECT_EQ(params.getParamSet(), GenParamSet::PaperMetaData);
    EXPECT_EQ(params.getDouble(GenParamId::Resolution), 96.0);
}

// The rows of the three registries that the encoder reads, and the kinds of default values.
TEST(EncoderGenParams, RegistriesHoldTheirRows) {
    // Building a request runs init before any registry is looked up below; nothing else uses the
    // object.
    const Request filled{ParamRecords()};
    struct Row {
        GenParamSet set;
        GenParamId id;
        const char* name;
        GenParamKind kind;
        int32_t optional;
    };
    const int32_t req = ParamDefinition::REQUIRED_PARAM;
    const int32_t opt = ParamDefinition::OPTIONAL_PARAM;
    // The name column is what the host must write, and it can differ from the id: in Standard,
    // XSymWidth goes by "moduleWidth". Kinds differ by set as well, with Width a Double in the
    // first two and a Long in the third.
    const Row rows[] = {
        {GenParamSet::PaperMetaData, GenParamId::Width, "Width", PMP_KIND_DOUBLE, req},
        {GenParamSet::PaperMetaData, GenParamId::Height, "Height", PMP_KIND_DOUBLE, req},
        {GenParamSet::PaperMetaData, GenParamId::Resolution, "Resolution", PMP_KIND_DOUBLE, req},
        {GenParamSet::PaperMetaData, GenParamId::XSymWidth, "XSymWidth", PMP_KIND_INT, req},
        {GenParamSet::PaperMetaData, GenParamId::gs1, "gs1", PMP_KIND_INT, opt},
        {GenParamSet::Standard, GenParamId::Type, "type", PMP_KIND_BYTES, opt},
        {GenParamSet::Standard, GenParamId::Width, "Width", PMP_KIND_DOUBLE, req},
        {GenParamSet::Standard, GenParamId::Resolution, "Resolution", PMP_KIND_DOUBLE, req},
        {GenParamSet::Standard, GenParamId::XSymWidth, "moduleWidth", PMP_KIND_DOUBLE, opt},
        {GenParamSet::Standard, GenParamId::XSymHeight, "moduleHeight", PMP_KIND_DOUBLE, opt},
        {GenParamSet::Standard, GenParamId::gs1, "gs1", PMP_KIND_INT, opt},
        {GenParamSet::CodewordCounts, GenParamId::Width, "Width", PMP_KIND_LONG, req},
        {GenParamSet::CodewordCounts, GenParamId::Height, "Height", PMP_KIND_LONG, req},
        {GenParamSet::CodewordCounts, GenParamId::Resolution, "Resolution", PMP_KIND_DOUBLE, opt},
        {GenParamSet::CodewordCounts, GenParamId::nCodeWordRow, "nCodeWordRow", PMP_KIND_SHORT, opt},
        {GenParamSet::CodewordCounts, GenParamId::XSymWidth, "XSymWidth", PMP_KIND_SHORT, req},
        {GenParamSet::CodewordCounts, GenParamId::gs1, "gs1", PMP_KIND_INT, opt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ParamDefinition* definition = EncoderGenParams::registryFor(row.set).find(row.id);
        // Must be ASSERT, since the next lines dereference the pointer.
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->defaultValue.name(), row.name);
        EXPECT_EQ(definition->defaultValue.kind(), row.kind);
        EXPECT_EQ(definition->optional, row.optional);
    }
    const dmx::ParamRegistry& standard = EncoderGenParams::registryFor(GenParamSet::Standard);
    // Compared exactly, so the registered default must be the same double as this literal.
    EXPECT_EQ(standard.find(GenParamId::XSymHeight)->defaultValue.asDouble(), 0.02666667);
    // The text defaults of set 1: "0" is the one byte 0x30, "" is empty with a null pointer.
    for (GenParamId id : {GenParamId::nCodeWordRow, GenParamId::nCodeWordCol, GenParamId::ECC}) {
        const GenParam& zero = standard.find(id)->defaultValue;
        // ASSERT stops the test before index 0 is read from an empty value.
        ASSERT_EQ(zero.asBytes().size(), 1u);
        EXPECT_EQ(zero.asBytes()[0], 0x30);
    }
    // These two ids have an empty bytes default in each of the three sets, so a reader has to go
    // by the size and not by the pointer.
    for (GenParamSet set : {GenParamSet::PaperMetaData, GenParamSet::Standard, GenParamSet::CodewordCounts}) {
        for (GenParamId id : {GenParamId::Symbology, GenParamId::Type}) {
            const GenParam& empty = EncoderGenParams::registryFor(set).find(id)->defaultValue;
            EXPECT_EQ(empty.kind(), PMP_KIND_BYTES);
            EXPECT_EQ(empty.asBytes().data(), nullptr);
            EXPECT_EQ(empty.asBytes().size(), 0u);
        }
    }
}

// Compares the registries after several requests have run init, each selecting a different set.
TEST(EncoderGenParams, EachRegistryHoldsIdsZeroToTwelveAndInitAddsNoMore) {
    const Request first{ParamRecords()};
    // Remembers the address of one definition, to be compared after the other two requests are
    // built.
    const ParamDefinition* before =
        EncoderGenParams::registryFor(GenParamSet::Standard).find(GenParamId::Width);
    const Request second{codewordCounts()};
    const Request third{paperMetaData()};
    for (GenParamSet set : {GenParamSet::PaperMetaData, GenParamSet::Standard, GenParamSet::CodewordCounts}) {
        const dmx::ParamRegistry& registry = EncoderGenParams::registryFor(set);
        // Thirteen entries, with each id from 0 to 12 found below, leaves no room for an
        // additional one.
        EXPECT_EQ(registry.size(), 13u);
        for (int32_t id = 0; id <= 12; ++id) {
            EXPECT_NE(registry.find(static_cast<GenParamId>(id)), nullptr) << id;
        }
        // The first id past the end gives a null pointer here; through getInt the same id ends in
        // EGPInternalException.
        EXPECT_EQ(registry.find(static_cast<GenParamId>(13)), nullptr);
    }
    // The same address shows that later calls of init neither replaced nor moved the definition,
    // so pointers to it stay usable.
    EXPECT_EQ(EncoderGenParams::registryFor(GenParamSet::Standard).find(GenParamId::Width), before);
    // Any set value beyond the three reads the codeword-count registry.
    EXPECT_EQ(&EncoderGenParams::registryFor(static_cast<GenParamSet>(7)),
              &EncoderGenParams::registryFor(GenParamSet::CodewordCounts));
}

// Uses a registry of its own, so the built-in ones are not touched.
TEST(ParamRegistry, InsertKeepsTheExistingEntry) {
    dmx::ParamRegistry registry;
    registry.insert(GenParamId::Width, GenParam::ofDouble("Width", 1.0), ParamDefinition::REQUIRED_PARAM);
    // Repeats the id with another name, kind, value and flag, so that overwriting even one of them
    // would show in the checks below.
    registry.insert(GenParamId::Width, GenParam::ofInt("other", 2), ParamDefinition::OPTIONAL_PARAM);
    registry.insert(GenParamId::Height, GenParam::ofDouble("Height", 3.0), ParamDefinition::OPTIONAL_PARAM);
    // Three inserts but two distinct ids, so the repeated one added nothing.
    EXPECT_EQ(registry.size(), 2u);
    const ParamDefinition* width = registry.find(GenParamId::Width);
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->defaultValue.name(), "Width");
    EXPECT_EQ(width->defaultValue.asDouble(), 1.0);
    EXPECT_EQ(width->optional, ParamDefinition::REQUIRED_PARAM);
    // An id that was never inserted gives a null pointer rather than an exception.
    EXPECT_EQ(registry.find(GenParamId::gs1), nullptr);
}

}  // namespace
