/*
 * Registers with FromApplication a maker for each object the QML side takes, nearly all through
 * one template over AppObjects' getters.
 */
#include "app/wiring/objects_for_qml.hpp"

#include "app/wiring/application_objects.hpp"
#include "core/presentation/from_application.hpp"
#include "features/models/service_pages.hpp"

namespace {

template <class T>
void provide(std::shared_ptr<T> (AppObjects::*object)()) {
    // Only the getter's address is captured: applicationObjects() is asked at each call, so a
    // process whose objects were begun anew gives the new ones.
    FromApplication<T>::provide([object] { return (applicationObjects().*object)(); });
}

}  // namespace

void provideObjectsForQml() {
    provide(&AppObjects::scheduler);
    provide(&AppObjects::conversations);
    provide(&AppObjects::chatSession);
    provide(&AppObjects::contextSession);
    provide(&AppObjects::contextBuilder);
    provide(&AppObjects::modelSelection);
    provide(&AppObjects::apiKeys);
    provide(&AppObjects::ollamaSetup);
    provide(&AppObjects::connectivity);
    provide(&AppObjects::settings);
    FromApplication<ExternalPages>::provide([] { return std::make_shared<ExternalPages>(serviceExternalPages()); });
}
