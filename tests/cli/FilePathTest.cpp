// pmphost's own POSIX path and file operations, against std::filesystem as the oracle: pmphost
// must treat every path as it did when it used std::filesystem itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CliTest.h"
#include "system/FilePath.h"
#include "system/Platform.h"

namespace {

using clitest::ScratchFolder;
using pmphost::FilePath;
namespace fs = std::filesystem;

const std::vector<std::string> paths = {
    "",
    "a",
    "a/",
    "/",
    "//",
    "///a",
    "/a",
    "a/b",
    "a//b",
    "a/b/",
    "a/b//",
    ".",
    "..",
    "./",
    "../",
    "a/.",
    "a/..",
    "a/../",
    "a/b/..",
    "a/b/../",
    "./a",
    "../a",
    "a/./b",
    "a/../b",
    "../..",
    "/..",
    "/../a",
    "/a/../..",
    "a/../../b",
    ".hidden",
    "a/.hidden",
    "a.b.c",
    "a.",
    "..a",
    "a/b.png",
    "x/.png",
    "out.png/",
    "/a/b/c.tar.gz",
    "a/./../b/./",
    ".../a",
};

TEST(FilePath, TakesPathsApartAsStdFilesystemDoes) {
    for (const std::string& text : paths) {
        SCOPED_TRACE("path '" + text + "'");
        const FilePath ours(text);
        const fs::path theirs(text);
        EXPECT_EQ(ours.filename().string(), theirs.filename().string());
        EXPECT_EQ(ours.parent_path().string(), theirs.parent_path().string());
        EXPECT_EQ(ours.has_parent_path(), theirs.has_parent_path());
        EXPECT_EQ(ours.stem().string(), theirs.stem().string());
        EXPECT_EQ(ours.extension().string(), theirs.extension().string());
        EXPECT_EQ(ours.lexically_normal().string(), theirs.lexically_normal().string());
        EXPECT_EQ(ours.is_absolute(), theirs.is_absolute());
        for (const char* next : {"c", "/c", "", "c/d"}) {
            EXPECT_EQ((ours / next).string(), (theirs / next).string()) << "joined with '" << next << "'";
        }
    }
}

// Two like folders, each with a file, a folder, a symlink to the folder and a dangling symlink:
// one for pmphost's operations, one for std::filesystem's.
class FileOperations : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const std::string side : {"ours", "theirs"}) {
            fs::create_directories(folder / side / "real");
            folder.write(side + "/real/file", "x");
            fs::create_directory_symlink("real", folder / side / "link");
            fs::create_symlink("nowhere", folder / side / "dangling");
        }
    }

    std::string at(const std::string& name, const std::string& side = "ours") const {
        return (folder / side / name).string();
    }

    ScratchFolder folder;
};

TEST_F(FileOperations, ResolvePathsAsStdFilesystemDoes) {
    for (const char* name :
         {"real/file", "link/file", "link/new.png", "link/new/deeper/x.png", "real/../link/file", "missing/a",
          "link/./b/../c", "link/", "dangling", "dangling/x", "real/file/x", "link/new/"}) {
        SCOPED_TRACE(name);
        std::error_code theirError;
        const fs::path theirs = fs::weakly_canonical(at(name), theirError);
        std::error_code ourError;
        const FilePath ours = pmphost::platform::weaklyCanonical(at(name), ourError);
        EXPECT_EQ(ourError, theirError);
        EXPECT_EQ(ours.string(), theirs.string());
    }
    // A relative path that does not exist stays relative and is only normalised.
    std::error_code error;
    EXPECT_EQ(pmphost::platform::weaklyCanonical("no-such/./x.png", error).string(),
              fs::weakly_canonical("no-such/./x.png").string());
    EXPECT_EQ(pmphost::platform::absolutePath("x.png", error).string(), fs::absolute("x.png").string());
    EXPECT_EQ(pmphost::platform::absolutePath("/x.png", error).string(), "/x.png");
}

TEST_F(FileOperations, TellKindsAndSameFilesAsStdFilesystemDoes) {
    using pmphost::platform::FileKind;
    EXPECT_EQ(pmphost::platform::fileKind(at("real/file")), FileKind::regular);
    EXPECT_EQ(pmphost::platform::fileKind(at("link")), FileKind::directory);
    EXPECT_EQ(pmphost::platform::fileKind(at("dangling")), FileKind::missing);
    EXPECT_EQ(pmphost::platform::fileKind(at("real/file/x")), FileKind::missing);
    EXPECT_EQ(pmphost::platform::fileKind("/dev/null"), FileKind::other);
    EXPECT_TRUE(pmphost::platform::isSameFile(at("link/file"), at("real/file")));
    EXPECT_TRUE(pmphost::platform::isSameFile(at("link"), at("real/.")));
    EXPECT_FALSE(pmphost::platform::isSameFile(at("real"), at("real/file")));
    EXPECT_FALSE(pmphost::platform::isSameFile(at("dangling"), at("dangling")));
}

TEST_F(FileOperations, MakeFoldersAsStdFilesystemDoes) {
    // In order, on both sides: later cases meet what earlier ones made.
    for (const char* name : {"a/b/c", "a/b/c/", "a", "real", "link/x/y", "real/file", "real/file/x",
                             "dangling/x", "d/./e", "f/../g", "h/i/..", "j//k/"}) {
        SCOPED_TRACE(name);
        const std::error_code ours = pmphost::platform::createDirectories(at(name));
        std::error_code theirs;
        fs::create_directories(at(name, "theirs"), theirs);
        EXPECT_EQ(ours, theirs);
        EXPECT_EQ(fs::is_directory(at(name)), fs::is_directory(at(name, "theirs")));
    }
    EXPECT_EQ(pmphost::platform::createDirectories(""), std::make_error_code(std::errc::invalid_argument));
}

}  // namespace
