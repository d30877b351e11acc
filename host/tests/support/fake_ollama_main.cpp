// The local model server for the end-to-end run: the shared fake on
// 127.0.0.1:11434 (inside the run's own network namespace) with one
// installed model whose answers stream in two pieces. The first answer holds
// after its first piece until the run says "release"; later answers stream
// at once, until the run says "hold" again. Prints "ready" once it listens;
// on "prompts" it prints the body of every answer request so far, one a line,
// then "end". Serves until its standard input closes.
//
// Usage: fake_ollama [--without-closing-line] [ANSWER [DOCUMENT]]
//        fake_ollama --long-line N
// With a DOCUMENT, a context builder turn (its prompt holds the user's input)
// is answered at once with a short reply and DOCUMENT after the builder's
// "---" separator, and only the other answers (the summaries of a save) hold
// until "release". With "--without-closing-line", every answer ends cleanly
// without the server's closing line, as when a proxy or the server itself
// closes a stream half-way. With "--long-line N", every answer is one line
// whose response is N letters with no space, streamed at once: a huge answer
// that stays below the client's line limit.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "fake_ollama_server.hpp"

using quillfen::testing::FakeOllamaServer;
using quillfen::testing::FakeReply;
using quillfen::testing::ReceivedRequest;

namespace {

std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

std::string answerLine(const std::string& text) {
    return R"({"model":"llama3.2","response":)" + jsonString(text) + R"(,"done":false})" "\n";
}

const std::string closingLine = R"({"model":"llama3.2","response":"","done":true,"done_reason":"stop"})" "\n";

// The answer's lines as the server streams them: the text in two pieces, then
// the end unless left out.
std::vector<std::string> answerLines(const std::string& text, bool closes) {
    std::vector<std::string> lines{answerLine(text.substr(0, text.size() / 2)), answerLine(text.substr(text.size() / 2))};
    if (closes) {
        lines.push_back(closingLine);
    }
    return lines;
}

bool isBuilderTurn(const ReceivedRequest& request) { return request.body.find("USER INPUT:") != std::string::npos; }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    FakeOllamaServer server(11434);
    server.on("GET", "/api/tags",
              FakeReply::body(200, R"({"models":[{"name":"llama3.2:latest","size":2019393189}]})"));
    if (arguments.size() == 2 && arguments[0] == "--long-line") {
        const std::string letters(std::stoul(arguments[1]), 'x');
        server.on("POST", "/api/generate", FakeReply::stream({answerLine(letters), closingLine}));
    } else {
        const auto flag = std::find(arguments.begin(), arguments.end(), "--without-closing-line");
        const bool closes = flag == arguments.end();
        if (!closes) {
            arguments.erase(flag);
        }
        const std::string answer = arguments.empty() ? "The fake model answers." : arguments[0];
        const FakeReply held = FakeReply::paused_stream(answerLines(answer, closes));
        if (arguments.size() > 1) {
            const FakeReply builderTurn =
                FakeReply::stream(answerLines(std::string("Noted.\n---\n") + arguments[1], closes));
            server.on("POST", "/api/generate", [held, builderTurn](const ReceivedRequest& request) {
                return isBuilderTurn(request) ? builderTurn : held;
            });
        } else {
            server.on("POST", "/api/generate", held);
        }
    }
    std::cout << "ready" << std::endl;
    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "release") {
            server.end_silences();
        } else if (command == "hold") {
            server.hold_again();
        } else if (command == "prompts") {
            for (const auto& request : server.requests()) {
                if (request.target == "/api/generate") {
                    std::cout << request.body << '\n';
                }
            }
            std::cout << "end" << std::endl;
        }
    }
    return 0;
}
