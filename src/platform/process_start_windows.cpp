/*
 * Starts a child on Windows that inherits only this process's standard handles. standard_handles
 * collects them and marks them inheritable. InheritList wraps them in a
 * PROC_THREAD_ATTRIBUTE_HANDLE_LIST. start_process quotes the program path and arguments into one
 * command line and calls CreateProcessW with that list. When the list cannot be made, the child
 * inherits no handle; its process and thread handles are closed at once and it is never waited on.
 */
#include "platform/process_start.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "platform/command_line.h"
#include "platform/utf8_path.h"
#include "platform/wide_text.h"

namespace pomi::platform {
namespace {

// The standard handles of this process that a child can be given: each one
// once, made inheritable (only the ones listed for the child are passed on).
std::vector<HANDLE> standard_handles() {
    std::vector<HANDLE> handles;
    for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        const HANDLE handle = GetStdHandle(which);
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE) continue;
        // A handle that stands for two streams, such as output and error on one console, is listed
        // only once.
        if (std::find(handles.begin(), handles.end(), handle) != handles.end()) continue;
        // A handle that cannot be made inheritable is left out, as the handle list may name only
        // inheritable handles.
        if (!SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) continue;
        handles.push_back(handle);
    }
    return handles;
}

// A thread-attribute list naming the handles a child inherits; nothing else of this process goes with it.
class InheritList {
public:
    explicit InheritList(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
        if (handles_.empty()) return;
        SIZE_T size = 0;
        // This first call only reports the buffer size needed for one attribute; it is expected to
        // fail.
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_ = std::make_unique<unsigned char[]>(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.get());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) {
            storage_.reset();
            return;
        }
        if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                       handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
            // On either failure list_ stays null, so get() gives null and the child is started
            // with no handle inherited.
            DeleteProcThreadAttributeList(list);
            storage_.reset();
            return;
        }
        list_ = list;
    }
    InheritList(const InheritList&) = delete;
    InheritList& operator=(const InheritList&) = delete;
    ~InheritList() {
        if (list_ != nullptr) DeleteProcThreadAttributeList(list_);
    }
    LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

private:
    // Kept alive as long as the list, which refers to this array's memory until CreateProcessW has
    // used it.
    std::vector<HANDLE> handles_;
    std::unique_ptr<unsigned char[]> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

}  // namespace

Status start_process(const std::filesystem::path& program, const std::vector<std::string>& args) {
    std::vector<std::string> all{path_text(program)};
    all.insert(all.end(), args.begin(), args.end());
    // The program path goes first as argument zero, then the caller's arguments, all quoted into
    // the single line CreateProcessW takes.
    std::wstring command_line = wide_text(quote_command_line(all));

    const InheritList inherit(standard_handles());
    STARTUPINFOEXW info{};
    info.StartupInfo.cb = sizeof info;
    info.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    info.StartupInfo.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    info.StartupInfo.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    info.StartupInfo.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    info.lpAttributeList = inherit.get();
    // Without a list to name them no handle is inherited at all.
    const BOOL inherit_handles = inherit.get() != nullptr ? TRUE : FALSE;
    const DWORD flags = inherit.get() != nullptr ? EXTENDED_STARTUPINFO_PRESENT : 0;

    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, inherit_handles, flags, nullptr,
                        nullptr, &info.StartupInfo, &started))
        return fail(last_windows_error());
    // Both handles are closed at once; the child keeps running on its own.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return ok();
}

std::uint64_t current_process_id() { return GetCurrentProcessId(); }

}  // namespace pomi::platform
