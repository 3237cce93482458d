#include "BatchRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

#include "Gs1Refusal.h"
#include "HostError.h"
#include "MonoBitmap.h"
#include "OutputFile.h"
#include "ResultText.h"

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

}  // namespace

std::filesystem::path batchOutputPath(const std::filesystem::path& folder, size_t line, size_t lastLine,
                                      ImageFormat format) {
    const std::string number = std::to_string(line);
    const size_t width = std::to_string(lastLine).size();
    const std::string padded = std::string(width > number.size() ? width - number.size() : 0, '0') + number;
    return folder / (padded + extensionOf(format));
}

BatchRunner::BatchRunner(const pmp::Interface& pluginInterface, const EncodeRequest& encodeRequest,
                         const ImageWriter& imageWriter, ImageFormat imageFormat,
                         std::filesystem::path outFolder)
    : plugin(pluginInterface),
      request(encodeRequest),
      writer(imageWriter),
      format(imageFormat),
      folder(std::move(outFolder)),
      pixelsPerInch(encodeRequest.parameters().firstDouble("Resolution")) {}

std::vector<BatchOutcome> BatchRunner::run(const std::vector<BatchMessage>& messages, size_t jobs,
                                           ProgressBar* progress) const {
    std::vector<BatchOutcome> outcomes(messages.size());
    if (messages.empty()) {
        return outcomes;
    }
    // One encoder object per thread, all made before any work starts.
    std::vector<std::unique_ptr<pmp::Encoder>> encoders;
    const size_t threadCount = std::clamp<size_t>(jobs, 1, messages.size());
    for (size_t index = 0; index < threadCount; ++index) {
        encoders.push_back(std::make_unique<pmp::Encoder>(plugin));
        if (encoders.back()->result() != PMP_OK) {
            throw PluginLoadError("the plug-in could not create an encoder: " +
                                  describeResult(encoders.back()->result()));
        }
    }
    const size_t lastLine = messages.back().line;
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    auto shownAt = std::chrono::steady_clock::now();
    const auto work = [&](const pmp::Encoder& encoder, ProgressBar* shows) {
        for (size_t index = next++; index < messages.size(); index = next++) {
            outcomes[index] = encodeOne(encoder, messages[index], lastLine);
            ++done;
            if (shows != nullptr && std::chrono::steady_clock::now() - shownAt >= progressInterval) {
                shows->show(done.load());
                shownAt = std::chrono::steady_clock::now();
            }
        }
    };
    {
        // The calling thread takes the first encoder itself, so the batch completes even when no
        // other thread can be started.
        ThreadGroup group(encoders.size() - 1);
        for (size_t index = 1; index < encoders.size(); ++index) {
            if (!group.tryStart([&, current = encoders[index].get()] { work(*current, nullptr); })) {
                break;
            }
        }
        work(*encoders.front(), progress);
        if (progress != nullptr) {
            while (done.load() < messages.size()) {
                progress->show(done.load());
                std::this_thread::sleep_for(progressInterval);
            }
            progress->show(done.load());
            progress->finish();
        }
    }
    return outcomes;
}

BatchOutcome BatchRunner::encodeOne(const pmp::Encoder& encoder, const BatchMessage& message,
                                    size_t lastLine) const {
    BatchOutcome outcome;
    try {
        Gs1Review gs1Review = reviewGs1Message(message.bytes, request.gs1Checking());
        outcome.warnings = std::move(gs1Review.warnings);
        if (gs1Review.refusal) {
            outcome.reason = *gs1Review.refusal;
            return outcome;
        }
        pmp::Image image;
        if (std::optional<EncodeFailure> failure = request.encode(encoder, message.bytes, image)) {
            outcome.reason = std::move(failure->reason);
            if (failure->gs1Refusal) {
                outcome.reason += "; refused: " + *failure->gs1Refusal;
            }
            return outcome;
        }
        const MonoBitmap bitmap = MonoBitmap::fromRecord(image.record());
        OutputFile file(batchOutputPath(folder, message.line, lastLine, format));
        writer.write(bitmap, pixelsPerInch, file.stream());
        file.commit();
        outcome.status = BatchOutcome::Status::written;
    } catch (const InputOutputError& error) {
        outcome.status = BatchOutcome::Status::writeFailed;
        outcome.reason = error.what();
    } catch (const std::exception& error) {
        outcome.reason = error.what();
    }
    return outcome;
}

}  // namespace pmphost
