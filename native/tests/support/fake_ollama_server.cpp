/*
 * A scripted HTTP/1.1 server on the loopback address that plays Ollama for client tests. One
 * thread accepts connections and gives each its own worker, which reads a single request, records
 * it, looks up a reply by method and target, writes it and closes. Replies can break off early or
 * stall at set points until end_silences() or the destructor releases them. mutex_ guards the
 * routes, the recorded requests, the open connections and the flags, while changed_ wakes both
 * tests waiting for requests and workers holding a reply.
 */
#include "fake_ollama_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace quillfen::testing {

namespace {

// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that has hung
// up into an error return instead of a SIGPIPE that would end the test process.
bool send_all(int connection, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::string lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Reads one request: head up to the blank line, then a Content-Length body.
bool read_request(int connection, ReceivedRequest& request) {
    std::string data;
    size_t head_end = std::string::npos;
    char buffer[4096];
    // Searches all the data after each read, because the blank line may be split across two of
    // them.
    while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    const std::string head = data.substr(0, head_end);
    size_t line_end = head.find("\r\n");
    const std::string request_line = head.substr(0, line_end);
    const size_t space = request_line.find(' ');
    request.method = request_line.substr(0, space);
    // The target lies between the first and the last space: in "POST /api/chat HTTP/1.1" these are
    // at 4 and 14, which gives 9 characters. A query string stays part of it, so a route must
    // include it.
    request.target = request_line.substr(space + 1, request_line.rfind(' ') - space - 1);
    // Each pass steps over one CRLF to the next line. The last line has none after it, so line_end
    // becomes npos and the loop ends.
    while (line_end != std::string::npos && line_end < head.size()) {
        const size_t start = line_end + 2;
        line_end = head.find("\r\n", start);
        const std::string line = head.substr(start, line_end == std::string::npos ? std::string::npos : line_end - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const size_t value_start = line.find_first_not_of(' ', colon + 1);
        // Names are stored in lower case, so lookups must use lower case too; a repeated header
        // keeps its last value.
        request.headers[lower(line.substr(0, colon))] =
            value_start == std::string::npos ? "" : line.substr(value_start);
    }
    const auto length = request.headers.find("content-length");
    const size_t body_size = length == request.headers.end() ? 0 : std::stoul(length->second);
    // The reads for the head may already have brought in some of the body, so only the remainder
    // is received below.
    request.body = data.substr(head_end + 4);
    while (request.body.size() < body_size) {
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        request.body.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

// The size is in hexadecimal: 11 bytes are announced as "b". An empty piece would come out as
// "0\r\n\r\n", which ends the body, so pieces must not be empty.
std::string chunk(const std::string& piece) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    return size + piece + "\r\n";
}

// The reason phrase is deliberately not the standard one: the client must
// name statuses by its own table.
std::string head_of(const FakeReply& reply) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\n";
    head += "Content-Type: application/json\r\nConnection: close\r\n";
    for (const auto& line : reply.headers) head += line + "\r\n";
    if (reply.chunked) {
        head += "Transfer-Encoding: chunked\r\n";
    } else {
        size_t size = 0;
        for (const auto& piece : reply.pieces) size += piece.size();
        // Promises 16 bytes that are never sent, so the client sees the connection close inside
        // the body: pieces of 10 bytes in total announce 26. A chunked reply breaks off by
        // omitting its last chunk instead.
        if (reply.ending == FakeReply::Ending::close_mid_body) size += 16;
        head += "Content-Length: " + std::to_string(size) + "\r\n";
    }
    return head + "\r\n";
}

bool write_pieces(int connection, const FakeReply& reply, const std::function<void()>& hold) {
    if (!send_all(connection, head_of(reply))) return false;
    for (size_t i = 0; i < reply.pieces.size(); ++i) {
        // The pause falls between the first and second pieces, so a reply with a single piece
        // never reaches it.
        if (i == 1 && reply.ending == FakeReply::Ending::pause_mid_body) hold();
        if (!send_all(connection, reply.chunked ? chunk(reply.pieces[i]) : reply.pieces[i])) return false;
    }
    return true;
}

// A body with a Content-Length needs no end mark; a chunked one is complete only after the
// zero-size chunk.
void end_body(int connection, const FakeReply& reply) {
    if (reply.chunked && reply.ending != FakeReply::Ending::close_mid_body) send_all(connection, "0\r\n\r\n");
}

}  // namespace

FakeReply FakeReply::body(int status, std::string text) {
    return FakeReply{.status = status, .pieces = {std::move(text)}};
}

FakeReply FakeReply::stream(std::vector<std::string> pieces) {
    return FakeReply{.pieces = std::move(pieces), .chunked = true};
}

FakeReply FakeReply::broken_stream(std::vector<std::string> pieces) {
    return FakeReply{.pieces = std::move(pieces), .chunked = true, .ending = Ending::close_mid_body};
}

FakeReply FakeReply::paused_stream(std::vector<std::string> pieces) {
    return FakeReply{.pieces = std::move(pieces), .chunked = true, .ending = Ending::pause_mid_body};
}

FakeReply FakeReply::silence() { return FakeReply{.ending = Ending::never_answer}; }

// The last piece may be shorter: "abcde" by 2 gives "ab", "cd", "e". Empty text gives no pieces,
// and size must be above zero for the loop to advance.
std::vector<std::string> pieces_of(const std::string& text, size_t size) {
    std::vector<std::string> pieces;
    for (size_t at = 0; at < text.size(); at += size) pieces.push_back(text.substr(at, size));
    return pieces;
}

FakeOllamaServer::FakeOllamaServer(uint16_t port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("fake server: no socket");
    // Lets a fixed port be bound again while old connections on it are still in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0) {
        ::close(listener_);
        throw std::runtime_error("fake server: cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    // With port 0 the system picks a free port, so the real number is read back for base_url().
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
}

// The order matters. Shutting down the connections and setting the flags frees workers stuck in
// recv, send or a hold. The acceptor is joined before the workers because it alone adds to
// workers_, and the listener is closed only once nobody accepts on it. The workers are joined
// without the lock, which each of them needs to finish.
FakeOllamaServer::~FakeOllamaServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        silences_ended_ = true;
        for (int connection : open_connections_) ::shutdown(connection, SHUT_RDWR);
    }
    changed_.notify_all();
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    ::close(listener_);
    for (auto& worker : workers_) worker.join();
}

std::string FakeOllamaServer::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FakeOllamaServer::on(const std::string& method, const std::string& target, FakeReply reply) {
    on(method, target, [reply = std::move(reply)](const ReceivedRequest&) { return reply; });
}

void FakeOllamaServer::on(const std::string& method, const std::string& target, ChooseReply choose) {
    std::lock_guard lock(mutex_);
    // A second call for the same method and target replaces the earlier reply.
    routes_[{method, target}] = std::move(choose);
}

std::vector<ReceivedRequest> FakeOllamaServer::requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Counts every request recorded since the server started, including those without a route, and
// returns false if the limit passes first.
bool FakeOllamaServer::wait_for_requests(size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

// The release lasts: later silences and pauses pass straight through until hold_again().
void FakeOllamaServer::end_silences() {
    {
        std::lock_guard lock(mutex_);
        silences_ended_ = true;
    }
    changed_.notify_all();
}

void FakeOllamaServer::hold_again() {
    std::lock_guard lock(mutex_);
    silences_ended_ = false;
}

void FakeOllamaServer::accept_loop() {
    for (;;) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // Taken only after accept4 returns, so workers and tests are not locked out while the
        // server waits for a connection.
        std::lock_guard lock(mutex_);
        if (connection < 0 || stopping_) {
            // The destructor has already gone through open_connections_, so a connection that
            // arrives this late is closed here.
            if (connection >= 0) ::close(connection);
            if (stopping_) return;
            continue;
        }
        // Listed before its worker starts, so the erase at the end of serve always finds it.
        open_connections_.push_back(connection);
        workers_.emplace_back([this, connection] { serve(connection); });
    }
}

void FakeOllamaServer::serve(int connection) {
    ReceivedRequest request;
    if (read_request(connection, request)) {
        const FakeReply reply = reply_for(request);
        if (reply.ending == FakeReply::Ending::never_answer) {
            hold_until_released();
        } else if (write_pieces(connection, reply, [this] { hold_until_released(); })) {
            // All pieces are out by now; only the end of the body is held back.
            if (reply.ending == FakeReply::Ending::pause_then_end) hold_until_released();
            end_body(connection, reply);
        }
    }
    // Removal and close share one lock, so the destructor cannot shut down a descriptor number
    // that has been closed and reused.
    std::lock_guard lock(mutex_);
    open_connections_.erase(std::find(open_connections_.begin(), open_connections_.end(), connection));
    ::close(connection);
}

FakeReply FakeOllamaServer::reply_for(const ReceivedRequest& request) {
    std::lock_guard lock(mutex_);
    // Recorded before the lookup and before any byte of the reply, so a test can wait for a
    // request whose answer is held back.
    requests_.push_back(request);
    changed_.notify_all();
    const auto route = routes_.find({request.method, request.target});
    if (route == routes_.end()) return FakeReply::body(404, "404 page not found");
    // Runs with mutex_ held: choosers run one at a time and must not call the server's own locking
    // methods.
    return route->second(request);
}

void FakeOllamaServer::hold_until_released() {
    std::unique_lock lock(mutex_);
    // The wait gives up the mutex while asleep, so other connections go on being served.
    changed_.wait(lock, [&] { return silences_ended_; });
}

}  // namespace quillfen::testing
