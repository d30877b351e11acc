# The application's objects, each made once over the parts tests replace,
# and the process's one set of them.
list(APPEND APP_SOURCES
  app/wiring/part.hpp app/wiring/app_parts.hpp
  app/wiring/app_objects.hpp app/wiring/app_objects.cpp
  app/wiring/application_objects.hpp app/wiring/application_objects.cpp
  app/wiring/context_builder_services.cpp
  app/wiring/local_data_deletion_steps.cpp
  app/wiring/session_chat_context.hpp app/wiring/session_chat_context.cpp
  app/wiring/objects_for_qml.hpp app/wiring/objects_for_qml.cpp
)

# How every QML engine of the application is set up, and its window.
list(APPEND APP_SOURCES app/qml_engine_setup.hpp app/qml_engine_setup.cpp)

list(APPEND APP_QML app/qml/AppWindow.qml)

# Start-up, navigation and analytics.
list(APPEND APP_SOURCES
  app/analytics/analytics_options.cpp app/analytics/analytics_service.hpp
  app/analytics/local_analytics_recorder.hpp app/analytics/local_analytics_recorder.cpp
  app/navigation/navigator.hpp app/navigation/navigator.cpp
  app/navigation/route_logger.hpp app/navigation/route_logger.cpp
  app/startup/asset_root.hpp app/startup/asset_root.cpp
  app/startup/embedding_model.hpp app/startup/embedding_model.cpp
  app/startup/framework_message_filter.hpp app/startup/framework_message_filter.cpp
  app/startup/large_allocations.hpp app/startup/large_allocations.cpp
  app/startup/startup.hpp app/startup/startup.cpp
)
