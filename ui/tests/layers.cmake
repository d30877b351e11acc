# The UI's layers hold: a library's files reach the headers of the folders it
# uses (core, bridge, features/<name>) and fail to compile when they include
# a header of any other.
include(${CMAKE_SOURCE_DIR}/cmake/LayerProbes.cmake)
add_layer_probes(TARGET_PREFIX ui_ NAME_PREFIX ui_ USED_PATTERN "^(features/)?[^/]+"
                 SOURCE_ROOT ${CMAKE_SOURCE_DIR}/ui LABELS ui layers CASES
  # library   header                                          allowed
  "core       bridge/records.hpp                              no"
  "core       features/models/data/service_endpoints.hpp      no"
  "core       app/qml_types/core_types.hpp                    no"
  "bridge     core/utils/real_text.hpp                        yes"
  "bridge     features/chat/data/conversation_index.hpp       no"
  "bridge     app/qml_types/core_types.hpp                    no"
  "models     core/utils/real_text.hpp                        yes"
  "models     features/chat/data/conversation_index.hpp       no"
  "models     features/context_building/context_session.hpp   no"
  "models     features/settings/settings.hpp                  no"
  "models     app/qml_types/models_types.hpp                  no")
