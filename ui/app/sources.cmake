# Start-up, the root view and the application-wide state holders.
list(APPEND APP_SOURCES
  app/providers/context_providers.hpp app/providers/context_providers.cpp
  app/providers/service_providers.hpp app/providers/service_providers.cpp
  app/providers/store_providers.hpp app/providers/store_providers.cpp
)

# How every QML engine of the application is set up, and its window.
list(APPEND APP_SOURCES app/qml_engine_setup.hpp app/qml_engine_setup.cpp)
list(APPEND APP_QML app/qml/AppWindow.qml)
