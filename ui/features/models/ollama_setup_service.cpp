#include "features/models/ollama_setup_service.hpp"

#include <QCoroNetworkReply>
#include <QCoroProcess>
#include <QFileInfo>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <chrono>

#include "features/models/data/service_endpoints.hpp"

namespace {

constexpr int limitMs = 3000;

using Settings = OllamaSetupService::Settings;
using Client = std::shared_ptr<QNetworkAccessManager>;

// The checks below take what they need by value and never reach back into the
// service: a status check may still be running when the service is gone.

// What the server said to GET /api/tags: nothing (no answer in time), a
// status other than 200, or the model list's body.
struct ModelListAnswer {
    bool answered = false;
    int status = 0;
    QByteArray body;

    bool hasList() const { return answered && status == 200; }
};

QCoro::Task<ModelListAnswer> fetchModelList(QString baseUrl, Client client) {
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/api/tags")));
    request.setTransferTimeout(limitMs);
    std::unique_ptr<QNetworkReply> reply(client->get(request));
    co_await qCoro(reply.get()).waitForFinished();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        co_return ModelListAnswer{};
    }
    if (status.toInt() != 200) {
        co_return ModelListAnswer{true, status.toInt(), {}};
    }
    co_return ModelListAnswer{true, 200, reply->readAll()};
}

QCoro::Task<bool> installedWith(Settings settings) {
    for (const QString& path : settings.executablePaths) {
        if (QFileInfo::exists(path)) {
            co_return true;
        }
    }
    QProcess lookup;
    lookup.setProgram(settings.commandLookup);
    lookup.setArguments({QStringLiteral("ollama")});
    if (!co_await qCoro(lookup).start(QIODevice::ReadOnly, std::chrono::milliseconds(limitMs))) {
        co_return false;
    }
    if (!co_await qCoro(lookup).waitForFinished(std::chrono::milliseconds(limitMs))) {
        lookup.kill();
        lookup.waitForFinished();
        co_return false;
    }
    co_return lookup.exitStatus() == QProcess::NormalExit && lookup.exitCode() == 0 &&
        !lookup.readAllStandardOutput().isEmpty();
}

QCoro::Task<bool> runningWith(QString baseUrl, Client client) {
    const ModelListAnswer answer = co_await fetchModelList(std::move(baseUrl), std::move(client));
    co_return answer.answered;
}

QCoro::Task<QStringList> modelsWith(QString baseUrl, Client client) {
    const ModelListAnswer answer = co_await fetchModelList(std::move(baseUrl), std::move(client));
    co_return answer.hasList() ? OllamaSetupService::modelNamesIn(answer.body) : QStringList{};
}

// The server is asked first: one that answers is installed, wherever its
// program lives (a container, a service account, another prefix) and whether
// or not it is on this application's PATH. Only a silent server leaves the
// question of whether the program is there at all.
QCoro::Task<OllamaStatus> statusWith(Settings settings, Client client) {
    const ModelListAnswer answer = co_await fetchModelList(settings.baseUrl, client);
    if (answer.hasList()) {
        co_return OllamaStatus{true, true, OllamaSetupService::modelNamesIn(answer.body)};
    }
    if (answer.answered) {
        co_return OllamaStatus{true, true, {}, answer.status};
    }
    co_return OllamaStatus{co_await installedWith(settings), false, {}};
}

}  // namespace

QString OllamaStatus::errorMessage() const {
    if (!isInstalled) {
        return QStringLiteral("Ollama is not installed on your system.");
    }
    if (!isRunning) {
        return QStringLiteral("Ollama is installed but not running.");
    }
    if (modelListStatus != 0) {
        return QStringLiteral("Ollama is running but could not list its models (HTTP %1). Restart Ollama, then "
                              "check again.")
            .arg(modelListStatus);
    }
    if (models.isEmpty()) {
        return QStringLiteral("No models are installed. Pull a model to get started.");
    }
    return {};
}

OllamaSetupService::Settings OllamaSetupService::defaultSettings() {
    return {ServiceEndpoints::ollamaBaseUrl(),
            {QStringLiteral("/usr/local/bin/ollama"), QStringLiteral("/opt/homebrew/bin/ollama"),
             QStringLiteral("/usr/bin/ollama")},
            QStringLiteral("which")};
}

OllamaSetupService::OllamaSetupService(Settings settings)
    : settings_(std::move(settings)), client_(std::make_shared<QNetworkAccessManager>()) {
    client_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QCoro::Task<OllamaStatus> OllamaSetupService::getStatus() { return statusWith(settings_, client_); }

QCoro::Task<bool> OllamaSetupService::isOllamaInstalled() { return installedWith(settings_); }

QCoro::Task<bool> OllamaSetupService::isOllamaRunning() { return runningWith(settings_.baseUrl, client_); }

QCoro::Task<QStringList> OllamaSetupService::getInstalledModels() { return modelsWith(settings_.baseUrl, client_); }

QStringList OllamaSetupService::modelNamesIn(const QByteArray& body) {
    static const QRegularExpression namePattern(QStringLiteral("\"name\"\\s*:\\s*\"([^\"]+)\""));
    QStringList names;
    for (const QRegularExpressionMatch& match : namePattern.globalMatch(QString::fromUtf8(body))) {
        names.append(match.captured(1).remove(QStringLiteral(":latest")));
    }
    return names;
}
