#pragma once
// File open and save panels: Qt Quick's file dialog, shown modal over the
// application's windows from an engine of its own, made when a panel is
// first asked for (the service is registered before the application object
// exists).

#include <QQmlEngine>
#include <memory>

#include "core/platform/platform_services.hpp"

class QuickFilePanels : public FilePanels {
public:
    QCoro::Task<std::optional<QUrl>> chooseFileToOpen(QString title) override;
    QCoro::Task<std::optional<QUrl>> chooseFileToSave(QString title, QString suggestedName) override;

private:
    QCoro::Task<std::optional<QUrl>> choose(QVariantMap properties);

    std::unique_ptr<QQmlEngine> engine_;
};
