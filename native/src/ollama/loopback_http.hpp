#pragma once
// Plain HTTP to the local model server with libcurl: one client per call,
// nothing shared between calls. The client speaks only http, ignores proxy
// settings of the environment, follows no redirects and has no time-outs (a
// generation may take as long as the model needs).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/error.hpp"

namespace quillfen::ollama {

// Takes the next piece of a success reply's body; false stops the transfer.
using BodyReader = std::function<bool(std::string_view piece)>;

// How a transfer ended.
struct Transfer {
    // The reply's status; 0 when no reply arrived.
    long status = 0;
    // The client's error when the transfer failed: before any reply when status
    // is 0, otherwise while the body was read. A stop the reader asked for is
    // no failure.
    std::optional<Error> failure;

    bool success_status() const { return status >= 200 && status <= 299; }
};

// The body of a reply whose status lies outside 200 to 299 is not read: the
// transfer ends once the status is known.
Transfer http_get(const std::string& url, const BodyReader& read_body);
Transfer http_post_json(const std::string& url, std::string_view json_body, const BodyReader& read_body);

}  // namespace quillfen::ollama
