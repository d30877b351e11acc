// The local model server for the end-to-end run: the shared fake on
// 127.0.0.1:11434 (inside the run's own network namespace) with one
// installed model whose answers stream in several pieces. Prints "ready"
// once it listens and serves until its standard input closes.

#include <iostream>
#include <string>

#include "fake_ollama_server.hpp"

using quillfen::testing::FakeOllamaServer;
using quillfen::testing::FakeReply;

int main(int argc, char** argv) {
    const std::string answer = argc > 1 ? argv[1] : "The fake model answers.";
    FakeOllamaServer server(11434);
    server.on("GET", "/api/tags",
              FakeReply::body(200, R"({"models":[{"name":"llama3.2:latest","size":2019393189}]})"));
    std::vector<std::string> lines;
    for (const std::string& word : {answer.substr(0, answer.size() / 2), answer.substr(answer.size() / 2)}) {
        lines.push_back(R"({"model":"llama3.2","response":")" + word + R"(","done":false})" "\n");
    }
    lines.push_back(R"({"model":"llama3.2","response":"","done":true,"done_reason":"stop"})" "\n");
    server.on("POST", "/api/generate", FakeReply::stream(lines));
    std::cout << "ready" << std::endl;
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
    return 0;
}
