#include "batch/BatchRunner.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "abi/ResultText.h"
#include "base/HostError.h"
#include "image/MonoBitmap.h"
#include "system/FileError.h"
#include "system/Interruption.h"
#include "system/Platform.h"

namespace pmphost {

namespace {

// Joins every started thread when the scope ends, also when starting one more has failed.
class ThreadGroup {
  public:
    explicit ThreadGroup(size_t capacity) { threads.reserve(capacity); }
    ThreadGroup(const ThreadGroup&) = delete;
    ThreadGroup& operator=(const ThreadGroup&) = delete;
    ~ThreadGroup() { joinAll(); }

    // False when the system refuses another thread (a process or user limit): the work then runs
    // on the threads that did start.
    template <typename Work>
    bool tryStart(Work&& work) {
        try {
            threads.emplace_back(std::forward<Work>(work));
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }
    void joinAll() {
        for (std::thread& thread : threads) {
            if (thread.joinable()) {
                thread.join();
            }
        }
    }

  private:
    std::vector<std::thread> threads;
};

constexpr std::chrono::milliseconds progressInterval{50};
// How many finished lines may wait for one before them to be handed on (a few hundred bytes each).
constexpr size_t mostLinesAhead = 1024;

// Failures of the output folder itself, which every further image in it would meet again.
bool isFolderFailure(std::error_code code) {
    if (code.category() != std::generic_category()) {
        return false;
    }
    switch (code.value()) {
        case ENOSPC:
        case EROFS:
        case EACCES:
        case EPERM:
        case ENOENT:   // the folder was removed
        case ENOTDIR:  // or replaced by a file
#if defined(EDQUOT)
        case EDQUOT:
#endif
            return true;
        default:
            return false;
    }
}

// The outcomes one thread reports, added up after the batch: the threads share no tally.
class Tally {
  public:
    explicit Tally(const BatchRunner::WarningSink& warn) : warn(warn) {}

    // False when the batch must stop: its folder failed for good.
    bool record(size_t line, const BatchOutcome& outcome) {
        Finished finished{outcome.warnings, std::nullopt};
        bool goOn = true;
        switch (outcome.status) {
            case BatchOutcome::Status::written:
                ++summary.written;
                break;
            case BatchOutcome::Status::writeFailed:
                summary.writeFailed = true;
                [[fallthrough]];
            case BatchOutcome::Status::encodeFailed:
                finished.failure = outcome.reason;
                break;
            case BatchOutcome::Status::folderFailed:
                stop(outcome.reason);
                goOn = false;
                break;
            case BatchOutcome::Status::abandoned:  // after a signal: neither written nor failed
                break;
        }
        pass(line, std::move(finished));
        return goOn;
    }
    // The first reason to stop is the one reported; the failures it causes on other threads at
    // the same time are not listed one by one.
    void stop(const std::string& reason) {
        if (!summary.stoppedBy) {
            summary.stoppedBy = reason;
        }
    }
    // The lines finished that wait for one before them.
    size_t waiting() const { return ahead.size(); }
    // Every line taken is recorded once, so none is left ahead at the end; a line that was would
    // be handed on here all the same.
    BatchSummary& result() {
        for (const auto& [line, finished] : ahead) {
            handOn(line, finished);
        }
        ahead.clear();
        return summary;
    }

  private:
    // What a line leaves for the report: its warnings, and why it failed.
    struct Finished {
        std::vector<std::string> warnings;
        std::optional<std::string> failure;
    };

    // The threads take the lines in order and finish them nearly so: a line finished before one
    // above it waits only until that one is done, so what waits is bounded by the work under way,
    // not by the input, and the warnings and failures go on in line order.
    void pass(size_t line, Finished finished) {
        if (line != nextLine) {
            ahead.emplace(line, std::move(finished));
            return;
        }
        handOn(line, finished);
        ++nextLine;
        for (auto waiting = ahead.begin(); waiting != ahead.end() && waiting->first == nextLine;
             waiting = ahead.erase(waiting), ++nextLine) {
            handOn(waiting->first, waiting->second);
        }
    }
    void handOn(size_t line, const Finished& finished) {
        if (warn) {
            for (const std::string& warning : finished.warnings) {
                warn(line, warning);
            }
        }
        if (finished.failure) {
            summary.failures.add(line, *finished.failure);
        }
    }

    const BatchRunner::WarningSink& warn;
    size_t nextLine = 1;               // the first line not handed on yet
    std::map<size_t, Finished> ahead;  // lines finished before nextLine was
    BatchSummary summary;
};

// One encoder object per thread, all made before any work starts.
std::vector<std::unique_ptr<pmp::Encoder>> makeEncoders(const pmp::Interface& plugin, size_t count) {
    std::vector<std::unique_ptr<pmp::Encoder>> encoders;
    for (size_t index = 0; index < count; ++index) {
        encoders.push_back(std::make_unique<pmp::Encoder>(plugin));
        if (encoders.back()->result() != PMP_OK) {
            throw PluginLoadError("the plug-in could not create an encoder: " +
                                  describeResult(encoders.back()->result()));
        }
    }
    return encoders;
}

}  // namespace

FilePath batchOutputPath(const FilePath& folder, size_t line, size_t lastLine, ImageFormat format,
                         size_t part) {
    const std::string number = std::to_string(line);
    const size_t width = lastLine == 0 ? 0 : std::to_string(lastLine).size();
    const std::string padded = std::string(width > number.size() ? width - number.size() : 0, '0') + number;
    std::string name = padded;
    if (part != 0) {
        name += '-';
        name += std::to_string(part);
    }
    return folder / (name + extensionOf(format));
}

BatchRunner::BatchRunner(const pmp::Interface& pluginInterface, const EncodeRequest& encodeRequest,
                         const ImageWriter& imageWriter, ImageFormat imageFormat, FilePath outFolder,
                         const MessageSplit* messageSplit)
    : plugin(pluginInterface),
      job(encodeRequest, &imageWriter),
      writer(imageWriter),
      split(messageSplit),
      format(imageFormat),
      folder(std::move(outFolder)) {}

BatchSummary BatchRunner::run(BatchInput& input, size_t jobs, ProgressBar* progress,
                              const WarningSink& warn) const {
    if (input.count() == 0) {
        return {};
    }
    // Opened once: each image is then made by its name in it, without a look-up of the folder.
    std::error_code folderError;
    const platform::OpenFolder openFolder(folder, folderError);
    if (folderError) {
        BatchSummary failed;
        failed.stoppedBy = FileError("cannot open " + folder.string(), folderError).what();
        return failed;
    }
    // The names already there, read once: only those are looked up before their image is written.
    const std::vector<std::string> listed = openFolder.names();
    const std::unordered_set<std::string> existing(listed.begin(), listed.end());
    const std::vector<std::unique_ptr<pmp::Encoder>> encoders =
        makeEncoders(plugin, std::clamp<size_t>(jobs, 1, input.count().value_or(jobs)));
    const size_t lastLine = input.count().value_or(0);
    std::mutex inputLock;
    std::mutex tallyLock;
    Tally tally(warn);
    std::atomic<bool> stopping{false};
    std::atomic<size_t> done{0};
    std::atomic<size_t> working{0};
    auto shownAt = std::chrono::steady_clock::now();
    std::condition_variable roomAhead;
    const auto work = [&](const pmp::Encoder& encoder, ProgressBar* shows) {
        for (;;) {
            {
                // A line far behind the others holds them back, so that what waits for it to be
                // handed on stays bounded however fast the others are.
                std::unique_lock<std::mutex> counting(tallyLock);
                while (tally.waiting() >= mostLinesAhead && !stopping &&
                       InterruptionWatch::signalCaught() == 0) {
                    roomAhead.wait_for(counting, progressInterval);
                }
            }
            std::optional<BatchMessage> message;
            {
                const std::lock_guard<std::mutex> reading(inputLock);
                if (stopping || InterruptionWatch::signalCaught() != 0) {
                    break;
                }
                try {
                    message = input.next(InterruptionWatch::wakeDescriptor());
                } catch (const FileError& error) {
                    stopping = true;
                    const std::lock_guard<std::mutex> counting(tallyLock);
                    tally.stop(error.what());
                }
            }
            if (!message) {
                break;
            }
            const BatchOutcome outcome = encodeOne(encoder, openFolder, existing, *message, lastLine);
            {
                const std::lock_guard<std::mutex> counting(tallyLock);
                if (!tally.record(message->line, outcome)) {
                    stopping = true;
                }
            }
            roomAhead.notify_all();
            ++done;
            if (shows != nullptr && std::chrono::steady_clock::now() - shownAt >= progressInterval) {
                const std::lock_guard<std::mutex> drawing(tallyLock);
                shows->show(done.load());
                shownAt = std::chrono::steady_clock::now();
            }
        }
        --working;
    };
    {
        // The calling thread takes the first encoder itself, so the batch completes even when no
        // other thread can be started.
        ThreadGroup group(encoders.size() - 1);
        for (size_t index = 1; index < encoders.size(); ++index) {
            ++working;
            if (!group.tryStart([&, index] { work(*encoders[index], nullptr); })) {
                --working;
                break;
            }
        }
        ++working;
        work(*encoders.front(), progress);
        if (progress != nullptr) {
            while (working.load() > 0) {
                {
                    const std::lock_guard<std::mutex> drawing(tallyLock);
                    progress->show(done.load());
                }
                std::this_thread::sleep_for(progressInterval);
            }
            progress->show(done.load());
            progress->finish();
        }
    }
    BatchSummary& summary = tally.result();
    summary.signal = InterruptionWatch::signalCaught();
    return std::move(summary);
}

BatchOutcome BatchRunner::encodeOne(const pmp::Encoder& encoder, const platform::OpenFolder& openFolder,
                                    const std::unordered_set<std::string>& existing,
                                    const BatchMessage& message, size_t lastLine) const {
    BatchOutcome outcome;
    try {
        if (message.tooLong) {
            outcome.reason = "longer than " + std::to_string(BatchInput::longestMessage) +
                             " bytes, more than any Data Matrix symbol holds: not sent to the plug-in";
            return outcome;
        }
        Gs1Review gs1Review = job.review(message.bytes);
        outcome.warnings = std::move(gs1Review.warnings);
        if (gs1Review.refusal) {
            outcome.reason = *gs1Review.refusal;
            return outcome;
        }
        const auto writeImage = [&](const EncodeJob& imageJob, const MonoBitmap& bitmap, size_t part,
                                    const std::string& readable) {
            // After a signal the encodes under way finish, but no more images are started.
            if (InterruptionWatch::signalCaught() != 0) {
                outcome.status = BatchOutcome::Status::abandoned;
                return;
            }
            const std::string name = batchOutputPath({}, message.line, lastLine, format, part).string();
            imageJob.writeFile(bitmap, readable, openFolder, name, !existing.contains(name),
                               EncodeJob::Interruption::callersWatch);
            outcome.status = BatchOutcome::Status::written;
        };
        const std::string& bytes = gs1Review.message.value_or(message.bytes);
        std::optional<EncodeFailure> failure =
            split != nullptr ? split->encode(encoder, bytes, &writer,
                                             [&](size_t part, size_t, const std::string& data,
                                                 const EncodeJob& partJob, const MonoBitmap& bitmap) {
                                                 writeImage(partJob, bitmap, part, partJob.readable(data));
                                             })
                             : job.encode(encoder, bytes, [&](const MonoBitmap& bitmap) {
                                   writeImage(job, bitmap, 0, gs1Review.readable.value_or(message.bytes));
                               });
        if (failure) {
            outcome.reason = std::move(failure->reason);
            if (failure->gs1Refusal) {
                outcome.reason += "; refused: " + *failure->gs1Refusal;
            }
        }
    } catch (const FileError& error) {
        outcome.status = isFolderFailure(error.code()) ? BatchOutcome::Status::folderFailed
                                                       : BatchOutcome::Status::writeFailed;
        outcome.reason = error.what();
    } catch (const InputOutputError& error) {
        outcome.status = BatchOutcome::Status::writeFailed;
        outcome.reason = error.what();
    } catch (const std::exception& error) {
        outcome.reason = error.what();
    }
    return outcome;
}

}  // namespace pmphost
