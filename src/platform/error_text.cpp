/*
 * Maps errno values onto the shared error kinds, gives each kind a Korean sentence, and builds
 * Error values from a kind plus raw system words. error_text joins these steps: error_kind picks
 * the kind, system_error_words gives the raw text, and described_error puts them together.
 */
#include "platform/error_text.h"

#include <cerrno>

namespace pomi::platform {

// Several errno values share one kind when the user's remedy is the same. Any value not listed is
// Other, which has no sentence.
ErrorKind errno_kind(int value) {
    switch (value) {
        case EACCES:
        case EPERM: return ErrorKind::NoPermission;
        case EROFS: return ErrorKind::ReadOnly;
        case EBUSY:
        case ETXTBSY: return ErrorKind::InUse;
#ifdef EDQUOT
        case EDQUOT:
#endif
        case ENOSPC: return ErrorKind::DiskFull;
        case ENOENT: return ErrorKind::NotFound;
        case ENOTDIR: return ErrorKind::NotAFolder;
        case ENOEXEC: return ErrorKind::NotAProgram;
        case EIO: return ErrorKind::DiskError;
        case ELOOP: return ErrorKind::LinkInTheWay;
        case EISDIR: return ErrorKind::NotAFile;
        case ENAMETOOLONG: return ErrorKind::NameTooLong;
        case EXDEV: return ErrorKind::OtherDisk;
        case ETIMEDOUT: return ErrorKind::TimedOut;
        case ECONNRESET:
        case ECONNABORTED:
        case EPIPE: return ErrorKind::ConnectionClosed;
        case ECONNREFUSED:
        case ENETUNREACH:
        case EHOSTUNREACH: return ErrorKind::NoConnection;
        default: return ErrorKind::Other;
    }
}

std::string_view error_kind_text(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::NoPermission:
            return "이 계정에는 권한이 없어요. 이 계정이 쓸 수 있는 폴더인지 확인해 주세요.";
        case ErrorKind::ReadOnly:
            return "읽기 전용이라 쓸 수 없어요. 쓸 수 있는 폴더나 디스크인지 확인해 주세요.";
        case ErrorKind::InUse:
            return "다른 프로그램이 파일을 쓰고 있어요. 그 프로그램을 닫고 다시 해 주세요.";
        case ErrorKind::DiskFull:
            return "디스크가 꽉 찼어요. 필요 없는 파일을 지워 자리를 만든 뒤 다시 해 주세요.";
        case ErrorKind::NotFound:
            return "파일이나 폴더가 없어요. 경로를 확인해 주세요.";
        case ErrorKind::NotAProgram:
            return "이 컴퓨터에서 실행할 수 없는 파일이에요. 이 컴퓨터에 맞는 판인지 확인해 주세요.";
        case ErrorKind::TimedOut:
            return "제시간에 답이 오지 않았어요. 인터넷 연결을 확인하고 잠시 뒤 다시 해 주세요.";
        case ErrorKind::ConnectionClosed:
            return "연결이 중간에 끊겼어요. 인터넷 연결을 확인하고 잠시 뒤 다시 해 주세요.";
        case ErrorKind::NoConnection:
            return "서버에 연결하지 못했어요. 인터넷 연결을 확인해 주세요.";
        case ErrorKind::DiskError:
            return "디스크를 읽거나 쓰지 못했어요. 디스크나 USB 연결 상태를 확인해 주세요.";
        case ErrorKind::Damaged:
            return "파일이 망가졌어요.";
        case ErrorKind::LinkInTheWay:
            return "파일 자리에 링크(바로 가기)가 있어서 쓰지 않았어요. 파일은 그대로예요. 그 링크를 지운 뒤 다시 해 주세요.";
        case ErrorKind::NameTooLong:
            // This sentence differs per system, because its example is a short folder of that
            // system.
            return name_too_long_text();
        case ErrorKind::OtherDisk:
            return "두 폴더가 서로 다른 디스크에 있어서 옮기지 못했어요. 같은 디스크의 폴더로 바꾼 뒤 다시 해 주세요.";
        case ErrorKind::NotTheFileOpened:
            return "열어 둔 파일이 지워졌거나 옮겨졌거나 다른 파일로 바뀌어서 쓰지 않았어요. 프로그램을 닫고 파일이 "
                   "제자리에 있는지 확인한 뒤 다시 켜 주세요.";
        case ErrorKind::NotAFile:
            return "파일 자리에 보통 파일이 아닌 것(파이프, 장치, 폴더)이 있어서 열지 않았어요. 그것을 지우거나 옮긴 "
                   "뒤 다시 해 주세요.";
        case ErrorKind::NotAFolder:
            return "폴더가 있어야 할 자리에 파일이 있어요. 그 파일을 지우거나 옮긴 뒤 다시 해 주세요.";
        // These three fall through to an empty sentence. Other has nothing to add, and the texts
        // of the program's own refusals already say everything.
        case ErrorKind::Other:
        case ErrorKind::ForeignFile:
        case ErrorKind::NewerFile:
            break;
    }
    return {};
}

// An empty sentence leaves the raw text alone. An empty raw text leaves the sentence alone, with
// no empty brackets after it. Only when both are present are they joined.
Error described_error(ErrorKind kind, std::string_view raw) {
    const std::string_view sentence = error_kind_text(kind);
    if (sentence.empty()) return Error(kind, std::string(raw));
    if (raw.empty()) return Error(kind, std::string(sentence));
    return Error(kind, std::string(sentence) + " (" + std::string(raw) + ")");
}

// The same path serves every system; only error_kind and system_error_words differ per platform.
Error error_text(const std::error_code& error) {
    return described_error(error_kind(error), system_error_words(error));
}

}  // namespace pomi::platform
