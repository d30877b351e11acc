#include "app/qml_types/context_panel_types.hpp"

#include "app/providers/context_providers.hpp"

AppDeferredTap::AppDeferredTap(QObject* parent)
    : DeferredTap(ProviderContainer::root().read(schedulerProvider), parent) {}
