#pragma once
// Usage analytics. This build has no remote analytics service: the local
// recorder keeps every event and screen view in memory (for tests) and
// prints one debug line each. The analytics project's options are build
// settings (BREVANTIS_ANALYTICS_* in CMake), empty unless set.

#include <QDebug>
#include <QList>
#include <QString>
#include <QVariantMap>

struct AnalyticsOptions {
    QString apiKey;
    QString applicationId;
    QString senderId;
    QString projectId;
    QString storageBucket;
    QString bundleId;

    // The options this build was configured with.
    static AnalyticsOptions fromBuild();
};

struct AnalyticsEvent {
    QString name;
    QVariantMap parameters;
};

class AnalyticsService {
public:
    explicit AnalyticsService(AnalyticsOptions options) : options_(std::move(options)) {}
    virtual ~AnalyticsService() = default;

    void logAppOpen() { log(QStringLiteral("app_open")); }
    void logNewChat() { log(QStringLiteral("new_chat")); }
    // Virtual so that screen tests can record the choices they make.
    virtual void logProviderSwitch(const QString& provider) {
        log(QStringLiteral("provider_switch"), {{QStringLiteral("provider"), provider}});
    }
    // The navigation observer's report of a page being shown.
    void logScreenView(const QString& screen) {
        log(QStringLiteral("screen_view"), {{QStringLiteral("screen_name"), screen}});
    }

    const QList<AnalyticsEvent>& events() const { return events_; }
    const AnalyticsOptions& options() const { return options_; }

private:
    void log(const QString& name, const QVariantMap& parameters = {}) {
        events_.append({name, parameters});
        qDebug().noquote() << QStringLiteral("analytics: ") + name << parameters;
    }

    AnalyticsOptions options_;
    QList<AnalyticsEvent> events_;
};
