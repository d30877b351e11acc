#pragma once
// The chat's whole road for an end-to-end test or a benchmark: the real
// native core (started once per process, with the shipped embedding model),
// the real Ollama client of the UI against the shared fake Ollama server,
// the real context panel objects and router synchronisation, and a store on
// a temporary root whose sources the core reads.

#include <QString>
#include <memory>

#include "app/wiring/app_objects.hpp"
#include "chat_context_panel.hpp"
#include "fake_ollama_server.hpp"
#include "temp_store_root.hpp"

class ChatRoad {
public:
    // answerPieces: the lines of every /api/generate answer.
    explicit ChatRoad(std::vector<std::string> answerPieces);

    // Stores a snippet source and includes it in the context panel.
    void addSource(const QString& id, const QString& name, const QString& content);

    // The prompts of the /api/generate requests received so far.
    QStringList generatedPrompts();

    TempStoreRoot root;
    quillfen::testing::FakeOllamaServer server;
    AppObjects objects;
    ChatContextPanel panel{objects, root};
};

// One line of a streamed Ollama answer; the final one (done) says why the
// server stopped, as the server does.
std::string ollamaLine(const std::string& text, bool done = false, const std::string& doneReason = "stop");
