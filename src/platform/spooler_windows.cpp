#include "platform/spooler.h"

#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/wide_text.h"

namespace pomi::platform {

namespace {

// One job's input and answer, shared by the caller and the thread that sends it;
// whichever of them lets go last frees it.
struct Job {
    std::wstring printer;
    std::wstring document;
    std::string bytes;

    std::mutex mutex;
    std::condition_variable done_signal;
    bool done = false;
    std::expected<void, SpoolError> answer;
    // The caller has stopped waiting: what is still to send is not sent, and
    // the job is deleted from the queue, so a reprint never prints twice.
    bool abandoned = false;
    DWORD job_id = 0;  // the spooler's number of the job, once it has one
};

bool abandoned(Job& job) {
    const std::lock_guard lock(job.mutex);
    return job.abandoned;
}

// Deletes the job from the printer's queue: also what the spooler has
// already taken of it is not printed.
void delete_job(HANDLE printer, DWORD job_id) {
    if (job_id != 0) SetJobW(printer, job_id, 0, nullptr, JOB_CONTROL_DELETE);
}

// An open printer closed on every way out.
class Printer {
public:
    explicit Printer(const std::wstring& name) {
        if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &handle_, nullptr)) handle_ = nullptr;
    }
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    ~Printer() {
        if (handle_ != nullptr) ClosePrinter(handle_);
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// Stops early, false, when the caller has given up on the job.
bool write_all(HANDLE printer, std::string_view bytes, Job& job) {
    while (!bytes.empty()) {
        if (abandoned(job)) return false;
        const DWORD part = bytes.size() > (1u << 20) ? (1u << 20) : static_cast<DWORD>(bytes.size());
        DWORD wrote = 0;
        if (!WritePrinter(printer, const_cast<char*>(bytes.data()), part, &wrote) || wrote == 0) return false;
        bytes.remove_prefix(wrote);
    }
    return true;
}

// Sends the job through the spooler: a RAW document the printer driver passes on unchanged.
std::expected<void, SpoolError> send(Job& job) {
    const Printer printer(job.printer);
    if (printer.get() == nullptr) return std::unexpected(SpoolError::NoPrinter);
    // The caller gave up while the printer was being opened: no job is made at all.
    if (abandoned(job)) return std::unexpected(SpoolError::Failed);
    DOC_INFO_1W info{};
    info.pDocName = job.document.data();
    info.pOutputFile = nullptr;
    wchar_t raw[] = L"RAW";
    info.pDatatype = raw;
    const DWORD job_id = StartDocPrinterW(printer.get(), 1, reinterpret_cast<LPBYTE>(&info));
    if (job_id == 0) return std::unexpected(SpoolError::Failed);
    {
        const std::lock_guard lock(job.mutex);
        job.job_id = job_id;
    }
    const bool page = StartPagePrinter(printer.get()) != 0;
    const bool written = page && write_all(printer.get(), job.bytes, job);
    if (page) EndPagePrinter(printer.get());
    // The document is always ended, also after a failed write, so no job stays open.
    const bool ended = EndDocPrinter(printer.get()) != 0;
    // Given up while it was sent (the caller may also have deleted it already).
    if (abandoned(job)) {
        delete_job(printer.get(), job_id);
        return std::unexpected(SpoolError::Failed);
    }
    if (!written || !ended) return std::unexpected(SpoolError::Failed);
    return {};
}

}  // namespace

std::expected<void, SpoolError> spool_raw(const std::string& printer, const std::string& document,
                                          std::string_view bytes, WriteDeadline deadline) {
    if (printer.empty()) return std::unexpected(SpoolError::NoPrinter);
    const auto give_up = deadline.from_now(bytes.size());
    auto job = std::make_shared<Job>();
    job->printer = wide_text(printer);
    job->document = wide_text(document);
    job->bytes.assign(bytes);

    // The spooler's calls have no time-out of their own: the job runs on a thread
    // of its own, and a caller past the deadline stops waiting for it.
    try {
        std::thread([job] {
            std::expected<void, SpoolError> answer = send(*job);
            const std::lock_guard lock(job->mutex);
            job->answer = answer;
            job->done = true;
            job->done_signal.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return std::unexpected(SpoolError::Failed);
    }
    std::unique_lock lock(job->mutex);
    if (!job->done_signal.wait_until(lock, give_up, [&] { return job->done; })) {
        job->abandoned = true;
        const DWORD job_id = job->job_id;
        lock.unlock();
        // The sending thread may be stuck in a spooler call: a thread of its
        // own deletes the job now (the spooler may keep it waiting too, never
        // the caller), and the sending thread deletes it again when its call
        // returns. A job not yet started is never sent at all.
        if (job_id != 0) {
            try {
                std::thread([job, job_id] {
                    const Printer printer(job->printer);
                    if (printer.get() != nullptr) delete_job(printer.get(), job_id);
                }).detach();
            } catch (const std::system_error&) {
                // the sending thread still deletes it
            }
        }
        return std::unexpected(SpoolError::Failed);
    }
    return job->answer;
}

}  // namespace pomi::platform
