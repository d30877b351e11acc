// The local model server for the end-to-end run: the shared fake on
// 127.0.0.1:11434 (inside the run's own network namespace) with one
// installed model whose answers stream in two pieces. The first answer holds
// after its first piece until the run says "release"; later answers stream
// at once, until the run says "hold" again. Prints "ready" once it listens; on "prompts" it prints the body of
// every answer request so far, one a line, then "end". Serves until its
// standard input closes.
//
// Usage: fake_ollama [ANSWER [DOCUMENT]]. With a DOCUMENT, a context builder
// turn (its prompt holds the user's input) is answered at once with a short
// reply and DOCUMENT after the builder's "---" separator, and only the other
// answers (the summaries of a save) hold until "release".

#include <cstdio>
#include <iostream>
#include <string>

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

// The answer's lines as the server streams them: the text in two pieces, then the end.
std::vector<std::string> answerLines(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& piece : {text.substr(0, text.size() / 2), text.substr(text.size() / 2)}) {
        lines.push_back(R"({"model":"llama3.2","response":)" + jsonString(piece) + R"(,"done":false})" "\n");
    }
    lines.push_back(R"({"model":"llama3.2","response":"","done":true,"done_reason":"stop"})" "\n");
    return lines;
}

bool isBuilderTurn(const ReceivedRequest& request) { return request.body.find("USER INPUT:") != std::string::npos; }

}  // namespace

int main(int argc, char** argv) {
    const std::string answer = argc > 1 ? argv[1] : "The fake model answers.";
    FakeOllamaServer server(11434);
    server.on("GET", "/api/tags",
              FakeReply::body(200, R"({"models":[{"name":"llama3.2:latest","size":2019393189}]})"));
    const FakeReply held = FakeReply::paused_stream(answerLines(answer));
    if (argc > 2) {
        const FakeReply builderTurn = FakeReply::stream(answerLines(std::string("Noted.\n---\n") + argv[2]));
        server.on("POST", "/api/generate", [held, builderTurn](const ReceivedRequest& request) {
            return isBuilderTurn(request) ? builderTurn : held;
        });
    } else {
        server.on("POST", "/api/generate", held);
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
