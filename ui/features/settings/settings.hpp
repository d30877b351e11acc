#pragma once
// What the settings page holds beyond the key cards: the MCP-only switch
// (kept for the run only; nothing else reads it), the version text from
// the package information (empty when the platform has none), the services' key pages as the page
// writes them (without a scheme: the whole address or only the host), and
// deleting all local data.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "core/platform/platform_services.hpp"
#include "core/presentation/from_application.hpp"
#include "features/settings/local_data_deletion.hpp"

class QJSEngine;
class QQmlEngine;

class Settings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool mcpOnly READ mcpOnly WRITE setMcpOnly NOTIFY mcpOnlyChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QString claudeKeyPage READ claudeKeyPage CONSTANT)
    Q_PROPERTY(QString geminiHost READ geminiHost CONSTANT)
    Q_PROPERTY(QString openAiKeyPage READ openAiKeyPage CONSTANT)
    // Why deleting all data failed last; empty when it has not.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    // QML's one instance is the application's own.
    static Settings* create(QQmlEngine*, QJSEngine*) { return FromApplication<Settings>::forQml(); }

    // package: none when the platform cannot tell the version.
    Settings(std::shared_ptr<const PackageInfo> package, std::shared_ptr<LocalDataDeletion> deletion,
             QObject* parent = nullptr);

    bool mcpOnly() const { return mcpOnly_; }
    Q_INVOKABLE void setMcpOnly(bool on);
    // "Version " + version + " (build " + build number + ")".
    QString versionText() const { return versionText_; }
    static QString claudeKeyPage();
    static QString geminiHost();
    static QString openAiKeyPage();
    QString errorText() const { return errorText_; }

    // allDataDeleted() once done, else the failure as errorText and failed().
    Q_INVOKABLE void deleteAllData();

signals:
    void mcpOnlyChanged();
    void allDataDeleted();
    void errorTextChanged();
    void failed(const QString& message);

private:
    QCoro::Task<> deleteAndTell();

    bool mcpOnly_ = true;
    QString versionText_;
    QString errorText_;
    std::shared_ptr<LocalDataDeletion> deletion_;
};
