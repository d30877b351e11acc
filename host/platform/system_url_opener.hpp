#pragma once
// Opens web pages with the desktop's handler. Only http and https addresses
// with a host are handed on: any other scheme (file:, a custom handler)
// could start programs or open local files on the user's behalf.

#include "core/platform/platform_services.hpp"

class SystemUrlOpener : public UrlOpener {
public:
    bool canOpen(const QUrl& url) const override;
    bool open(const QUrl& url) override;
};
