#pragma once
// Finds out whether a local Ollama server is installed, running and has
// models. It only observes: every failure becomes "not installed", "not
// running" or an empty model list, never an error. A server that answers at
// all, with any status, is installed and running.

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct OllamaStatus {
    // An executable was found, or the server answered.
    bool isInstalled = false;
    bool isRunning = false;
    QStringList models;  // without ":latest"
    // The status with which a running server refused its model list; 0 when
    // it gave the list (or did not answer).
    int modelListStatus = 0;

    bool isReady() const { return isInstalled && isRunning && !models.isEmpty(); }
    // What stands in the way, or the empty text when ready.
    QString errorMessage() const;

    bool operator==(const OllamaStatus&) const = default;
};

class OllamaSetupService {
public:
    struct Settings {
        QString baseUrl;                // the local server
        QStringList executablePaths;    // checked in order
        QString commandLookup;          // run with the single argument "ollama"
    };
    static Settings defaultSettings();

    explicit OllamaSetupService(Settings settings = defaultSettings());

    QCoro::Task<OllamaStatus> getStatus();
    QCoro::Task<bool> isOllamaInstalled();
    QCoro::Task<bool> isOllamaRunning();
    QCoro::Task<QStringList> getInstalledModels();

private:
    Settings settings_;
    std::shared_ptr<QNetworkAccessManager> client_;
};
