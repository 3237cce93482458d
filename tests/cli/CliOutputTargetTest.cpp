// Where pmphost's bytes go when the output is not a plain new file: FIFOs, devices and symlinks are
// written through, not replaced.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "CliTest.h"

namespace clitest {
namespace {

// The PNG at path decodes to text.
void expectPngDecodesTo(const std::filesystem::path& path, const std::string& text) {
    std::string why;
    const std::optional<RasterImage> image = readPng(path, why);
    ASSERT_TRUE(image.has_value()) << path << ": " << why;
    EXPECT_EQ(decodeImage(*image), text) << path;
}

// The bytes are drained while pmphost runs and then saved as an ordinary file, so readPbm can show
// that the whole image came through.
TEST(OutputTarget, FifoReceivesTheImageAndStaysAFifo) {
    ScratchFolder folder;
    const std::filesystem::path fifo = folder / "out.pbm";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A non-blocking reader is open before pmphost starts, so its open() does not wait, and the
    // test never hangs on a FIFO that pmphost did not open.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // A FIFO holds a limited amount and a writer blocks once it is full, so the encode needs its
    // own thread while this one reads. The lambda uses fifo by reference; run is declared later,
    // so even an early return waits for the thread before fifo is destroyed.
    std::future<ProcessResult> run = std::async(std::launch::async, [&] {
        return runPmphost({"encode", "-o", fifo.string(), "through a fifo"});
    });
    std::string received;
    bool finished = false;
    for (;;) {
        char buffer[4096];
        // This never waits: read gives 0 while no writer has the FIFO open, and -1 while one has
        // it open but empty. Neither proves the image complete, so both lead to the check of the
        // process.
        const ssize_t count = read(reader, buffer, sizeof buffer);
        if (count > 0) {
            received.append(buffer, static_cast<size_t>(count));
        } else if (finished) {
            break;
        } else {
            // The flag acts one turn later: once the process has ended, the loop still reads until
            // nothing is left, which collects bytes written between the last empty read and the
            // exit.
            finished = run.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready;
        }
    }
    close(reader);
    const ProcessResult result = run.get();
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.pbm"});
    std::string why;
    // copy.pbm has to be written after the check of the folder's entries, which allows out.pbm
    // alone.
    const std::optional<RasterImage> image = readPbm(folder.write("copy.pbm", received), why);
    ASSERT_TRUE(image.has_value()) << why;
    EXPECT_EQ(decodeImage(*image), "through a fifo");
}

TEST(OutputTarget, SymlinkStaysALinkAndItsTargetGetsTheImage) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "real");
    const std::filesystem::path target = folder.write("real/image.png", "earlier contents");
    const std::filesystem::path link = folder / "link.png";
    std::filesystem::create_symlink("real/image.png", link);
    const ProcessResult run = runPmphost({"encode", "-o", link.string(), "through a link"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), "real/image.png");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"link.png", "real"}));
    std::vector<std::string> real;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "real")) {
        real.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(real, std::vector<std::string>{"image.png"});
    expectPngDecodesTo(target, "through a link");
}

// An image written over another keeps its permission bits, whatever the umask would give a new
// file, by encode and by a batch run again into the same folder; a new file gets the usual ones.
TEST(OutputTarget, ReplacedImageKeepsItsPermissions) {
    ScratchFolder folder;
    const std::filesystem::path single = folder.write("single.png", "earlier contents");
    const std::filesystem::path images = folder / "images";
    std::filesystem::create_directory(images);
    const std::filesystem::path first = folder.write("images/1.png", "earlier contents");
    for (const std::filesystem::path& path : {single, first}) {
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    }
    ASSERT_EQ(runPmphost({"encode", "-o", single.string(), "kept mode"}).exitStatus, 0);
    ASSERT_EQ(
        runPmphost({"batch", folder.write("lines", "one\ntwo\n").string(), "--out-dir", images.string()})
            .exitStatus,
        0);
    const auto modeOf = [](const std::filesystem::path& path) {
        struct stat status {};
        EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 07777;
    };
    EXPECT_EQ(modeOf(single), 0640u);
    EXPECT_EQ(modeOf(first), 0640u);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(modeOf(images / "2.png"), 0666u & ~mask);
    expectPngDecodesTo(first, "one");
}

// A target with several hard links is rewritten in place: every name shows the new image, the
// links and the file stay as they were; a single-link target is replaced by a new file.
TEST(OutputTarget, HardLinkedImageIsRewrittenForEveryName) {
    ScratchFolder folder;
    const std::filesystem::path image = folder.write("image.png", "earlier contents");
    const std::filesystem::path other = folder / "other.png";
    std::filesystem::create_hard_link(image, other);
    struct stat before {};
    ASSERT_EQ(stat(image.c_str(), &before), 0);
    const ProcessResult run = runPmphost({"encode", "-o", image.string(), "both names"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    struct stat after {};
    ASSERT_EQ(stat(other.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"image.png", "other.png"}));
    expectPngDecodesTo(image, "both names");
    expectPngDecodesTo(other, "both names");
    const std::filesystem::path single = folder.write("single.png", "earlier contents");
    ASSERT_EQ(stat(single.c_str(), &before), 0);
    ASSERT_EQ(runPmphost({"encode", "-o", single.string(), "new file"}).exitStatus, 0);
    ASSERT_EQ(stat(single.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
}

TEST(OutputTarget, CharacterDeviceIsWrittenNotReplaced) {
    ScratchFolder folder;
    const std::filesystem::path device = folder / "null.png";
    // The null device's numbers, made in the scratch folder so the real /dev/null is never at risk.
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "cannot make a device node here (needs root)";
    }
    const ProcessResult run = runPmphost({"encode", "-o", device.string(), "to a device"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_character_file(device));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"null.png"});
}

TEST(OutputTarget, LongestFileNamesAreWritten) {
    ScratchFolder folder;
    for (const size_t length : {size_t{234}, size_t{250}, size_t{255}}) {
        // The length counts the extension: 255 gives 251 letters and ".png". That is the usual
        // Linux limit for one name, so a temporary name made by adding a suffix to it could not be
        // created.
        const std::string name = std::string(length - 4, 'n') + ".png";
        SCOPED_TRACE(length);
        const ProcessResult run = runPmphost({"encode", "-o", (folder / name).string(), "long name"});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        std::string why;
        const std::optional<RasterImage> image = readPng(folder / name, why);
        ASSERT_TRUE(image.has_value()) << why;
        EXPECT_EQ(decodeImage(*image), "long name");
    }
    EXPECT_EQ(folder.entries().size(), 3u);
}

TEST(OutputTarget, FailedWritesToStandardOutputAreReported) {
    ScratchFolder folder;
    const std::string messages = folder.write("messages", "one\ntwo\n").string();
    const std::string outDir = (folder / "images").string();
    const std::vector<std::vector<std::string>> commands = {
        {"info"},
        {"encode", "--preview", "hi"},
        {"encode", "-o", "-", "--format", "pbm", "hi"},
        {"encode", "-o", "-", "--format", "pdf", "hi"},
        {"encode", "-o", "-", "--format", "eps", "--hri", "hi"},
        {"--help"},
        {"--version"},
        {"batch", "--help"},
    };
    ProcessOptions full;
    full.standardOutputPath = "/dev/full";
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command.front() + " " + command.back());
        const ProcessResult run = runPmphost(command, full);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err.rfind("pmphost: cannot write", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // A batch reports on standard error: its summary is what fails there, the images are written.
    ProcessOptions fullErrors;
    fullErrors.standardErrorPath = "/dev/full";
    const ProcessResult batch =
        runPmphost({"batch", messages, "--out-dir", outDir, "--format", "pbm"}, fullErrors);
    EXPECT_EQ(batch.exitStatus, 1);
    EXPECT_EQ(batch.out, "");
    std::string why;
    const std::optional<RasterImage> image = readPbm(folder / "images" / "2.pbm", why);
    ASSERT_TRUE(image.has_value()) << why;
    EXPECT_EQ(decodeImage(*image), "two");
}

// Needs at + 4 <= bytes.size(). The bytes 00 0F 90 60 give 0, 15, 3984 and then 1020000. Without
// the cast to uint8_t, 0x90 in a signed char would be sign-extended and overwrite the higher bits.
uint32_t bigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t index = at; index < at + 4; ++index) {
        value = value << 8 | static_cast<uint8_t>(bytes[index]);
    }
    return value;
}

TEST(PngOutput, ImagesWiderThanAMillionPixelsAreWritten) {
    ScratchFolder folder;
    const std::filesystem::path png = folder / "wide.png";
    const ProcessResult run = runPmphost({"encode", "--width", "3400", "-o", png.string(), "wide"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string bytes = readFileBytes(png);
    // The signature takes 8 bytes, then the first chunk has 4 of length, 4 of type, 4 of width and
    // 4 of height: 24 in all. The later offsets 12, 16 and 20 rely on this.
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(bigEndian(bytes, 16), 1020000u);  // 3400 inches at 300 pixels per inch
    // The height is left to its default, as in an image of the default width.
    const std::filesystem::path usual = folder / "usual.png";
    ASSERT_EQ(runPmphost({"encode", "-o", usual.string(), "wide"}).exitStatus, 0);
    std::string why;
    const std::optional<RasterImage> image = readPng(usual, why);
    ASSERT_TRUE(image.has_value()) << why;
    EXPECT_EQ(bigEndian(bytes, 20), static_cast<uint32_t>(image->height));
    // A PNG ends with a chunk whose type is followed only by a 4-byte CRC, so the type starts 8
    // bytes before the end. Finding it there shows the file was not cut short.
    EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");
}

}  // namespace
}  // namespace clitest
