#pragma once
// A scripted stand-in for the local model server: a small HTTP/1.1 server on
// 127.0.0.1 that answers each route with a reply the test chose, written piece
// by piece so that a body can be split at any byte, broken off, or never sent.
// Plain C++ and POSIX sockets, so that the UI application's tests can use it too.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillfen::testing {

// The model server's fixed port, which the core always calls; tests that bind
// it run in a private network namespace of their own.
constexpr uint16_t kOllamaPort = 11434;

struct FakeReply {
    enum class Ending {
        complete,        // the whole body, then the connection closes
        close_mid_body,  // the pieces, then the connection closes before the body is complete
        never_answer,    // the request is read and nothing is ever written
        pause_then_end,  // the pieces, then a pause until end_silences, then the body's end
        pause_mid_body,  // the first piece, a pause until end_silences, then the other pieces and the end
    };

    int status = 200;
    // Each piece is written (and, when chunked, framed as one chunk) on its own.
    std::vector<std::string> pieces;
    // Chunked transfer encoding, as the real server streams; otherwise a Content-Length.
    bool chunked = false;
    Ending ending = Ending::complete;
    // Further header lines, such as "Location: ...".
    std::vector<std::string> headers;

    // A whole body with a Content-Length.
    static FakeReply body(int status, std::string text);
    // A streamed body of the given pieces, chunked.
    static FakeReply stream(std::vector<std::string> pieces);
    // A streamed body that breaks off after the given pieces.
    static FakeReply broken_stream(std::vector<std::string> pieces);
    // A streamed body that holds after its first piece until end_silences.
    static FakeReply paused_stream(std::vector<std::string> pieces);
    static FakeReply silence();
};

// Splits a text into pieces of `size` bytes (the last one may be shorter),
// cutting wherever that falls, inside a line or a character.
std::vector<std::string> pieces_of(const std::string& text, size_t size);

struct ReceivedRequest {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

class FakeOllamaServer {
public:
    // Listens on 127.0.0.1 at `port`, or at a free port when it is 0.
    explicit FakeOllamaServer(uint16_t port = 0);
    ~FakeOllamaServer();
    FakeOllamaServer(const FakeOllamaServer&) = delete;
    FakeOllamaServer& operator=(const FakeOllamaServer&) = delete;

    uint16_t port() const { return port_; }
    std::string base_url() const;

    // Every later request for `method` and `target` gets this reply; a route
    // without a reply answers 404.
    void on(const std::string& method, const std::string& target, FakeReply reply);
    // The same, with the reply chosen for each request by what it asks.
    using ChooseReply = std::function<FakeReply(const ReceivedRequest&)>;
    void on(const std::string& method, const std::string& target, ChooseReply choose);

    std::vector<ReceivedRequest> requests();
    // Waits until `count` requests have been read in full; false when `limit` passes first.
    bool wait_for_requests(size_t count, std::chrono::milliseconds limit);
    // Closes every connection that a silent reply holds open and lets paused
    // replies finish.
    void end_silences();
    // Replies from now on hold again, until the next end_silences.
    void hold_again();

private:
    void accept_loop();
    void serve(int connection);
    FakeReply reply_for(const ReceivedRequest& request);
    void hold_until_released();

    int listener_ = -1;
    uint16_t port_ = 0;
    std::thread acceptor_;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool silences_ended_ = false;
    std::map<std::pair<std::string, std::string>, ChooseReply> routes_;
    std::vector<ReceivedRequest> requests_;
    std::vector<int> open_connections_;
    std::vector<std::thread> workers_;
};

}  // namespace quillfen::testing
