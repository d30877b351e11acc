/*
 * Builds the model list once, when the routes are set, and checks each generate request against a
 * copy of the same names, so changing the caller's list later has no effect.
 */
#include "fake_ollama_models.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void serveInstalledModels(FakeHttpServer& server, const QStringList& installed, ScriptedResponse answer) {
    QJsonArray models;
    for (const QString& name : installed) {
        models.append(QJsonObject{{QStringLiteral("name"), name}});
    }
    server.route("/api/tags", ScriptedResponse{
                                  200, {}, {QJsonDocument(QJsonObject{{QStringLiteral("models"), models}}).toJson()}});
    server.route("/api/generate", [installed, answer = std::move(answer)](const RecordedRequest& request) {
        const QString model = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("model")).toString();
        // An installed name must carry its tag to match: a request for "tiny" is looked up as
        // "tiny:latest", so an entry "tiny" would not be found.
        const QString resolved = model.contains(QLatin1Char(':')) ? model : model + QStringLiteral(":latest");
        if (installed.contains(resolved)) {
            return answer;
        }
        const QJsonObject error{{QStringLiteral("error"),
                                 QStringLiteral("model \"%1\" not found, try pulling it first").arg(model)}};
        return ScriptedResponse{404, {}, {QJsonDocument(error).toJson(QJsonDocument::Compact)}};
    });
}
