/*
 * Builds a JSON value from parser events, so that keys and depth are checked while reading.
 * Scalars go through put and containers through open; both call place, which attaches the value to
 * the innermost open container. open_ is the stack of those containers, and key stores the name
 * that the next value in an object takes. A callback returning false stops the parse, and read
 * then turns the recorded failure into an Error.
 */
#include "common/json_reader.hpp"

#include <string>
#include <vector>

namespace quillfen::json_reader {

namespace {

using nlohmann::json;

// Builds the value from the parser's events, checking keys and depth as it goes.
class StrictBuilder : public nlohmann::json_sax<json> {
public:
    explicit StrictBuilder(json& root) : root_(root) {}

    bool null() override { return put(json(nullptr)); }
    bool boolean(bool value) override { return put(json(value)); }
    bool number_integer(number_integer_t value) override { return put(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return put(json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return put(json(value)); }
    bool string(string_t& value) override { return put(json(std::move(value))); }
    bool binary(binary_t&) override { return fail("binary values are not JSON"); }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        json& object = *open_.back();
        // {"a":1,"a":2} fails at the second key, before its value is read.
        if (object.contains(name)) return fail("duplicate key \"" + name + "\"");
        pending_key_ = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        return fail(error.what());
    }

    const std::string& failure() const { return failure_; }

private:
    // Places a finished value into the innermost open container (or the root)
    // and answers where it now lives.
    json* place(json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            // Growing this array may move its elements, but open_ holds no pointer to them:
            // earlier children are already closed when a sibling arrives.
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // The lookup creates a null slot and uses up pending_key_, so keys of a nested object may
        // overwrite it afterwards.
        json& slot = parent[pending_key_];
        slot = std::move(value);
        return &slot;
    }

    bool put(json value) {
        place(std::move(value));
        return true;
    }

    bool open(json container) {
        // With 127 containers open one more is admitted; with 128 the next is refused.
        if (static_cast<int>(open_.size()) >= kMaxDepth) return fail("nests deeper than " + std::to_string(kMaxDepth) + " levels");
        open_.push_back(place(std::move(container)));
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    bool fail(std::string message) {
        // Only the first message is kept, so a later one cannot hide the original cause.
        if (failure_.empty()) failure_ = std::move(message);
        return false;
    }

    json& root_;
    std::vector<json*> open_;
    std::string pending_key_;
    std::string failure_;
};

}  // namespace

Result<json> read(std::string_view text) {
    json value;
    StrictBuilder builder(value);
    const bool complete = json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                                          /*strict=*/true, /*ignore_comments=*/false);
    if (!complete) return Error(builder.failure().empty() ? "invalid JSON" : builder.failure());
    return value;
}

}  // namespace quillfen::json_reader
