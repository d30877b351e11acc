#pragma once
// The version and build number this program was built with.

#include "core/platform/platform_services.hpp"

class BuildPackageInfo : public PackageInfo {
public:
    QString version() const override { return QStringLiteral(BREVANTIS_VERSION); }
    QString buildNumber() const override { return QStringLiteral(BREVANTIS_BUILD_NUMBER); }
};
