// pmphost when the system fails it: every I/O error names the file and the system's reason; a batch
// stops at the first failure of its output folder that every further image would meet, reads its
// input as a stream, and ends in order on SIGINT and SIGTERM; a --param name that no parameter set
// reads is warned about.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "CliTest.h"

namespace clitest {
namespace {

// The search resumes one character after each hit, so overlapping matches count too. Tests use it
// with a newline to count lines and with a system message to prove that it appears once.
size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Lists the files whose names start with .pmphost-, the prefix by which the tests recognize an
// unfinished image. The order is that of the directory, so callers only check whether the list is
// empty. The folder must exist, or the iterator throws.
std::vector<std::string> temporaryFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(".pmphost-", 0) == 0) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// True while the process has a file in the folder open: a temporary file's name, or (Linux) an
// unnamed file, which /proc shows as the folder's path with an inode number and " (deleted)".
bool writesInto(pid_t process, const std::filesystem::path& folder) {
    if (!temporaryFiles(folder).empty()) {
        return true;
    }
    std::error_code error;
    const std::string prefix = std::filesystem::canonical(folder, error).string() + "/";
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        const std::string opened = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && opened.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// The names are sorted as text: 10.png comes before 2.png unless the numbers are padded. Expected
// lists therefore have to be in text order as well.
std::vector<std::string> imageNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".png") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Line numbers start at 1 and each line repeats its own number. That ties an image's name to its
// message, which expectEveryImageDecodes relies on.
std::string numberedLines(size_t count) {
    std::string lines;
    for (size_t line = 1; line <= count; ++line) {
        lines += std::string("message ") + std::to_string(line) + "\n";
    }
    return lines;
}

// The number of images a stopped batch says it wrote ("stopped with N images written into DIR").
std::optional<size_t> reportedImages(const std::string& err, const std::filesystem::path& folder) {
    // An absent summary gives nullopt and not 0, so callers can tell a batch that wrote nothing
    // from one that did not report.
    std::smatch match;
    const std::regex summary("stopped with ([0-9]+) images written into " + folder.string() + "\n");
    if (!std::regex_search(err, match, summary)) {
        return std::nullopt;
    }
    return std::stoul(match[1]);
}

// Each image in the folder is complete and holds the message of its line.
void expectEveryImageDecodes(const std::filesystem::path& folder, size_t limit = 20) {
    // Counts the images seen. All of them are read, which shows that they are complete, but only
    // the first ones in name order, up to the limit, are decoded.
    size_t decoded = 0;
    for (const std::string& name : imageNames(folder)) {
        std::string why;
        const std::optional<RasterImage> image = readImage(folder / name, why);
        // In a helper, ASSERT returns from the helper only: the test is marked as failed but its
        // remaining lines still run.
        ASSERT_TRUE(image.has_value()) << name << ": " << why;
        if (decoded++ < limit) {
            // std::stoul skips leading zeros and stops at the dot, so 07.png and 7.png both give 7
            // and must hold "message 7".
            EXPECT_EQ(decodeImage(*image), std::string("message ") + std::to_string(std::stoul(name)))
                << name;
        }
    }
}

// A tmpfs of 64 KiB mounted on a folder for one test, unmounted at the end. Mounting needs root
// (or a user namespace that allows it); where it is refused the test is skipped.
class SmallFileSystem {
  public:
    // A refused mount does not throw. The reason is kept for the skip message and the tests ask
    // isMounted before they go on. The mode lets any user write to the new file system.
    explicit SmallFileSystem(const std::filesystem::path& folder) : where(folder) {
        std::filesystem::create_directories(where);
        if (mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0777") == 0) {
            mounted = true;
        } else {
            // Read at once, before another call can change errno.
            refusal = std::strerror(errno);
        }
    }
    // A copy would unmount the same folder a second time.
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    // The tests declare this object after their ScratchFolder, so it is destroyed first and the
    // mount is gone before the scratch folder's own destructor runs.
    ~SmallFileSystem() {
        if (mounted) {
            // MNT_DETACH takes the mount out of the tree even if something still has a file open
            // on it; a plain unmount would fail as busy.
            umount2(where.c_str(), MNT_DETACH);
        }
    }

    bool isMounted() const { return mounted; }
    const std::string& whyNot() const { return refusal; }
    // A remount sets the flags anew, so the two from the first mount are repeated or they would be
    // dropped. On failure errno holds the reason, which the caller prints.
    bool makeReadOnly() {
        return mount(nullptr, where.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                     nullptr) == 0;
    }

  private:
    std::filesystem::path where;
    bool mounted = false;
    std::string refusal;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, and that
// has to be the test itself.
#define SKIP_UNLESS_MOUNTED(fileSystem)                                                            \
    if (!(fileSystem).isMounted()) {                                                               \
        GTEST_SKIP() << "cannot mount a tmpfs here (" << (fileSystem).whyNot() << "): not tested"; \
    }

// A reader that has gone (a pipe closed early, as by 'pmphost sizes | head -0'): every command that
// writes to standard output reports it and ends with status 1, never silently by SIGPIPE.
TEST(IoErrors, StandardOutputWhoseReaderHasGoneIsAnError) {
    const std::vector<std::string> commands[] = {
        {"encode", "-o", "-", "--format", "pbm", "hi"},
        {"sizes"},
        {"info"},
        {"--help"},
    };
    for (const std::vector<std::string>& arguments : commands) {
        SCOPED_TRACE(arguments.front());
        ProcessOptions options;
        options.standardOutputBrokenPipe = true;
        const ProcessResult run = runPmphost(arguments, options);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, "pmphost: cannot write to standard output: Broken pipe\n");
    }
}

TEST(IoErrors, NameTheFileAndTheSystemsReason) {
    ScratchFolder folder;
    const std::string messages = folder.write("messages", "one\n").string();
    const std::string missing = (folder / "missing").string();
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        // A path to use as standard output; nullopt leaves it captured. The row for /dev/full uses
        // it because every write to that device fails for lack of space.
        std::optional<std::string> standardOutput;
        std::string message;  // the whole of standard error
    };
    // Each text is compared in full, so it fixes the action, the file's path and the system's
    // reason. In the last row the parent of the output folder is a regular file, which gives "Not
    // a directory" and not "No such file".
    const Case cases[] = {
        {"input is a folder",
         {"encode", "-i", folder.path().string(), "-o", (folder / "out.png").string()},
         std::nullopt,
         "pmphost: cannot read " + folder.path().string() + ": Is a directory\n"},
        {"output folder missing",
         {"encode", "-o", missing + "/out.png", "hi"},
         std::nullopt,
         "pmphost: cannot create a file in " + missing + " for " + missing +
             "/out.png: No such file or directory\n"},
        {"standard output full",
         {"encode", "-o", "-", "--format", "png", "hi"},
         "/dev/full",
         "pmphost: cannot write to standard output: No space left on device\n"},
        {"batch input missing",
         {"batch", missing, "--out-dir", (folder / "images").string()},
         std::nullopt,
         "pmphost: cannot open " + missing + ": No such file or directory\n"},
        {"batch input is a folder",
         {"batch", folder.path().string(), "--out-dir", (folder / "images").string()},
         std::nullopt,
         "pmphost: cannot read " + folder.path().string() + ": Is a directory\n"},
        {"batch folder below a file",
         {"batch", messages, "--out-dir", messages + "/images"},
         std::nullopt,
         "pmphost: cannot create the folder " + messages + "/images: Not a directory\n"},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.name);
        ProcessOptions options;
        options.standardOutputPath = failure.standardOutput;
        const ProcessResult run = runPmphost(failure.arguments, options);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, failure.message);
        // Holds for the batch rows too: an input that cannot be read must not leave an empty
        // images folder behind.
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"messages"}));
    }
}

TEST(FullFileSystem, EncodeSaysSoAndLeavesNoFile) {
    ScratchFolder folder;
    SmallFileSystem small(folder / "small");
    SKIP_UNLESS_MOUNTED(small);
    // 100-pixel modules: an image far larger than 64 KiB.
    const std::filesystem::path target = folder / "small" / "big.pbm";
    // Even a symbol of 10 x 10 modules would be 1000 x 1000 pixels here, or 125 000 bytes at one
    // bit per pixel, against the 65 536 bytes of the file system.
    const ProcessResult run = runPmphost({"encode", "--module-px", "100", "-o", target.string(), "hello"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "pmphost: cannot write " + target.string() + ": No space left on device\n");
    // What was written before the space ran out must have been removed again.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "small"));
}

TEST(FullFileSystem, BatchStopsAtTheFirstFullWriteWithOneMessage) {
    ScratchFolder folder;
    SmallFileSystem small(folder / "small");
    SKIP_UNLESS_MOUNTED(small);
    const std::filesystem::path outDir = folder / "small" / "images";
    const size_t lines = 300;  // each image takes a page of the tmpfs: far more than fit
    // With four threads several writes can fail at nearly the same time, and still only one
    // failure may be reported.
    const ProcessResult run = runPmphost({"batch", folder.write("messages", numberedLines(lines)).string(),
                                          "--out-dir", outDir.string(), "-j", "4"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(occurrences(run.err, "No space left on device"), 1u) << run.err;
    // One line says why the batch stopped and one gives the summary.
    EXPECT_EQ(occurrences(run.err, "\n"), 2u) << run.err;
    // The check ends at the slash after the folder, since which image meets the full file system
    // first depends on the threads.
    EXPECT_EQ(run.err.rfind("pmphost: batch stopped: cannot write " + outDir.string() + "/", 0), 0u)
        << run.err;
    const std::optional<size_t> written = reportedImages(run.err, outDir);
    ASSERT_TRUE(written.has_value()) << run.err;
    // The reported number must agree with the files that are there: an image whose write failed
    // may be neither counted nor left in the folder.
    EXPECT_EQ(*written, imageNames(outDir).size());
    // Some images must have fitted and some not; otherwise the batch was not stopped midway and
    // the test proves nothing.
    EXPECT_GT(*written, 0u);
    EXPECT_LT(*written, lines);
    EXPECT_EQ(temporaryFiles(outDir), std::vector<std::string>{});
    expectEveryImageDecodes(outDir);
}

TEST(ReadOnlyFileSystem, BatchStopsAtTheFirstImage) {
    ScratchFolder folder;
    SmallFileSystem small(folder / "small");
    SKIP_UNLESS_MOUNTED(small);
    const std::filesystem::path outDir = folder / "small" / "images";
    // Has to come before the remount, after which no folder can be created. The failure then comes
    // from writing an image and not from making the folder.
    std::filesystem::create_directory(outDir);
    ASSERT_TRUE(small.makeReadOnly()) << std::strerror(errno);
    const ProcessResult run = runPmphost(
        {"batch", folder.write("messages", numberedLines(50)).string(), "--out-dir", outDir.string()});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(occurrences(run.err, "Read-only file system"), 1u) << run.err;
    EXPECT_EQ(occurrences(run.err, "\n"), 2u) << run.err;
    // Comparing the optional with 0 also fails when the summary is missing, because nullopt equals
    // no number.
    EXPECT_EQ(reportedImages(run.err, outDir), 0u) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(outDir));
}

TEST(NoPermission, BatchStopsAtTheFirstImage) {
    ScratchFolder folder;
    // Lets other users enter the scratch folder and reach the messages; the batch may run as
    // another user below.
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
    const std::filesystem::path outDir = folder / "images";
    std::filesystem::create_directory(outDir);
    // The folder can be entered and listed but not written to, so it is creating an image that
    // must fail.
    std::filesystem::permissions(outDir, std::filesystem::perms(0555));
    ProcessOptions options;
    std::vector<std::string> arguments = {"batch", folder.write("messages", numberedLines(50)).string(),
                                          "--out-dir", outDir.string()};
    if (geteuid() == 0) {
        // Root writes into any folder: the batch runs as nobody instead.
        const char* const setpriv = "/usr/bin/setpriv";
        if (access(setpriv, X_OK) != 0) {
            GTEST_SKIP() << "running as root without setpriv: permissions cannot be tested";
        }
        // The program started is now setpriv, which switches the user and then runs the pmphost
        // named at the end of its own options.
        options.program = setpriv;
        const std::vector<std::string> asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                                   PMPHOST_PATH};
        std::vector<std::string> info = asNobody;
        info.push_back("info");
        // A trial run as nobody. If it fails, a failure of the batch would say nothing about the
        // output folder, so the test is skipped.
        if (runPmphost(info, options).exitStatus != 0) {
            GTEST_SKIP() << "nobody cannot run the built pmphost and its plug-in here (a private folder): "
                            "permissions cannot be tested";
        }
        // Placed in front, so that setpriv reads its options first and hands batch and what
        // follows to pmphost.
        arguments.insert(arguments.begin(), asNobody.begin(), asNobody.end());
    }
    const ProcessResult run = runPmphost(arguments, options);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(occurrences(run.err, "Permission denied"), 1u) << run.err;
    EXPECT_EQ(occurrences(run.err, "\n"), 2u) << run.err;
    EXPECT_EQ(reportedImages(run.err, outDir), 0u) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(outDir));
}

// A FIFO that the test writes to and holds open, so pmphost sees no end of its input.
class HeldFifo {
  public:
    explicit HeldFifo(const std::filesystem::path& path) : where(path) {
        if (mkfifo(where.c_str(), 0600) != 0) {
            throw std::runtime_error("mkfifo failed");
        }
    }
    HeldFifo(const HeldFifo&) = delete;
    HeldFifo& operator=(const HeldFifo&) = delete;
    ~HeldFifo() { close(); }

    // Opens the writing end once the reader has opened its end.
    bool openWhenRead(std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while ((descriptor = open(where.c_str(), O_WRONLY | O_NONBLOCK)) < 0) {
            if (errno != ENXIO || std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        return true;
    }
    bool write(const std::string& bytes) {
        return ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // Closes the writing end: the reader sees the end of its input.
    void close() {
        if (descriptor >= 0) {
            ::close(descriptor);
            descriptor = -1;
        }
    }
    const std::filesystem::path& path() const { return where; }

  private:
    std::filesystem::path where;
    int descriptor = -1;
};

// Polls until at least this many images are there, or gives up at the limit. More may appear
// between two looks, so callers must not expect the exact number.
bool waitForImages(const std::filesystem::path& folder, size_t count, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        // The batch creates the folder itself, so at first it may not exist. The error code keeps
        // that from throwing, and the check protects imageNames, which would throw.
        if (std::filesystem::is_directory(folder, error) && imageNames(folder).size() >= count) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(Interruption, SignalMidBatchEndsItWithTheSummaryAndNoTemporaryFile) {
    struct Case {
        int signal;
        const char* name;
        int status;
    };
    // The expected statuses are 128 plus the signal's number: 2 for SIGINT gives 130 and 15 for
    // SIGTERM gives 143.
    for (const Case& interruption : {Case{SIGINT, "SIGINT", 130}, Case{SIGTERM, "SIGTERM", 143}}) {
        SCOPED_TRACE(interruption.name);
        ScratchFolder folder;
        // The test keeps the writing end open, so the batch cannot finish by reaching the end of
        // its input; only the signal can stop it.
        HeldFifo input(folder / "input");
        const std::filesystem::path outDir = folder / "images";
        // Must be running before openWhenRead, which waits for it to open the reading end.
        PmphostProcess batch({"batch", input.path().string(), "--out-dir", outDir.string(), "-j", "4"});
        ASSERT_TRUE(input.openWhenRead(std::chrono::seconds(30)));
        // The first images are written while the input is still open; from a pipe their names
        // are the plain line numbers.
        ASSERT_TRUE(input.write(numberedLines(3)));
        ASSERT_TRUE(waitForImages(outDir, 3, std::chrono::seconds(30)));
        EXPECT_EQ(imageNames(outDir), (std::vector<std::string>{"1.png", "2.png", "3.png"}));
        // Then a burst that keeps the threads busy while the signal arrives.
        std::string burst;
        // These lines come to about 25 KB. That fits into a Linux pipe's usual 64 KiB, so the
        // write can return before the lines are encoded.
        for (size_t line = 4; line <= 2000; ++line) {
            burst += std::string("message ") + std::to_string(line) + "\n";
        }
        ASSERT_TRUE(input.write(burst));
        // Ten images are more than the first three lines gave, so the batch is known to be working
        // on the burst when the signal is sent.
        ASSERT_TRUE(waitForImages(outDir, 10, std::chrono::seconds(30)));
        ASSERT_EQ(kill(batch.pid(), interruption.signal), 0);
        const ProcessResult run = batch.finish(std::chrono::seconds(60));

        EXPECT_EQ(run.exitStatus, interruption.status) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(
            run.err.find(std::string("pmphost: batch stopped: interrupted by ") + interruption.name + "\n"),
            std::string::npos)
            << run.err;
        const std::optional<size_t> written = reportedImages(run.err, outDir);
        ASSERT_TRUE(written.has_value()) << run.err;
        // Images under way when the signal came must be either finished and counted or removed.
        EXPECT_EQ(*written, imageNames(outDir).size());
        EXPECT_EQ(temporaryFiles(outDir), std::vector<std::string>{});
        expectEveryImageDecodes(outDir);
    }
}

// Started with SIGINT and SIGTERM ignored (nohup, a shell's background job), a batch keeps them
// ignored: both arrive while it waits for input, and it goes on to the end of its input.
TEST(Interruption, SignalsIgnoredWhenStartedStayIgnored) {
    ScratchFolder folder;
    const std::filesystem::path outDir = folder / "images";
    ProcessResult run;
    {
        HeldFifo input(folder / "input");
        ProcessOptions options;
        options.interruptionsIgnored = true;
        PmphostProcess batch({"batch", input.path().string(), "--out-dir", outDir.string()}, options);
        ASSERT_TRUE(input.openWhenRead(std::chrono::seconds(30)));
        ASSERT_TRUE(input.write(numberedLines(2)));
        ASSERT_TRUE(waitForImages(outDir, 2, std::chrono::seconds(30)));
        ASSERT_EQ(kill(batch.pid(), SIGINT), 0);
        ASSERT_EQ(kill(batch.pid(), SIGTERM), 0);
        ASSERT_TRUE(input.write(numberedLines(3).substr(numberedLines(2).size())));
        input.close();
        run = batch.finish(std::chrono::seconds(60));
    }
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "encoded 3 of 3 messages into " + outDir.string() + "\n");
    EXPECT_EQ(imageNames(outDir), (std::vector<std::string>{"1.png", "2.png", "3.png"}));
}

TEST(Interruption, EncodeInterruptedWhileWritingLeavesNoFile) {
    ScratchFolder folder;
    // 2000-pixel modules: an image of 24 000 x 24 000 pixels, long enough to write to be caught.
    PmphostProcess encode({"encode", "--module-px", "2000", "-o", (folder / "big.png").string(), "x"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!writesInto(encode.pid(), folder.path()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(writesInto(encode.pid(), folder.path())) << "the image was never written";
    ASSERT_EQ(kill(encode.pid(), SIGINT), 0);
    const ProcessResult run = encode.finish();
    EXPECT_EQ(run.exitStatus, 130) << run.err;
    EXPECT_EQ(run.err, "pmphost: interrupted by SIGINT\n");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

TEST(StreamedInput, ImageNamesArePaddedWhenTheInputIsCounted) {
    // A regular file is counted first, standard input too when it is one: today's padded names.
    ScratchFolder folder;
    const std::filesystem::path fromFile = folder / "file";
    ProcessResult run = runPmphost(
        {"batch", folder.write("messages", numberedLines(12)).string(), "--out-dir", fromFile.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    ProcessOptions redirected;
    redirected.standardInput = numberedLines(12);
    const std::filesystem::path fromStdin = folder / "stdin";
    run = runPmphost({"batch", "-", "--out-dir", fromStdin.string()}, redirected);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::vector<std::string> padded;
    for (size_t line = 1; line <= 12; ++line) {
        padded.push_back(std::string(line < 10 ? "0" : "") + std::to_string(line) + ".png");
    }
    EXPECT_EQ(imageNames(fromFile), padded);
    EXPECT_EQ(imageNames(fromStdin), padded);
    expectEveryImageDecodes(fromFile);
}

// The allocators of the sanitizers keep freed memory by design: resident sizes mean nothing there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool residentSizeMeansNothing = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool residentSizeMeansNothing = true;
#else
constexpr bool residentSizeMeansNothing = false;
#endif
#else
constexpr bool residentSizeMeansNothing = false;
#endif

TEST(StreamedInput, MemoryStaysSmallWhateverTheInputsSize) {
    // One line of 64 MiB, then a short one: the long one is reported without being held.
    ScratchFolder folder;
    const std::filesystem::path input = folder / "messages";
    {
        std::ofstream file(input, std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (int blockIndex = 0; blockIndex < 64; ++blockIndex) {
            file << block;
        }
        file << "\nmessage 2\n";
    }
    const std::filesystem::path outDir = folder / "images";
    const ProcessResult run = runPmphost({"batch", input.string(), "--out-dir", outDir.string()});
    EXPECT_EQ(run.exitStatus, 4) << run.err;
    EXPECT_EQ(run.err,
              "encoded 1 of 2 messages into " + outDir.string() +
                  "; 1 failed:\n  line 1: longer than 1048576 bytes, more than any Data Matrix symbol "
                  "holds: not sent to the plug-in\n");
    EXPECT_EQ(imageNames(outDir), std::vector<std::string>{"2.png"});
    expectEveryImageDecodes(outDir);
    // Measured against the same batch without the long line, so that what the build itself takes
    // (a sanitizer's shadow memory) does not count; holding the line would add 64 MiB.
    const std::filesystem::path shortInput = folder.write("short", "message 2\n");
    const ProcessResult baseline =
        runPmphost({"batch", shortInput.string(), "--out-dir", (folder / "baseline").string()});
    ASSERT_EQ(baseline.exitStatus, 0) << baseline.err;
    EXPECT_LT(run.peakResidentKilobytes - baseline.peakResidentKilobytes, 16 * 1024)
        << "the input is held in memory";
}

// The line numbers of the lines of a report file that start with prefix, in order.
std::vector<size_t> reportedLines(const std::filesystem::path& report, const std::string& prefix) {
    std::vector<size_t> lines;
    std::ifstream in(report);
    for (std::string text; std::getline(in, text);) {
        if (text.compare(0, prefix.size(), prefix) == 0) {
            lines.push_back(std::stoul(text.substr(prefix.size())));
        }
    }
    return lines;
}

// A GS1 batch hands each line's warnings on, and logs each line's failure, in line order as soon as
// the lines before are done, keeping neither in memory: lines with a fault each, every text a
// different one, warned about by the legacy checks and refused by the dictionary's. The peak
// memory of 60 000 lines is compared with that of 1 000, since a program started from this one
// counts this one's memory at its start in its peak.
TEST(StreamedInput, Gs1WarningsAndFailuresAreNotKept) {
    ScratchFolder folder;
    const auto labels = [&folder](size_t count) {
        std::string lines;
        for (size_t line = 1; line <= count; ++line) {
            char message[32];
            std::snprintf(message, sizeof message, "(17)%02zu%02zu%02zu\n", line % 100, line / 100 % 12 + 1,
                          32 + line / 1200 % 68);
            lines += message;
        }
        return folder.write("labels-" + std::to_string(count), lines).string();
    };
    constexpr size_t few = 1000;
    constexpr size_t many = 60000;
    const std::string inputs[] = {labels(few), labels(many)};
    const std::string outDir = (folder / "images").string();
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int status;
        std::string reportPrefix;  // of each line's warning or failure
        std::string summary;       // the summary's first line
    };
    const Case cases[] = {
        {"warnings",
         {"--gs1-syntax", "legacy"},
         0,
         "pmphost: warning: line ",
         "encoded 60000 of 60000 messages into " + outDir},
        {"failures", {}, 4, "  line ", "encoded 0 of 60000 messages into " + outDir + "; 60000 failed:"},
    };
    for (const Case& report : cases) {
        SCOPED_TRACE(report.name);
        ProcessResult runs[2];
        for (size_t which = 0; which < 2; ++which) {
            std::filesystem::remove_all(outDir);
            std::vector<std::string> arguments = {"batch", "--gs1",       "-j",        "4",   "-f",
                                                  "pbm",   inputs[which], "--out-dir", outDir};
            arguments.insert(arguments.end(), report.options.begin(), report.options.end());
            ProcessOptions options;
            options.standardErrorPath = (folder / "report").string();
            std::ofstream(*options.standardErrorPath).close();  // made, or emptied
            runs[which] = runPmphost(arguments, options);
            EXPECT_EQ(runs[which].exitStatus, report.status);
        }
        const std::vector<size_t> reported = reportedLines(folder / "report", report.reportPrefix);
        ASSERT_GE(reported.size(), many);
        EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
        std::vector<size_t> distinct = reported;
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        EXPECT_EQ(distinct.size(), many);
        EXPECT_EQ(distinct.back(), many);
        const std::string text = readFileBytes(folder / "report");
        EXPECT_NE(text.find(report.summary + "\n"), std::string::npos);
        if (!residentSizeMeansNothing) {
            EXPECT_LT(runs[1].peakResidentKilobytes, runs[0].peakResidentKilobytes + 4 * 1024)
                << "the report is kept in memory";
        }
    }
}

// encode -i reads no more than the largest request could need (3116 digits a symbol; 16 symbols
// with --split, four bytes a digit for a --gs1 string, a stripped newline on top) and one byte
// more, then refuses: /dev/zero ends at once.
TEST(StreamedInput, EncodeReadsOneByteBeyondWhatASymbolCouldHold) {
    ScratchFolder folder;
    const std::string digits(3116, '7');
    struct Case {
        const char* name;
        std::string input;  // a file of these bytes, or the path itself when it starts with '/'
        std::vector<std::string> options;  // besides -o FILE (--out-dir DIR with --split)
        int status;
        std::string limit;  // in the refusal
    };
    const Case cases[] = {
        {"the most digits", digits, {}, 0, ""},
        {"a digit more", digits + "7", {}, 4, "3116"},
        {"the most digits and a newline stripped", digits + "\r\n", {"--strip-newline"}, 0, ""},
        {"an element string beyond its forms' share",
         "(10)" + std::string(12461, '1'),
         {"--gs1"},
         4,
         "12464"},
        {"more than 16 symbols hold", std::string(16 * 3116 + 1, '7'), {"--split"}, 4, "49856"},
        {"an endless device", "/dev/zero", {}, 4, "3116"},
    };
    for (const Case& input : cases) {
        SCOPED_TRACE(input.name);
        const std::string path =
            input.input.front() == '/' ? input.input : folder.write("message", input.input).string();
        std::vector<std::string> arguments = {"encode", "-i", path};
        arguments.insert(arguments.end(), input.options.begin(), input.options.end());
        const bool split = input.options == std::vector<std::string>{"--split"};
        arguments.insert(arguments.end(),
                         {split ? "--out-dir" : "-o", (folder / (split ? "parts" : "out.png")).string()});
        const ProcessResult run = runPmphost(arguments);
        EXPECT_EQ(run.exitStatus, input.status) << run.err;
        if (input.status != 0) {
            EXPECT_EQ(run.err, "pmphost: cannot encode: " + path + " holds more than " + input.limit +
                                   " bytes, more than any request could need\n");
        }
        EXPECT_LT(run.peakResidentKilobytes, 32 * 1024) << "more was read than a symbol holds";
    }
}

TEST(ParameterNames, OneWarningPerNameNoParameterSetReadsUnlessQuiet) {
    const std::string warningFoo =
        "pmphost: warning: no parameter set reads a parameter named 'Foo'; the plug-in ignores it\n";
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string warnings;
    };
    // The first row gives Foo twice and expects a single warning. The row with resolution shows
    // that case counts, since Resolution is a name that is read.
    const Case cases[] = {
        {"unread name given twice", {"--param", "Foo:int=1", "--param", "Foo:int=2"}, warningFoo},
        {"registered names of every set",
         {"--param", "moduleHeight:double=0.02", "--param", "type:bytes=x", "--param", "Version:int=1"},
         ""},
        {"a name differing in case only",
         {"--param", "resolution:double=300"},
         "pmphost: warning: no parameter set reads a parameter named 'resolution'; the plug-in ignores it\n"},
        {"quiet", {"--quiet", "--param", "Foo:int=1"}, ""},
        {"quiet, short", {"-q", "--param", "Foo:int=1"}, ""},
    };
    // Each row runs through encode and through batch, which must give the same warnings.
    for (const Case& warning : cases) {
        SCOPED_TRACE(warning.name);
        ScratchFolder folder;
        std::vector<std::string> encode = {"encode", "-o", (folder / "out.png").string()};
        encode.insert(encode.end(), warning.options.begin(), warning.options.end());
        encode.push_back("message 1");
        const ProcessResult run = runPmphost(encode);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        // Compared in full, so a second warning for the same name would fail.
        EXPECT_EQ(run.err, warning.warnings);

        std::vector<std::string> batch = {"batch", folder.write("messages", numberedLines(3)).string(),
                                          "--out-dir", (folder / "images").string()};
        batch.insert(batch.end(), warning.options.begin(), warning.options.end());
        const ProcessResult batchRun = runPmphost(batch);
        EXPECT_EQ(batchRun.exitStatus, 0) << batchRun.err;
        // The warnings come before the summary. With --quiet they are gone, but the summary line
        // is still expected.
        EXPECT_EQ(batchRun.err,
                  warning.warnings + "encoded 3 of 3 messages into " + (folder / "images").string() + "\n");
    }
}

}  // namespace
}  // namespace clitest
