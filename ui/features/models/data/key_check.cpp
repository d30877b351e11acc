/*
 * Judges from a reply's status and body whether a service accepts a key. An error that names the
 * key is looked for before the status, because Gemini reports an invalid key with 400, which
 * otherwise counts as working.
 */
#include "features/models/data/key_check.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace KeyCheck {
namespace {

QJsonObject errorObject(const QByteArray& body) {
    // A body that is not JSON, or has no error, gives an empty object, in which the later lookups
    // find nothing.
    return QJsonDocument::fromJson(body).object().value(QStringLiteral("error")).toObject();
}

bool reportsInvalidKey(ModelService service, const QJsonObject& error) {
    switch (service) {
        case ModelService::claude:
            return error.value(QStringLiteral("type")).toString() == QLatin1String("authentication_error");
        case ModelService::gpt:
            return error.value(QStringLiteral("code")).toString() == QLatin1String("invalid_api_key");
        case ModelService::gemini:
            // The reason may stand in any of the details, so they are all searched.
            for (const QJsonValue detail : error.value(QStringLiteral("details")).toArray()) {
                if (detail.toObject().value(QStringLiteral("reason")).toString() == QLatin1String("API_KEY_INVALID")) {
                    return true;
                }
            }
            return false;
        case ModelService::ollama: return false;
    }
    return false;
}

bool statusMeansWorking(int status, const QJsonObject& error) {
    switch (status) {
        // A faulty request (400) or too many of them (429) does not speak against the key.
        case 200:
        case 400:
        case 429: return true;
        case 401:
        case 403: return false;
        default:
            // So 404 counts as working, and 500 only with this error type.
            return error.value(QStringLiteral("type")).toString() == QLatin1String("invalid_request_error") ||
                   (status >= 200 && status <= 499);
    }
}

}  // namespace

bool keyWorks(ModelService service, const Answer& answer) {
    if (!answer.status) {
        return false;
    }
    const QJsonObject error = errorObject(answer.body);
    if (reportsInvalidKey(service, error)) {
        return false;
    }
    if (service == ModelService::gemini) {
        // Judged more strictly than the others: 429 does not count as working here.
        return *answer.status == 200 || *answer.status == 400;
    }
    return statusMeansWorking(*answer.status, error);
}

}  // namespace KeyCheck
