/*
 * Gives the settings page its texts, its switch and the deletion of local data. The version text
 * is built once, in the constructor, and the switch signals only real changes. The deletion is a
 * coroutine that reports by signal: allDataDeleted() on success, else errorTextChanged() and
 * failed().
 */
#include "features/settings/settings.hpp"

#include <QPointer>
#include <QUrl>

#include "core/errors/failure_text.hpp"
#include "features/models/data/service_endpoints.hpp"

namespace {

QString withoutScheme(ModelService service) {
    return QUrl(ServiceEndpoints::apiKeyPage(service)).toString(QUrl::RemoveScheme).mid(2);
}

QString versionTextOf(const PackageInfo* package) {
    if (!package) {
        return {};
    }
    return QStringLiteral("Version ") + package->version() + QStringLiteral(" (build ") + package->buildNumber() + u')';
}

}  // namespace

Settings::Settings(std::shared_ptr<const PackageInfo> package, std::shared_ptr<LocalDataDeletion> deletion,
                   QObject* parent)
    : QObject(parent), versionText_(versionTextOf(package.get())), deletion_(std::move(deletion)) {}

void Settings::setMcpOnly(bool on) {
    if (on != mcpOnly_) {
        mcpOnly_ = on;
        emit mcpOnlyChanged();
    }
}

QString Settings::claudeKeyPage() { return withoutScheme(ModelService::claude); }
QString Settings::geminiHost() { return QUrl(ServiceEndpoints::apiKeyPage(ModelService::gemini)).host(); }
QString Settings::openAiKeyPage() { return withoutScheme(ModelService::gpt); }

void Settings::deleteAllData() { deleteAndTell(); }

QCoro::Task<> Settings::deleteAndTell() {
    // This object may be destroyed during the await; the QPointer is null then, and no member may
    // be touched.
    QPointer<Settings> self(this);
    // The coroutine holds its own reference, so the deletion can finish even if this object is
    // gone.
    const std::shared_ptr<LocalDataDeletion> deletion = deletion_;
    QString failure;
    try {
        co_await deletion->run();
    } catch (...) {
        failure = asyncErrorText(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    if (!failure.isEmpty()) {
        self->errorText_ = failure;
        emit self->errorTextChanged();
        emit self->failed(failure);
        co_return;
    }
    emit self->allDataDeleted();
}
