// pmphost's label profiles end to end: the module in dots and millimetres, the refusals that name
// the rule or the resolutions that work, and encode --verify on symbols with faults put in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliTest.h"

namespace clitest {
namespace {

enum Status { success = 0, usage = 2, encodeFailed = 4, verifyFailed = 5 };

const std::string euFmd = "(01)09501101530003(17)251231(10)AB1(21)SN123";

// The grade letter the text report gives a parameter, or '?' when it has no such line.
char gradeOf(const std::string& report, const std::string& parameter) {
    const size_t line = report.find("  " + parameter + " ");
    if (line == std::string::npos) {
        return '?';
    }
    const size_t grade = report.find_first_not_of(' ', line + 2 + parameter.size());
    return grade == std::string::npos ? '?' : report[grade];
}

TEST(CliLabels, VerifyGradesTheFaultsPutIn) {
    struct Case {
        const char* label;
        std::vector<std::string> options;
        const char* parameter;
        char grade;
        int status;
    };
    const Case cases[] = {
        {"as the profile makes it", {}, "X-dimension", 'A', success},
        {"quiet zone 0", {"--quiet-zone", "0"}, "fixed pattern damage", 'F', verifyFailed},
        {"grey on grey", {"--fg", "777777", "--bg", "999999"}, "symbol contrast", 'F', verifyFailed},
        {"red ink, invisible at 660 nm", {"--fg", "ff0000"}, "symbol contrast", 'F', verifyFailed},
        {"dark grey on white", {"--fg", "555555"}, "symbol contrast", 'A', success},
        // 1 mm at 300 dpi is 12 dots, 1.016 mm, above the healthcare maximum of 0.615 mm.
        {"X above the range", {"--x-dim", "1mm"}, "X-dimension", 'F', verifyFailed},
        {"X below the range", {"--module-px", "2"}, "X-dimension", 'F', verifyFailed},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        std::vector<std::string> arguments = {
            "encode", "--profile", "eu-fmd", "--dpi",
            "300",    "--verify",  "-o",     (folder / "pack.png").string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(euFmd);
        const ProcessResult run = runPmphost(arguments);
        EXPECT_EQ(run.exitStatus, c.status) << c.label << "\n" << run.out << run.err;
        EXPECT_EQ(gradeOf(run.out, c.parameter), c.grade) << c.label << "\n" << run.out;
        EXPECT_EQ(gradeOf(run.out, "decode"), 'A') << c.label;
        // The symbol is made either way; the status says whether it passes.
        EXPECT_TRUE(std::filesystem::exists(folder / "pack.png")) << c.label;
    }
}

TEST(CliLabels, VerifyAsJsonAndWithoutAProfile) {
    const ProcessResult json =
        runPmphost({"encode", "--profile", "eu-fmd", "--verify=json", "--quiet-zone", "0", euFmd});
    EXPECT_EQ(json.exitStatus, verifyFailed) << json.err;
    EXPECT_EQ(json.out.front(), '{');
    EXPECT_NE(json.out.find("\"profile\":\"eu-fmd\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"name\":\"fixed pattern damage\",\"value\":\"0 of 84 finder and clock modules, "
                            "quiet zone 0.0 X (at least 1 X)\",\"grade\":\"F\""),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"passes\":false"), std::string::npos) << json.out;

    // Without a profile the X-dimension is shown, not graded, and the minimum is C.
    const ProcessResult plain = runPmphost({"encode", "--verify", "--module-px", "1", "Hello"});
    EXPECT_EQ(plain.exitStatus, success) << plain.err;
    EXPECT_EQ(gradeOf(plain.out, "X-dimension"), '-') << plain.out;
    EXPECT_NE(plain.out.find("overall grade: A (4.0), minimum C (1.5): passes"), std::string::npos)
        << plain.out;
    // Light grey ink (sRGB CC) reflects 60 %: a contrast just under 40 %, grade D.
    const ProcessResult grey = runPmphost({"encode", "--verify", "--fg", "cccccc", "Hello"});
    EXPECT_EQ(grey.exitStatus, verifyFailed);
    EXPECT_NE(grey.err.find("below the minimum"), std::string::npos) << grey.err;
}

TEST(CliLabels, ExplainGivesTheModuleInMillimetres) {
    const ProcessResult run =
        runPmphost({"encode", "--profile", "gs1-healthcare", "--dpi", "203", "--explain", euFmd});
    EXPECT_EQ(run.exitStatus, success) << run.err;
    EXPECT_NE(run.out.find("module: 3 pixels = 0.375 mm at 203 dpi (gs1-healthcare: 0.254 to 0.615 mm, "
                           "nominal 0.300 mm)"),
              std::string::npos)
        << run.out;
    const ProcessResult chosen = runPmphost({"encode", "--dpi", "600", "--x-dim", "20mil", "--explain", "A"});
    EXPECT_NE(chosen.out.find("module: 12 pixels = 0.508 mm at 600 dpi\n"), std::string::npos) << chosen.out;
}

TEST(CliLabels, RefusalsNameTheRuleAndLeaveNoFile) {
    struct Case {
        const char* label;
        std::vector<std::string> options;
        std::string message;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"no module at 66 dpi",
         {"--profile", "gs1-dl-pos", "--dpi", "66"},
         "https://id.gs1.org/01/09501101530003",
         encodeFailed,
         "no whole number of dots at 66 dpi lies in 0.396 mm to 0.743 mm; the nearest resolutions "
         "that work: 64 dpi and 69 dpi [result 19"},
        {"eu-fmd without (17)",
         {"--profile", "eu-fmd"},
         "(01)09501101530003(10)AB1(21)SN123",
         encodeFailed,
         "--profile eu-fmd: requires (17) [result 3, PMP_BAD_DATA]"},
        {"logistics without an SSCC", {"--profile", "gs1-logistics"}, euFmd, encodeFailed, "requires (00)"},
        {"HIBC check character",
         {"--profile", "udi-hibc"},
         "+A123BJC5D6E71H",
         encodeFailed,
         "HIBC check character at byte 14 is 'H', should be 'G' (mod 43"},
        {"PPN check digits",
         {"--profile", "ifa-ppn"},
         "9N110375286415",
         encodeFailed,
         "PPN check digits at byte 12 are 15, should be 14 (mod 97)"},
        {"IFA without a PPN", {"--profile", "ifa-ppn"}, "1TAB12", encodeFailed, "exactly one PPN (9N)"},
        {"Digital Link without a GTIN",
         {"--profile", "gs1-dl-pos"},
         "https://example.com/x",
         encodeFailed,
         "a GS1 Digital Link URI with a GTIN key"},
        {"unknown profile", {"--profile", "gs1"}, euFmd, usage, "unknown profile 'gs1': use gs1-healthcare,"},
        {"HIBC with --gs1", {"--profile", "udi-hibc", "--gs1"}, "+A123BJC5D6E71G", usage, "leave out --gs1"},
        {"a length without unit", {"--x-dim", "0.5"}, "A", usage, "mm, in or mil"},
        {"--dpi and --resolution", {"--dpi", "300", "--resolution", "300"}, "A", usage, "give one of them"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        std::vector<std::string> arguments = {"encode", "-o", (folder / "label.png").string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(c.message);
        const ProcessResult run = runPmphost(arguments);
        EXPECT_EQ(run.exitStatus, c.status) << c.label << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.label << "\n" << run.err;
        EXPECT_TRUE(folder.entries().empty()) << c.label << ": a file was left";
    }
}

TEST(CliLabels, IfaLabelReadsAsItsMacro06Envelope) {
    ScratchFolder folder;
    const std::string fields =
        "9N110375286414\x1d"
        "1T12345ABCDE\x1d"
        "D261231\x1d"
        "S1234567890";
    const ProcessResult run =
        runPmphost({"encode", "--profile", "ifa-ppn", "--verify", "-o", (folder / "pack.png").string(), "-i",
                    folder.write("fields.bin", fields).string()});
    EXPECT_EQ(run.exitStatus, success) << run.err;
    EXPECT_EQ(gradeOf(run.out, "decode"), 'A') << run.out;
    std::string why;
    const std::optional<RasterImage> image = readImage(folder / "pack.png", why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(decodeImage(*image),
              "[)>\x1e"
              "06\x1d" +
                  fields + "\x1e\x04");
}

}  // namespace
}  // namespace clitest
