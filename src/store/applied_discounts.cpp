// Strict reader of the stored list of applied discounts. It walks the JSON
// events itself so that a repeated key, a fractional number or a number used
// as a flag is refused instead of being silently coerced or overwritten.
#include <limits>

#include <nlohmann/json.hpp>

#include "store/park.h"

namespace pomi {
namespace {

using json = nlohmann::json;

// SAX handler for json::sax_parse that accepts one outer array. Each element is either an object
// with the keys name, full and minutes in any order, or an array of exactly three values in the
// order name, full, minutes. Unknown keys are skipped together with their values, and each
// accepted element is appended to items. Any handler returning false stops the parse.
class DiscountListReader {
public:
    std::vector<AppliedDiscount> items;

    // Null is only accepted inside a skipped value, since expect matches no field to Null.
    bool null() { return scalar(Kind::Null); }
    bool boolean(bool v) {
        if (skipping()) return true;
        if (!expect(Kind::Bool)) return false;
        current_.full = v;
        return true;
    }
    bool number_integer(json::number_integer_t v) {
        if (skipping()) return true;
        if (!expect(Kind::Int)) return false;
        current_.minutes = v;
        return true;
    }
    // A value above the int64 maximum is refused before the field is even checked; any other
    // integer goes to minutes.
    bool number_unsigned(json::number_unsigned_t v) {
        if (skipping()) return true;
        if (v > static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return false;
        if (!expect(Kind::Int)) return false;
        current_.minutes = static_cast<std::int64_t>(v);
        return true;
    }
    // A fractional number is refused for every field, so "minutes": 30.0 fails, while 1.5 under an
    // unknown key is skipped.
    bool number_float(json::number_float_t, const json::string_t&) { return scalar(Kind::Other); }
    bool string(json::string_t& v) {
        if (skipping()) return true;
        if (!expect(Kind::Text)) return false;
        current_.name = v;
        return true;
    }
    bool binary(json::binary_t&) { return false; }

    // An object may only open directly in the list or as the value of an unknown key. A top-level
    // object, or an object given as name, full or minutes, fails.
    bool start_object(std::size_t) {
        if (skip_depth_ > 0) return ++skip_depth_, true;
        if (state_ == State::Object && pending_ == Field::Skip) {
            skip_depth_ = 1;
            return true;
        }
        if (state_ != State::List) return false;
        state_ = State::Object;
        begin_element();
        return true;
    }
    bool end_object() {
        if (skip_depth_ > 0) {
            // Depth back at zero ends the skipped key's value, so the next event must be a key.
            if (--skip_depth_ == 0) pending_ = Field::None;
            return true;
        }
        if (state_ != State::Object || pending_ != Field::None) return false;
        // All three keys are required: {"name":"a","full":false} fails.
        if (!(seen_[0] && seen_[1] && seen_[2])) return false;
        items.push_back(current_);
        state_ = State::List;
        return true;
    }
    bool key(json::string_t& k) {
        if (skip_depth_ > 0) return true;
        if (state_ != State::Object || pending_ != Field::None) return false;
        int slot = -1;
        if (k == "name") slot = 0, pending_ = Field::Name;
        else if (k == "full") slot = 1, pending_ = Field::Full;
        else if (k == "minutes") slot = 2, pending_ = Field::Minutes;
        else pending_ = Field::Skip;
        if (slot >= 0) {
            // Only the three known keys are checked for repeats; an unknown key may appear more
            // than once.
            if (seen_[slot]) return false;  // the same key twice
            seen_[slot] = true;
        }
        return true;
    }
    bool start_array(std::size_t) {
        if (skip_depth_ > 0) return ++skip_depth_, true;
        if (state_ == State::Object && pending_ == Field::Skip) {
            skip_depth_ = 1;
            return true;
        }
        // The first array becomes the list, and an array inside the list is a tuple element. An
        // array opened inside a tuple or under a known key fails.
        if (state_ == State::Start) {
            state_ = State::List;
            return true;
        }
        if (state_ != State::List) return false;
        state_ = State::Tuple;
        begin_element();
        return true;
    }
    bool end_array() {
        if (skip_depth_ > 0) {
            if (--skip_depth_ == 0) pending_ = Field::None;
            return true;
        }
        if (state_ == State::Tuple) {
            // A tuple must hold exactly three values, so ["a", true] fails; tuple_index_ counts
            // the values seen.
            if (tuple_index_ != 3) return false;
            items.push_back(current_);
            state_ = State::List;
            return true;
        }
        if (state_ != State::List) return false;
        // Done is reached only when the outer array closes; "[]" completes with no items.
        state_ = State::Done;
        return true;
    }
    // A syntax error ends the parse with false.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

    bool complete() const { return state_ == State::Done; }

private:
    enum class State { Start, List, Object, Tuple, Done };
    enum class Field { None, Name, Full, Minutes, Skip };
    enum class Kind { Null, Bool, Int, Text, Other };

    bool skipping() {
        if (skip_depth_ > 0) return true;
        // A scalar given as the value of an unknown key uses up the Skip and is ignored.
        if (state_ == State::Object && pending_ == Field::Skip) {
            pending_ = Field::None;  // a skipped scalar value
            return true;
        }
        return false;
    }

    bool scalar(Kind kind) {
        if (skipping()) return true;
        return expect(kind);
    }

    // Checks that a scalar of `kind` is what the element expects next.
    bool expect(Kind kind) {
        Field field = Field::None;
        if (state_ == State::Object) {
            field = pending_;
            // Clearing pending means the next event inside an object must be a key.
            pending_ = Field::None;
        } else if (state_ == State::Tuple) {
            static constexpr Field order[] = {Field::Name, Field::Full, Field::Minutes};
            if (tuple_index_ >= 3) return false;
            field = order[tuple_index_++];
        } else {
            // A scalar directly in the list or at the top level fails.
            return false;
        }
        switch (field) {
            case Field::Name: return kind == Kind::Text;
            case Field::Full: return kind == Kind::Bool;
            case Field::Minutes: return kind == Kind::Int;
            default: return false;
        }
    }

    // Resets per-element state so that seen keys and the tuple position never carry over from the
    // element before.
    void begin_element() {
        current_ = AppliedDiscount{};
        seen_[0] = seen_[1] = seen_[2] = false;
        pending_ = Field::None;
        tuple_index_ = 0;
    }

    State state_ = State::Start;
    Field pending_ = Field::None;
    // Nesting depth inside a skipped container; zero when nothing is being skipped.
    int skip_depth_ = 0;
    int tuple_index_ = 0;
    bool seen_[3] = {false, false, false};
    AppliedDiscount current_;
};

}  // namespace

std::optional<std::vector<AppliedDiscount>> parse_applied_discounts(std::string_view text) {
    DiscountListReader reader;
    bool parsed = false;
    try {
        // Strict mode refuses any text after the value, and the catch turns any exception into a
        // failed parse.
        parsed = json::sax_parse(text.begin(), text.end(), &reader, json::input_format_t::json, true);
    } catch (...) {
        parsed = false;
    }
    // A successful parse is also refused unless the outer array closed.
    if (!parsed || !reader.complete()) return std::nullopt;
    return std::move(reader.items);
}

}  // namespace pomi
