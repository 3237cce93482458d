// pmphost info, plug-in discovery and the help of each subcommand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CliTest.h"
#include "LoadedPlugin.h"

namespace clitest {
namespace {

using TextFunction = int32_t(PMP_CALL*)(char*, uint32_t, uint32_t*);

// A text read straight from the plug-in's table, with a buffer large enough for any of them.
std::string tableText(TextFunction function) {
    // Zero-filled, so if the call fails without writing, the text returned is empty rather than
    // garbage. EXPECT does not stop the function, and the conversion to a string ends at the first
    // zero byte; the length is not used.
    char buffer[512] = {};
    uint32_t length = 0;
    EXPECT_EQ(function(buffer, sizeof buffer, &length), PMP_OK);
    return buffer;
}

// Reads the five texts in this process through the function table, then runs the program and
// compares its whole output, so a changed label, padding or line order fails as well as a changed
// text.
TEST(Info, ShowsTheIdentityTheTableGives) {
    const PMPFunctionTable& table = dmxtest::LoadedPlugin::instance().table();
    // The texts are read between PMPCreateWorld and PMPDestroyWorld. ASSERT ends the test here
    // when creation fails, so neither the reads nor the destroy run without a world.
    ASSERT_EQ(table.PMPCreateWorld(nullptr), PMP_OK);
    const std::string expected = "software name:     " + tableText(table.PMPGetSoftwareName) + "\n" +
                                 "display name:      " + tableText(table.PMPGetWorldName) + "\n" +
                                 "version:           " + tableText(table.PMPGetWorldVersion) + "\n" +
                                 "description:       " + tableText(table.PMPGetWorldDescription) + "\n" +
                                 "interface version: " + tableText(table.PMPGetInterfaceVersion) + "\n";
    // The expected string holds its own copies of the texts, so it stays usable after the world is
    // destroyed.
    table.PMPDestroyWorld();

    const ProcessResult run = runPmphost({"info"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
}

struct DiscoveryCase {
    const char* name;
    // No value and an empty string are different cases here: the table has one of each.
    std::optional<std::string> environment;  // PMPHOST_PLUGIN
    std::optional<std::string> option;       // --plugin
    int status;
    // Searched for in standard error. An empty string is found in any text, so the successful
    // cases demand nothing of standard error.
    std::string errorPart;
};

// The exit status shows which plug-in was chosen. With a nonexistent path in the environment and
// the real plug-in as the option, status 0 is possible only if the option won; the refusing
// plug-in gives 3, so the environment was really used.
TEST(Info, FindsThePluginByOptionThenEnvironmentThenBesideTheProgram) {
    const DiscoveryCase cases[] = {
        {"beside the program (the build tree)", std::nullopt, std::nullopt, 0, ""},
        {"the environment is used", std::string(FAKE_REFUSING_PLUGIN), std::nullopt, 3,
         "does not support interface version"},
        {"an empty environment variable is no choice", std::string(), std::nullopt, 0, ""},
        {"the option wins over the environment", std::string("/nonexistent/env.so"),
         std::string(DMX_PLUGIN_PATH), 0, ""},
        {"the option is used", std::nullopt, std::string("/nonexistent/option.so"), 3,
         "cannot load the plug-in /nonexistent/option.so"},
    };
    for (const DiscoveryCase& discovery : cases) {
        // The checks in the loop do not stop it, so a failure needs the name of its case.
        SCOPED_TRACE(discovery.name);
        std::vector<std::string> arguments = {"info"};
        if (discovery.option) {
            arguments.insert(arguments.end(), {"--plugin", *discovery.option});
        }
        ProcessOptions process;
        process.environment = {{"PMPHOST_PLUGIN", discovery.environment}};
        const ProcessResult run = runPmphost(arguments, process);
        EXPECT_EQ(run.exitStatus, discovery.status) << run.err;
        EXPECT_NE(run.err.find(discovery.errorPart), std::string::npos) << run.err;
        if (discovery.status == 0) {
            EXPECT_NE(run.out.find("software name:"), std::string::npos);
        }
    }
}

TEST(Info, APluginPathWithoutASlashIsAFileInTheCurrentFolder) {
    ScratchFolder folder;
    std::filesystem::copy_file(DMX_PLUGIN_PATH, folder / "copied-plugin.so");
    struct PathCase {
        const char* name;
        // The option comes before the environment here, the reverse of DiscoveryCase. Both have
        // the same type, so values in the wrong order would still compile.
        std::optional<std::string> option;
        std::optional<std::string> environment;
        int status;
        std::string errorPart;
    };
    // The libc.so.6 case expects the scratch folder's full path in the message, which shows where
    // the name was looked for. An empty option is a usage error, status 2, whereas an empty
    // environment variable counts as not set.
    const PathCase cases[] = {
        {"by option", std::string("copied-plugin.so"), std::nullopt, 0, ""},
        {"by environment", std::nullopt, std::string("copied-plugin.so"), 0, ""},
        // Never the system's library search: a system library's name is looked for here only.
        {"a system library's name", std::string("libc.so.6"), std::nullopt, 3,
         "cannot load the plug-in " + (folder / "libc.so.6").string()},
        {"an empty option", std::string(), std::nullopt, 2, "--plugin needs a path"},
    };
    for (const PathCase& path : cases) {
        SCOPED_TRACE(path.name);
        std::vector<std::string> arguments = {"info"};
        if (path.option) {
            arguments.insert(arguments.end(), {"--plugin", *path.option});
        }
        ProcessOptions process;
        process.environment = {{"PMPHOST_PLUGIN", path.environment}};
        // The bare name copied-plugin.so can be found only relative to this folder, where the copy
        // was put.
        process.workingDirectory = folder.path().string();
        const ProcessResult run = runPmphost(arguments, process);
        EXPECT_EQ(run.exitStatus, path.status) << run.err;
        EXPECT_NE(run.err.find(path.errorPart), std::string::npos) << run.err;
        if (path.status == 0) {
            EXPECT_NE(run.out.find("software name:"), std::string::npos);
        }
    }
}

TEST(Info, NoPluginFoundIsOneLineNamingWhereItLooked) {
    ScratchFolder folder;
    // A copy of the program with no plug-in anywhere near it.
    const std::filesystem::path alone = folder / "bin" / "pmphost";
    // copy_file does not create missing parent folders, so this must come first.
    std::filesystem::create_directory(folder / "bin");
    std::filesystem::copy_file(PMPHOST_PATH, alone);
    ProcessOptions process;
    process.program = alone.string();
    const ProcessResult run = runPmphost({"info"}, process);
    EXPECT_EQ(run.exitStatus, 3) << run.err;
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with this text, including the folder of the copied program.
    EXPECT_EQ(
        run.err.rfind("pmphost: no plug-in found: give --plugin PATH or set PMPHOST_PLUGIN; looked for " +
                          (folder / "bin").string() + "/",
                      0),
        0u)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The fixed wording checked above has no comma, so this one belongs to the list of places
    // after it.
    EXPECT_NE(run.err.find(", "), std::string::npos) << run.err;
}

TEST(Help, EachSubcommandDescribesItselfOnStandardOutput) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--help"}, "Usage: pmphost COMMAND"},        {{"help"}, "Usage: pmphost COMMAND"},
        {{"info", "--help"}, "Usage: pmphost info"},   {{"encode", "-h"}, "Usage: pmphost encode"},
        {{"batch", "--help"}, "Usage: pmphost batch"},
    };
    for (const auto& [arguments, usage] : cases) {
        SCOPED_TRACE(arguments.front());
        // --help works even when no plug-in could be loaded.
        ProcessOptions process;
        // This path would make a command that loads the plug-in fail with status 3, so status 0
        // below shows that help is answered without loading it.
        process.environment = {{"PMPHOST_PLUGIN", std::string("/nonexistent/plugin.so")}};
        const ProcessResult run = runPmphost(arguments, process);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.out.rfind(usage, 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(Help, AMissingOrUnknownCommandIsAUsageError) {
    // The first list is empty, the program run without arguments, so front() could not label the
    // cases here. The last gives info an argument it does not take.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"draw"},
          std::vector<std::string>{"info", "extra"}}) {
        const ProcessResult run = runPmphost(arguments);
        EXPECT_EQ(run.exitStatus, 2);
        // The quote is left open so that the hint matches whichever command it goes on to name.
        EXPECT_NE(run.err.find("Try 'pmphost"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace clitest
