// The local model server for the end-to-end run: the shared fake on
// 127.0.0.1:11434 (inside the run's own network namespace) with one
// installed model whose answers stream in two pieces. The first answer holds
// after its first piece until the run says "release"; later answers stream
// at once. Prints "ready" once it listens; on "prompts" it prints the body of
// every answer request so far, one a line, then "end". Serves until its
// standard input closes. With "--without-closing-line" after the answer,
// every answer ends cleanly without the server's closing line, as when a
// proxy or the server itself closes a stream half-way.

#include <iostream>
#include <string>

#include "fake_ollama_server.hpp"

using quillfen::testing::FakeOllamaServer;
using quillfen::testing::FakeReply;

int main(int argc, char** argv) {
    const std::string answer = argc > 1 ? argv[1] : "The fake model answers.";
    const bool closes = !(argc > 2 && std::string(argv[2]) == "--without-closing-line");
    FakeOllamaServer server(11434);
    server.on("GET", "/api/tags",
              FakeReply::body(200, R"({"models":[{"name":"llama3.2:latest","size":2019393189}]})"));
    std::vector<std::string> lines;
    for (const std::string& word : {answer.substr(0, answer.size() / 2), answer.substr(answer.size() / 2)}) {
        lines.push_back(R"({"model":"llama3.2","response":")" + word + R"(","done":false})" "\n");
    }
    if (closes) {
        lines.push_back(R"({"model":"llama3.2","response":"","done":true,"done_reason":"stop"})" "\n");
    }
    server.on("POST", "/api/generate", FakeReply::paused_stream(lines));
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
