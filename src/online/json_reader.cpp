/*
 * Reads server JSON without exceptions, in up to three steps. A cheap bracket count first refuses
 * texts nested past kJsonDepthLimit. Then nlohmann's parser builds the value with exceptions off,
 * and its callback collects names that repeat among the outermost object's keys. Only when that
 * value comes back discarded is the text parsed again through FaultFinder's SAX events, just to
 * get the parser's fault description. Callers such as the manifest and payload readers check
 * `repeats` themselves.
 */
#include "online/json_reader.h"

#include <algorithm>
#include <set>

namespace pomi {
namespace {

using nlohmann::json;

// Accepts every event and keeps the description of the first fault.
class FaultFinder : public nlohmann::json_sax<json> {
public:
    std::string fault;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        // The parser's message includes its tag, which is cut below only when a "] " follows it; a
        // message without one stays whole.
        fault = ex.what();
        // "[json.exception.parse_error.101] parse error at ..." without the tag.
        if (fault.starts_with('[')) {
            const std::size_t end = fault.find("] ");
            if (end != std::string::npos) fault.erase(0, end + 2);
        }
        // Returning false stops the SAX parse at the first fault, so `fault` keeps that one and no
        // later one overwrites it.
        return false;
    }
};

std::string fault_of(std::string_view text) {
    FaultFinder finder;
    json::sax_parse(text.begin(), text.end(), &finder);
    // An empty fault means no parse_error event came even though the first parse discarded the
    // value; the fixed Korean text is given then.
    return finder.fault.empty() ? "JSON이 아니에요" : finder.fault;
}

// Whether brackets and braces outside strings nest deeper than the limit; a
// cheap pass that spares the reader a deeply nested text.
bool nested_too_deep(std::string_view text) {
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // Example: with the limit of 32, the 33rd opening bracket still open returns true
            // before the parser ever sees the text.
            if (++depth > kJsonDepthLimit) return true;
        } else if (c == ']' || c == '}') {
            // Unbalanced text can drive depth below zero; it is not refused here, and the real
            // parser then reports it.
            --depth;
        }
    }
    return false;
}

}  // namespace

bool JsonRead::repeats(std::string_view name) const {
    return std::find(repeated_members.begin(), repeated_members.end(), name) != repeated_members.end();
}

JsonRead read_json(std::string_view text) {
    JsonRead read;
    if (nested_too_deep(text)) {
        read.value = json::value_t::discarded;
        read.error = "JSON이 너무 깊게 겹쳐 있어요(" + std::to_string(kJsonDepthLimit) + "단계 넘음)";
        return read;
    }
    std::set<std::string> seen;
    // Keys of the outermost object arrive at depth 1.
    read.value = json::parse(
        text.begin(), text.end(),
        [&](int depth, json::parse_event_t event, json& parsed) {
            // Keys of nested objects arrive at depth 2 or more, so their names are never recorded.
            if (event == json::parse_event_t::key && depth == 1 && parsed.is_string()) {
                const std::string& name = parsed.get_ref<const std::string&>();
                // A name is pushed on its second sighting; the repeats check keeps a name seen
                // three times from being listed twice.
                if (!seen.insert(name).second && !read.repeats(name)) read.repeated_members.push_back(name);
            }
            // Returning true keeps every element in the parsed value.
            return true;
        },
        false);
    if (!read.ok()) read.error = fault_of(text);
    return read;
}

}  // namespace pomi
