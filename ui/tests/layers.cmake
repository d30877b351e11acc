# The UI's layers hold: a library's files reach the headers of the folders it
# uses (core, bridge, features/<name>) and fail to compile when they include
# a header of any other.
include(${CMAKE_SOURCE_DIR}/cmake/LayerProbes.cmake)
add_layer_probes(TARGET_PREFIX ui_ NAME_PREFIX ui_ USED_PATTERN "^(features/)?[^/]+"
                 SOURCE_ROOT ${CMAKE_SOURCE_DIR}/ui LABELS ui layers CASES
  # library          header                                               allowed
  "core              bridge/records.hpp                                   no"
  "core              features/models/data/service_endpoints.hpp           no"
  "core              app/wiring/app_objects.hpp                           no"
  "bridge            core/utils/real_text.hpp                             yes"
  "bridge            features/chat/data/conversation_index.hpp            no"
  "bridge            app/wiring/app_objects.hpp                           no"
  "models            core/utils/real_text.hpp                             yes"
  "models            features/chat/data/conversation_index.hpp            no"
  "models            features/context_panel/context_session.hpp           no"
  "models            features/settings/settings.hpp                       no"
  "models            features/context_builder/context_builder.hpp         no"
  "models            app/wiring/app_objects.hpp                           no"
  "context_panel     core/utils/real_text.hpp                             yes"
  "context_panel     bridge/records.hpp                                   yes"
  "context_panel     features/chat/data/conversation_index.hpp            no"
  "context_panel     features/context_builder/context_builder.hpp         no"
  "context_panel     features/settings/settings.hpp                       no"
  "context_panel     app/wiring/app_objects.hpp                           no"
  "chat              core/utils/real_text.hpp                             yes"
  "chat              bridge/records.hpp                                   yes"
  "chat              features/models/domain/message.hpp                   yes"
  "chat              features/context_panel/domain/context_source.hpp     yes"
  "chat              features/context_builder/context_builder.hpp         no"
  "chat              features/settings/settings.hpp                       no"
  "chat              app/wiring/app_objects.hpp                           no"
  "context_builder   core/utils/real_text.hpp                             yes"
  "context_builder   features/models/domain/message.hpp                   yes"
  "context_builder   features/context_panel/domain/context_source.hpp     yes"
  "context_builder   features/chat/presentation/chat_list_rows.hpp        yes"
  "context_builder   features/settings/settings.hpp                       no"
  "context_builder   app/wiring/app_objects.hpp                           no"
  "settings          core/utils/real_text.hpp                             yes"
  "settings          features/models/domain/message.hpp                   yes"
  "settings          features/chat/data/conversation_index.hpp            no"
  "settings          features/context_panel/context_session.hpp           no"
  "settings          features/context_builder/context_builder.hpp         no"
  "settings          app/wiring/app_objects.hpp                           no")

# The application reaches its own folder and the libraries it links, not the
# rest of ui/ (the tests' support, for one).
add_layer_probes(NAME_PREFIX ui_ USED_PATTERN "^[^/]+" SOURCE_ROOT ${CMAKE_SOURCE_DIR}/ui LABELS ui layers CASES
  # target header                            allowed
  "App  app/wiring/app_objects.hpp      yes"
  "App  tests/support/fake_scheduler.hpp  no")
