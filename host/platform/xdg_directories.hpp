#pragma once
// The standard directories on a freedesktop system, both private to the user
// (0700): temporary files go to the user's own cache directory rather than
// the shared /tmp, so that no other user can place files the application
// then loads; application support is the user's XDG data directory.

#include "core/platform/platform_services.hpp"

class XdgDirectories : public StandardDirectories {
public:
    QString temporaryDirectory() override;
    QString applicationSupportDirectory() override;
};
