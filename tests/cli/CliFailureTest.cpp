// Every class of failure of pmphost encode: its exit status, its one-line message, and no output
// file (neither a new one nor a change to an existing one, nor a temporary file).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliTest.h"

namespace clitest {
namespace {

enum Status { inputOutput = 1, usage = 2, pluginLoad = 3, encodeFailed = 4 };

struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;  // "@OUT" stands for the output file, "@IN" for an input file
    Status status;
    std::string message;  // a part of standard error
};

void PrintTo(const FailureCase& value, std::ostream* out) {
    *out << value.name;
}

const std::string tooLong(3200, '7');  // beyond the 3116 digits of the largest symbol

std::vector<FailureCase> failureCases() {
    return {
        // The command line.
        {"UnknownOption",
         {"encode", "--colour", "red", "-o", "@OUT", "x"},
         usage,
         "unrecognized option '--colour'"},
        {"NoMessage", {"encode", "-o", "@OUT"}, usage, "no message: give DATA, -i FILE or -i -"},
        {"MessageTwice", {"encode", "-o", "@OUT", "-i", "@IN", "x"}, usage, "not both"},
        {"NoOutput", {"encode", "x"}, usage, "no output"},
        {"UnknownExtension", {"encode", "-o", "@OUT.gif", "x"}, usage, "cannot tell the format"},
        {"UnknownFormat", {"encode", "-o", "@OUT", "--format", "jpeg", "x"}, usage, "unknown format 'jpeg'"},
        {"StandardOutputWithoutFormat", {"encode", "-o", "-", "x"}, usage, "give --format"},
        {"ColourWithANonHexDigit",
         {"encode", "-o", "@OUT.png", "--fg", "#12345g", "x"},
         usage,
         "invalid foreground colour '#12345g': 'g' is not a hex digit"},
        {"ColourOfFiveDigits",
         {"encode", "-o", "@OUT.png", "--bg", "12345", "x"},
         usage,
         "invalid background colour"},
        {"RotationNotAQuarterTurn",
         {"encode", "-o", "@OUT.png", "--rotate", "45", "x"},
         usage,
         "expected 0, 90, 180 or 270"},
        {"NegativeQuietZone",
         {"encode", "-o", "@OUT.png", "--quiet-zone", "-1", "x"},
         usage,
         "invalid quiet zone '-1'"},
        {"QuietZoneWithAnImageWidth",
         {"encode", "-o", "@OUT.png", "--quiet-zone", "2", "--width", "1", "x"},
         usage,
         "--width would be ignored"},
        {"OutputIsTheInput",
         {"encode", "-i", "@IN", "-o", "@IN", "--format", "png"},
         usage,
         "is the input file"},
        {"NotANumber",
         {"encode", "-o", "@OUT", "--resolution", "high", "x"},
         usage,
         "invalid resolution 'high'"},
        {"BothModuleOptions",
         {"encode", "-o", "@OUT", "--module", "0.02", "--module-px", "4", "x"},
         usage,
         "give one of them"},
        {"ParamWithoutKind",
         {"encode", "-o", "@OUT", "--param", "Width=1", "x"},
         usage,
         "expected NAME:KIND=VALUE"},
        {"ParamOfUnknownKind",
         {"encode", "-o", "@OUT", "--param", "Width:float=1", "x"},
         usage,
         "the kind must be short, long, int, double or bytes"},
        {"ShortOutOfRange",
         {"encode", "-o", "@OUT", "--param", "ECC:short=40000", "x"},
         usage,
         "from -32768 to 32767"},
        {"BadEscape", {"encode", "-o", "@OUT", "--param", "Type:bytes=\\q", "x"}, usage, "invalid escape"},
        {"RawParamsWithMappedOption",
         {"encode", "-o", "@OUT", "--raw-params", "--gs1", "x"},
         usage,
         "--gs1 would be ignored"},
        {"Gs1StrictWithoutGs1",
         {"encode", "-o", "@OUT", "--gs1-strict", "(01)09501101530003"},
         usage,
         "--gs1-strict checks GS1 element strings: give --gs1 too"},
        // Files.
        {"MissingInput", {"encode", "-o", "@OUT", "-i", "@IN.missing"}, inputOutput, "cannot open"},
        {"OutputFolderMissing",
         {"encode", "-o", "@OUT.dir/none/out.png", "x"},
         inputOutput,
         "cannot create a file"},
        // The plug-in's result codes, one line each.
        {"MessageTooBig",
         {"encode", "-o", "@OUT", tooLong},
         encodeFailed,
         "pmphost: cannot encode: message too long for the largest symbol (144 x 144) [result 9, "
         "PMP_MESSAGE_TOO_BIG]\n"},
        {"ImageTooSmall",
         {"encode", "-o", "@OUT", "--width", "0.05", "x"},
         encodeFailed,
         "pmphost: cannot encode: image too small for the symbol and its quiet zone [result 10, "
         "PMP_IMAGE_TOO_SMALL]\n"},
        {"ResolutionBelowOne",
         {"encode", "-o", "@OUT", "--resolution", "0.5", "x"},
         encodeFailed,
         "pmphost: cannot encode: the resolution must be at least 1 pixel per unit [result 15, "
         "PMP_BAD_RESOLUTION]\n"},
        {"ModuleBelowOnePixel",
         {"encode", "-o", "@OUT", "--module", "0.001", "x"},
         encodeFailed,
         "pmphost: cannot encode: the module width is less than one pixel at this resolution [result 19, "
         "PMP_BAD_MODULE_WIDTH]\n"},
        // A module of no pixels is the command line's fault, found before the plug-in is asked.
        {"ModulePixelsZero",
         {"encode", "-o", "@OUT", "--module-px", "0", "x"},
         usage,
         "invalid module size in pixels '0': expected a whole number from 1"},
        {"InvalidGs1",
         {"encode", "-o", "@OUT", "--gs1", "--gs1-syntax", "legacy", "(99"},
         encodeFailed,
         "pmphost: cannot encode: not a valid GS1 element string: check the Application Identifiers and "
         "their "
         "data [result 3, PMP_BAD_DATA]\n"},
        {"InvalidGs1ByTheDictionary",
         {"encode", "-o", "@OUT", "--gs1", "(99"},
         encodeFailed,
         "pmphost: cannot encode: not a valid GS1 element string: an element string of this form starts with "
         "(AI)\n"},
        {"Gs1RefusedByTheDictionaryNamesElementAiAndRule",
         {"encode", "-o", "@OUT", "--gs1", "(01)09501101530003(17)251232"},
         encodeFailed,
         "pmphost: cannot encode: not a valid GS1 element string: element 2: (17)251232: day 32 does not "
         "exist in "
         "month 12 (yymmd0)\n"},
        {"DigitalLinkWithoutPrimaryKey",
         {"encode", "-o", "@OUT", "--digital-link", "(10)AB1"},
         encodeFailed,
         "pmphost: cannot encode: not a valid GS1 element string: element 1: (10) requires (01), (02), (03), "
         "(8006) or (8026)\n"},
        {"DigitalLinkUriQualifiersOutOfOrder",
         {"encode", "-o", "@OUT", "--gs1", "https://id.gs1.org/01/09501101530003/21/S1/10/L1"},
         encodeFailed,
         "pmphost: cannot encode: not a valid GS1 Digital Link URI: the key qualifiers of (01) are out of "
         "order\n"},
        {"Gs1SyntaxUnknown",
         {"encode", "-o", "@OUT", "--gs1", "--gs1-syntax", "strict", "(01)09501101530003"},
         usage,
         "pmphost: --gs1-syntax is dictionary or legacy, not 'strict'"},
        {"DigitalLinkWithLegacy",
         {"encode", "-o", "@OUT", "--gs1", "--gs1-syntax", "legacy", "--digital-link", "(01)09501101530003"},
         usage,
         "pmphost: --digital-link reads the element string by the GS1 Barcode Syntax Dictionary"},
        {"Gs1RefusedWithTheFaultTheChecksFind",
         {"encode", "-o", "@OUT", "--gs1", "--gs1-syntax", "legacy", "(01)123"},
         encodeFailed,
         "pmphost: warning: (01) at byte 4 (element 1): (01) takes 14 characters, not 3\n"
         "pmphost: refused: (01) at byte 4 (element 1): (01) takes 14 characters, not 3\n"
         "pmphost: cannot encode: not a valid GS1 element string"},
        // Found by encoding the string up to the end of an element: the GS1 checks find no fault.
        {"Gs1RefusedAtTheElementThePluginDoesNotTake",
         {"encode", "-o", "@OUT", "--gs1", "--gs1-syntax", "legacy",
          "(10)A(21)B(240)C(241)D(250)E(251)F(7006)250101(254)G(400)H(401)I(403)J(420)K"},
         encodeFailed,
         "pmphost: refused: (7006) at byte 34 (element 7): the plug-in does not take this element\n"
         "pmphost: cannot encode: not a valid GS1 element string"},
        {"Gs1StrictRefusesAStringWithAWarning",
         {"encode", "-o", "@OUT", "--gs1", "--gs1-syntax", "legacy", "--gs1-strict", "(01)09501101530004"},
         encodeFailed,
         "pmphost: warning: (01) at byte 4 (element 1): check digit 4 should be 3 (csum)\n"
         "pmphost: cannot encode: the element string does not pass the GS1 checks (--gs1-strict): (01) at "
         "byte 4 (element 1): check digit 4 should be 3 (csum)\n"},
        {"ParameterOfTheWrongKind",
         {"encode", "-o", "@OUT", "--param", "Resolution:int=300", "x"},
         encodeFailed,
         "pmphost: cannot encode: a generation parameter is missing or has the wrong kind, or the request is "
         "malformed [result 7, PMP_BAD_ARGUMENT]\n"},
        {"NoParameters",
         {"encode", "-o", "@OUT", "--raw-params", "x"},
         encodeFailed,
         "[result 7, PMP_BAD_ARGUMENT]"},
        {"TypeNotBytes", {"encode", "-o", "@OUT", "--param", "Type:int=0", "x"}, encodeFailed, "[result 7, "},
        // Plug-ins that cannot be used.
        {"PluginMissing",
         {"encode", "-o", "@OUT", "--plugin", "@IN.missing.so", "x"},
         pluginLoad,
         "cannot load the plug-in"},
        {"PluginIsNotALibrary",
         {"encode", "-o", "@OUT", "--plugin", "@IN", "x"},
         pluginLoad,
         "cannot load the plug-in"},
        {"PluginWithoutEntryPoint",
         {"encode", "-o", "@OUT", "--plugin", FAKE_NO_ENTRY_PLUGIN, "x"},
         pluginLoad,
         "is not a Data Matrix plug-in"},
        {"PluginRefusesTheInterface",
         {"encode", "-o", "@OUT", "--plugin", FAKE_REFUSING_PLUGIN, "x"},
         pluginLoad,
         "does not support interface version 0x7000"},
        {"PluginWithoutWorld",
         {"encode", "-o", "@OUT", "--plugin", FAKE_NO_WORLD_PLUGIN, "x"},
         pluginLoad,
         "the plug-in could not start: the plug-in could not create its world or an encoder object [result "
         "1, "
         "PMP_CANNOT_CREATE]"},
        {"PluginWithUndocumentedResult",
         {"encode", "-o", "@OUT", "--plugin", FAKE_BAD_IMAGE_PLUGIN, "undocumented"},
         encodeFailed,
         "cannot encode: the plug-in returned a result code it does not document [result 42]"},
        {"PluginWithMalformedImage",
         {"encode", "-o", "@OUT", "--plugin", FAKE_BAD_IMAGE_PLUGIN, "x"},
         encodeFailed,
         "the plug-in returned a malformed image (16 x 16 pixels, 64 bytes, format 1)"},
    };
}

std::vector<std::string> substituted(const std::vector<std::string>& arguments, const ScratchFolder& folder) {
    std::vector<std::string> result;
    for (std::string argument : arguments) {
        for (const auto& [marker, path] :
             {std::pair<std::string, std::string>{"@OUT", (folder / "out.png").string()},
              {"@IN", (folder / "in.txt").string()}}) {
            if (argument.rfind(marker, 0) == 0) {
                argument = path + argument.substr(marker.size());
            }
        }
        result.push_back(argument);
    }
    return result;
}

class EncodeFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(EncodeFailure, HasItsStatusAndMessageAndLeavesNoOutput) {
    const FailureCase& failure = GetParam();
    for (const bool outputExists : {false, true}) {
        SCOPED_TRACE(outputExists ? "over an existing output file" : "without an output file");
        ScratchFolder folder;
        folder.write("in.txt", "input message");
        if (outputExists) {
            folder.write("out.png", "earlier contents");
        }
        const ProcessResult run = runPmphost(substituted(failure.arguments, folder));
        EXPECT_EQ(run.exitStatus, failure.status) << run.err;
        EXPECT_NE(run.err.find(failure.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.rfind("pmphost: ", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
        const std::vector<std::string> expected =
            outputExists ? std::vector<std::string>{"in.txt", "out.png"} : std::vector<std::string>{"in.txt"};
        EXPECT_EQ(folder.entries(), expected);
        EXPECT_EQ(readFileBytes(folder / "in.txt"), "input message");
        if (outputExists) {
            EXPECT_EQ(readFileBytes(folder / "out.png"), "earlier contents");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EncodeFailure, ::testing::ValuesIn(failureCases()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(EncodeFailure, UsageErrorsPointToTheSubcommandsHelp) {
    const ProcessResult run = runPmphost({"encode", "--colour"});
    EXPECT_EQ(run.exitStatus, usage);
    EXPECT_EQ(run.err,
              "pmphost: unrecognized option '--colour'\nTry 'pmphost encode --help' for more information.\n");
}

}  // namespace
}  // namespace clitest
