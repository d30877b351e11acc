#pragma once
// The platform services the application reaches the system through (file
// panels, analytics, key storage, directories, ...), each registered once
// under its own name by the desktop host before any QML or start-up code
// runs. They are plain C++ interfaces called directly: the host and the
// application share one process.

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "core/errors/plain_exception.hpp"

class PlatformService {
public:
    virtual ~PlatformService() = default;
};

class PlatformRegistry {
public:
    // The process's registry, filled by the host.
    static PlatformRegistry& instance();

    // Registers service under Service::registrationName; a name is taken once.
    template <class Service>
    void add(std::shared_ptr<Service> service) {
        addNamed(Service::registrationName, std::move(service));
    }
    // Throws PlainException naming the service when none is registered.
    template <class Service>
    std::shared_ptr<Service> get() const {
        return std::dynamic_pointer_cast<Service>(named(Service::registrationName));
    }

    // The registered names, in the order of registration.
    QStringList names() const;
    void clear() { services_.clear(); }

private:
    void addNamed(const QString& name, std::shared_ptr<PlatformService> service);
    std::shared_ptr<PlatformService> named(const QString& name) const;

    std::vector<std::pair<QString, std::shared_ptr<PlatformService>>> services_;
};
