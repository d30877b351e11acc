// The Ollama readiness checks against the shared fake Ollama server on
// 127.0.0.1 and executables and command lookups made by the test.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include "features/models/ollama_setup_service.hpp"
#include "fake_http_server.hpp"
#include "fake_ollama_server.hpp"
#include "wait_for_task.hpp"

namespace {

using quillfen::testing::FakeOllamaServer;
using quillfen::testing::FakeReply;

class OllamaSetup : public ::testing::Test {
protected:
    // A service that finds no executable unless told, and whose command lookup
    // is a script of the test.
    OllamaSetupService service(QStringList executables = {}, const QString& lookupOutput = {}, int lookupExit = 1) {
        const QString lookup = dir.filePath("lookup.sh");
        QFile script(lookup);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%1'\nexit %2\n").arg(lookupOutput).arg(lookupExit).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return OllamaSetupService({baseUrl, std::move(executables), lookup});
    }
    QString installedExecutable() {
        const QString path = dir.filePath("ollama");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    FakeOllamaServer server;
    // Where the service looks for the server: the fake one unless a test
    // wants none to answer.
    QString baseUrl = QString::fromStdString(server.base_url());
    QTemporaryDir dir;
};

TEST_F(OllamaSetup, AReadyServerListsItsModelsWithoutLatest) {
    server.on("GET", "/api/tags",
              FakeReply::body(200, R"({"models":[{"name":"llama3.2:latest","size":1},{"name" : "qwen2.5-coder:7b"}]})"));
    auto ready = service({dir.filePath("missing"), installedExecutable()});
    const OllamaStatus status = waitForTask(ready.getStatus());
    EXPECT_EQ(status, (OllamaStatus{true, true, {"llama3.2", "qwen2.5-coder:7b"}}));
    EXPECT_TRUE(status.isReady());
    EXPECT_EQ(status.errorMessage(), "");
}

TEST_F(OllamaSetup, AStatusCheckOutlivesItsService) {
    server.on("GET", "/api/tags", FakeReply::body(200, R"({"models":[{"name":"llama3.2:latest"}]})"));
    auto owned = std::make_unique<OllamaSetupService>(service({installedExecutable()}));
    QCoro::Task<OllamaStatus> checking = owned->getStatus();
    owned.reset();  // as when the screen that asked is closed mid-check
    EXPECT_EQ(waitForTask(std::move(checking)), (OllamaStatus{true, true, {"llama3.2"}}));
}

// Whatever it answers, a server on the port is there and running: an
// error of its model list is no sign that it is missing.
TEST_F(OllamaSetup, AServerAnsweringWithAnErrorIsInstalledAndRunning) {
    for (int status : {404, 500}) {
        server.on("GET", "/api/tags", FakeReply::body(status, "not here"));
        auto answering = service();
        EXPECT_TRUE(waitForTask(answering.isOllamaRunning()));
        EXPECT_TRUE(waitForTask(answering.getInstalledModels()).isEmpty());
        const OllamaStatus found = waitForTask(answering.getStatus());
        EXPECT_EQ(found, (OllamaStatus{true, true, {}, status}));
        EXPECT_EQ(found.errorMessage(),
                  QStringLiteral("Ollama is running but could not list its models (HTTP %1). Restart Ollama, then "
                                 "check again.")
                      .arg(status));
    }
}

TEST_F(OllamaSetup, AProgramWithoutAnAnsweringServerIsNotRunning) {
    baseUrl = FakeHttpServer::refusingBaseUrl();
    auto notRunning = service({installedExecutable()});
    EXPECT_FALSE(waitForTask(notRunning.isOllamaRunning()));
    const OllamaStatus status = waitForTask(notRunning.getStatus());
    EXPECT_EQ(status, (OllamaStatus{true, false, {}}));
    EXPECT_EQ(status.errorMessage(), "Ollama is installed but not running.");
}

TEST_F(OllamaSetup, NoProgramAndNoAnsweringServerIsNotInstalled) {
    baseUrl = FakeHttpServer::refusingBaseUrl();
    auto absent = service();
    const OllamaStatus status = waitForTask(absent.getStatus());
    EXPECT_EQ(status, OllamaStatus{});
    EXPECT_EQ(status.errorMessage(), "Ollama is not installed on your system.");
}

// A server in a container, under a service account or another prefix: no
// program this application can find, and yet it answers.
TEST_F(OllamaSetup, AServerThatAnswersIsInstalledAndRunningWithoutAProgramOnThePath) {
    server.on("GET", "/api/tags", FakeReply::body(200, R"({"models":[{"name":"llama3.2:latest"}]})"));
    const OllamaStatus status = waitForTask(service().getStatus());
    EXPECT_EQ(status, (OllamaStatus{true, true, {"llama3.2"}}));
    EXPECT_TRUE(status.isReady());
    EXPECT_EQ(server.requests().size(), 1u) << "the model list is read from the same answer";
}

TEST_F(OllamaSetup, TheCommandLookupCountsOnlyWhenItPrintsSomething) {
    EXPECT_TRUE(waitForTask(service({}, "/somewhere/ollama", 0).isOllamaInstalled()));
    EXPECT_FALSE(waitForTask(service({}, "", 0).isOllamaInstalled()));
    EXPECT_FALSE(waitForTask(service({}, "/somewhere/ollama", 1).isOllamaInstalled()));
}

TEST_F(OllamaSetup, NoModelsIsNotReady) {
    server.on("GET", "/api/tags", FakeReply::body(200, R"({"models":[]})"));
    const OllamaStatus status = waitForTask(service({installedExecutable()}).getStatus());
    EXPECT_FALSE(status.isReady());
    EXPECT_EQ(status.errorMessage(), "No models are installed. Pull a model to get started.");
}

// A list that cannot be read whole is read as far as it goes: an entry
// without a name is left out, a body that is no list holds no model.
TEST_F(OllamaSetup, AModelListIsReadAsFarAsItGoes) {
    const std::vector<std::pair<QByteArray, QStringList>> table{
        {R"({"models":[{"name":5},"not an object",{"name":"llama3.2:latest"}]})", {"llama3.2"}},
        {R"({"error":"busy"})", {}},
        {"<html>", {}},
    };
    for (const auto& [body, models] : table) {
        server.on("GET", "/api/tags", FakeReply::body(200, body.toStdString()));
        auto answering = service();
        EXPECT_EQ(waitForTask(answering.getInstalledModels()), models) << body.toStdString();
        EXPECT_EQ(waitForTask(answering.getStatus()), (OllamaStatus{true, true, models})) << body.toStdString();
    }
}

}  // namespace
