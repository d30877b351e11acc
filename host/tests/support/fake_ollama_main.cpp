// The local model server for the end-to-end run: the shared fake on
// 127.0.0.1:11434 (inside the run's own network namespace) with one
// installed model whose answers stream in two pieces. The first answer holds
// after its first piece until the run says "release"; later answers stream
// at once. Prints "ready" once it listens; on "prompts" it prints the body of
// every answer request so far, one a line, then "end". Serves until its
// standard input closes.
//
// With "--long-line N" instead of an answer, every answer is one line whose
// response is N letters with no space, streamed at once: a huge answer that
// stays below the client's line limit.

#include <iostream>
#include <string>
#include <vector>

#include "fake_ollama_server.hpp"

using quillfen::testing::FakeOllamaServer;
using quillfen::testing::FakeReply;

namespace {

std::string answerLine(const std::string& text) {
    return R"({"model":"llama3.2","response":")" + text + R"(","done":false})" "\n";
}

const std::string doneLine = R"({"model":"llama3.2","response":"","done":true,"done_reason":"stop"})" "\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    FakeOllamaServer server(11434);
    server.on("GET", "/api/tags",
              FakeReply::body(200, R"({"models":[{"name":"llama3.2:latest","size":2019393189}]})"));
    if (arguments.size() == 2 && arguments[0] == "--long-line") {
        const std::string letters(std::stoul(arguments[1]), 'x');
        server.on("POST", "/api/generate", FakeReply::stream({answerLine(letters), doneLine}));
    } else {
        const std::string answer = arguments.empty() ? "The fake model answers." : arguments[0];
        server.on("POST", "/api/generate",
                  FakeReply::paused_stream({answerLine(answer.substr(0, answer.size() / 2)),
                                            answerLine(answer.substr(answer.size() / 2)), doneLine}));
    }
    std::cout << "ready" << std::endl;
    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "release") {
            server.end_silences();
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
