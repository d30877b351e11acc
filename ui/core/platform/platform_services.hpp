#pragma once
// The platform services besides key storage (core/services/secure_key_store.hpp)
// and analytics (core/platform/usage_analytics.hpp), as the application calls
// them.

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

#include "core/platform/platform_registry.hpp"

// File open and save panels; none when the user cancels.
class FilePanels : public PlatformService {
public:
    static inline const QString registrationName = QStringLiteral("brevantis.file_panels");

    virtual QCoro::Task<std::optional<QUrl>> chooseFileToOpen(QString title) = 0;
    virtual QCoro::Task<std::optional<QUrl>> chooseFileToSave(QString title, QString suggestedName) = 0;
};

// On-device inference of an ONNX model.
class OnDeviceInference : public PlatformService {
public:
    static inline const QString registrationName = QStringLiteral("brevantis.onnx_inference");

    // The outputs by name; throws PlainException when the model cannot run.
    virtual QVariantMap evaluate(const QString& modelPath, const QVariantMap& inputs) = 0;
};

// The application package's version and build number.
class PackageInfo : public PlatformService {
public:
    static inline const QString registrationName = QStringLiteral("brevantis.package_info");

    virtual QString version() const = 0;
    virtual QString buildNumber() const = 0;
};

// The standard directories; each exists once asked for.
class StandardDirectories : public PlatformService {
public:
    static inline const QString registrationName = QStringLiteral("brevantis.directories");

    virtual QString temporaryDirectory() = 0;
    virtual QString applicationSupportDirectory() = 0;
};

// Opening a URL with the system's handler.
class UrlOpener : public PlatformService {
public:
    static inline const QString registrationName = QStringLiteral("brevantis.url_opener");

    virtual bool canOpen(const QUrl& url) const = 0;
    // False when the URL cannot be opened or the system refused it.
    virtual bool open(const QUrl& url) = 0;
};
