/*
 * Joins the probe's reports and the model selection into the banner's two properties.
 */
#include "features/models/connectivity.hpp"

Connectivity::Connectivity(std::shared_ptr<ConnectivityProbe> probe, std::shared_ptr<ModelSelection> selection,
                           QObject* parent)
    : QObject(parent),
      selection_(std::move(selection)),
      service_(std::move(probe)) {
    connect(&service_, &ConnectivityService::connectivityChanged, this, [this](bool online) {
        // online_ starts out empty, so the first report differs from it even when it says true.
        if (online_ != online) {
            online_ = online;
            emit onlineChanged();
        }
    });
    connect(selection_.get(), &ModelSelection::selectionChanged, this, &Connectivity::ollamaSelectedChanged);
    // Started after the connection above, so that no early report is missed.
    service_.startMonitoring();
}

bool Connectivity::ollamaSelected() const { return selection_->selection().service == ModelService::ollama; }

void Connectivity::selectOllama() { selection_->selectOllama(); }
