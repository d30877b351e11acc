# The UI's layers hold for QML too: a library's QML reaches the modules of the
# folders it uses (Brevantis.Core, Brevantis.Models...) and fails qmllint when
# it imports the module of any other, the application's included.
include(${CMAKE_SOURCE_DIR}/cmake/QmlLayerProbes.cmake)
add_qml_layer_probes(NAME_PREFIX ui_ SOURCE_ROOT ${CMAKE_SOURCE_DIR}/ui LABELS ui layers CASES
  # library          used folder                type                    allowed
  "core              features/models            ModelPicker             no"
  "core              features/chat              ChatInput               no"
  "core              app                        AppWindow               no"
  "models            core                       Icon                    yes"
  "models            features/chat              ChatInput               no"
  "models            features/context_panel     ContextPanel            no"
  "models            features/settings          SettingsCard            no"
  "models            features/context_builder   ContextDocumentPanel    no"
  "models            app                        AppWindow               no"
  "context_panel     core                       Icon                    yes"
  "context_panel     features/models            ModelPicker             no"
  "context_panel     features/chat              ChatInput               no"
  "context_panel     features/context_builder   ContextDocumentPanel    no"
  "context_panel     features/settings          SettingsCard            no"
  "context_panel     app                        AppWindow               no"
  "chat              core                       Icon                    yes"
  "chat              features/models            ModelPicker             yes"
  "chat              features/context_panel     ContextPanel            yes"
  "chat              features/context_builder   ContextDocumentPanel    no"
  "chat              features/settings          SettingsCard            no"
  "chat              app                        AppWindow               no"
  "context_builder   core                       Icon                    yes"
  "context_builder   features/models            ModelPicker             yes"
  "context_builder   features/context_panel     ContextPanel            yes"
  "context_builder   features/chat              ChatListItem            yes"
  "context_builder   features/settings          SettingsCard            no"
  "context_builder   app                        AppWindow               no"
  "settings          core                       Icon                    yes"
  "settings          features/models            ModelPicker             yes"
  "settings          features/chat              ChatInput               no"
  "settings          features/context_panel     ContextPanel            no"
  "settings          features/context_builder   ContextDocumentPanel    no"
  "settings          app                        AppWindow               no")
