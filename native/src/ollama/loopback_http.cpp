/*
 * Performs one blocking GET or POST with libcurl and passes the body of a success reply to the
 * caller's reader. Both public functions go through perform, which sets up a handle, runs it and
 * turns the outcome into a Transfer. While it runs, libcurl calls on_body for each piece. The
 * callback records in BodyState why it stopped a transfer, so that perform can tell a deliberate
 * stop from a failure.
 */
#include "ollama/loopback_http.hpp"

#include <memory>

#include <curl/curl.h>

namespace quillfen::ollama {

namespace {

void ensure_curl_initialised() {
    // A static local is initialised once even when several threads arrive together, so the global
    // set-up has run before the first handle is made.
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialised;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct BodyState {
    CURL* handle;
    const BodyReader* reader;
    bool refused_status = false;
    bool stopped_by_reader = false;
};

// libcurl passes 1 as the second argument, so the third is the byte count. The status is already
// known here, because the headers come before the body.
size_t on_body(char* data, size_t, size_t size, void* user) {
    auto& state = *static_cast<BodyState*>(user);
    long status = 0;
    curl_easy_getinfo(state.handle, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        state.refused_status = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (!(*state.reader)(std::string_view(data, size))) {
        state.stopped_by_reader = true;
        return CURL_WRITEFUNC_ERROR;
    }
    return size;
}

Error client_error(CURLcode code, const char* detail) {
    std::string text = curl_easy_strerror(code);
    if (detail[0] != '\0') text.append(": ").append(detail);
    return Error(std::move(text));
}

Transfer perform(const std::string& url, const std::optional<std::string_view>& json_body,
                 const BodyReader& read_body) {
    ensure_curl_initialised();
    std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) return Transfer{.failure = Error("could not create an HTTP client")};
    CURL* easy = handle.get();

    // Starts out empty, so client_error can tell whether libcurl wrote a detail.
    char detail[CURL_ERROR_SIZE] = {};
    BodyState state{easy, &read_body};
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, detail);
    // Keeps libcurl from using signals, which would affect the whole process when calls run on
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Loopback only: no proxy from the environment, no redirects, no other scheme.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    // A redirect therefore comes back as its own status, such as 302, and counts as no success.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);

    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    if (json_body) {
        curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/json");
        // Without this, a larger body would first wait for a "100 Continue".
        list = curl_slist_append(list, "Expect:");
        // libcurl keeps only the pointer to the list, so its owner must live until the transfer is
        // over.
        headers.reset(list);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
        // The size is given because a string_view need not end in a zero byte. libcurl does not
        // copy the body either; the caller's text must stay alive until perform returns.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json_body->size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, json_body->data());
    }

    const CURLcode code = curl_easy_perform(easy);
    Transfer transfer;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer.status);
    // Stopping from the callback makes libcurl report a write error. A 404 with a body thus ends
    // with status 404 and no failure, while a connection lost midway leaves status 200 with a
    // failure.
    const bool stopped_on_purpose = state.stopped_by_reader || state.refused_status;
    if (code != CURLE_OK && !stopped_on_purpose) transfer.failure = client_error(code, detail);
    return transfer;
}

}  // namespace

Transfer http_get(const std::string& url, const BodyReader& read_body) { return perform(url, std::nullopt, read_body); }

Transfer http_post_json(const std::string& url, std::string_view json_body, const BodyReader& read_body) {
    return perform(url, json_body, read_body);
}

}  // namespace quillfen::ollama
