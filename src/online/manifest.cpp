/*
 * Turns the server's update-list text into a Manifest or a refusal text. read_json does the
 * reading, then the expected members are checked in table order, and the first repeated,
 * missing-required or non-string member gives the refusal. Last, `version` must be fit to use
 * inside a file name.
 */
#include "online/manifest.h"

#include "online/json_reader.h"

namespace pomi {
namespace {

bool safe_in_file_name(std::string_view version) {
    // ".." anywhere is refused, so "1..2" fails just as "../x" does.
    if (version.find("..") != std::string_view::npos) return false;
    for (unsigned char c : version)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

ManifestRead refused(std::string text) { return ManifestRead{std::nullopt, std::move(text)}; }

}  // namespace

ManifestRead read_manifest(std::string_view text) {
    const JsonRead read = read_json(text);
    if (!read.ok()) return refused(read.error);
    if (!read.value.is_object()) return refused("JSON 객체가 아니에요");

    Manifest manifest;
    // The table order decides which fault is named when several exist.
    const struct {
        const char* name;
        std::string* field;
        bool required;
    } members[] = {{"version", &manifest.version, true},
                   {"file", &manifest.file, true},
                   {"sha256", &manifest.sha256, true},
                   {"sig", &manifest.sig, true},
                   {"notes", &manifest.notes, false}};
    for (const auto& member : members) {
        const std::string name = member.name;
        // Repeats are checked before the lookup because the parsed object holds only one value per
        // name.
        if (read.repeats(name)) return refused(name + " 항목이 두 번 있어요");
        const auto found = read.value.find(name);
        if (found == read.value.end()) {
            if (member.required) return refused(name + " 항목이 없어요");
            continue;
        }
        if (!found->is_string()) return refused(name + " 항목이 글자가 아니에요");
        *member.field = found->get<std::string>();
    }
    if (!safe_in_file_name(manifest.version)) return refused("version에 파일 이름으로 쓸 수 없는 글자가 있어요");
    return ManifestRead{std::move(manifest), {}};
}

}  // namespace pomi
