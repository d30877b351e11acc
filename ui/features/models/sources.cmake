# Model services, keys, selection and the catalogue.
list(APPEND LIBRARY_SOURCES
  features/models/api_keys.hpp features/models/api_keys.cpp
  features/models/api_key_tester.hpp features/models/api_key_tester.cpp
  features/models/available_model_list_model.hpp features/models/available_model_list_model.cpp
  features/models/connectivity.hpp features/models/connectivity.cpp
  features/models/model_selection.hpp features/models/model_selection.cpp
  features/models/model_services.hpp features/models/model_services.cpp
  features/models/ollama_setup.hpp features/models/ollama_setup.cpp
  features/models/ollama_setup_service.hpp features/models/ollama_setup_service.cpp
  features/models/ollama_setup_view.hpp features/models/ollama_setup_view.cpp
  features/models/service_pages.hpp features/models/service_pages.cpp
  features/models/data/claude_provider.hpp features/models/data/claude_provider.cpp
  features/models/data/collect_response.hpp features/models/data/collect_response.cpp
  features/models/data/gemini_provider.hpp features/models/data/gemini_provider.cpp
  features/models/data/gpt_provider.hpp features/models/data/gpt_provider.cpp
  features/models/data/hosted_provider.hpp features/models/data/hosted_provider.cpp
  features/models/data/http_client_exception.hpp features/models/data/http_client_exception.cpp
  features/models/data/json_body.hpp
  features/models/data/key_check.hpp features/models/data/key_check.cpp
  features/models/data/model_provider.hpp features/models/data/model_provider.cpp
  features/models/data/model_repository_impl.hpp features/models/data/model_repository_impl.cpp
  features/models/data/ollama_error.hpp features/models/data/ollama_error.cpp
  features/models/data/ollama_model_list.hpp features/models/data/ollama_model_list.cpp
  features/models/data/ollama_provider.hpp features/models/data/ollama_provider.cpp
  features/models/data/provider_registry.hpp features/models/data/provider_registry.cpp
  features/models/data/requests_in_flight.hpp features/models/data/requests_in_flight.cpp
  features/models/data/secure_storage_service.hpp features/models/data/secure_storage_service.cpp
  features/models/data/response_stream.hpp features/models/data/response_stream.cpp
  features/models/data/server_sent_events.hpp features/models/data/server_sent_events.cpp
  features/models/data/service_client.hpp features/models/data/service_client.cpp
  features/models/data/service_endpoints.hpp features/models/data/service_endpoints.cpp
  features/models/data/stream_handle.hpp
  features/models/data/stream_line_reader.hpp features/models/data/stream_line_reader.cpp
  features/models/data/utf8_validation.hpp features/models/data/utf8_validation.cpp
  features/models/data/whole_answer.hpp features/models/data/whole_answer.cpp
  features/models/domain/answer_end.hpp
  features/models/domain/answer_notes.hpp features/models/domain/answer_notes.cpp
  features/models/domain/available_models.hpp features/models/domain/available_models.cpp
  features/models/domain/context_budget_calculator.hpp features/models/domain/context_budget_calculator.cpp
  features/models/domain/model_info.hpp
  features/models/domain/model_provider_utils.hpp features/models/domain/model_provider_utils.cpp
  features/models/domain/model_repository.hpp
  features/models/domain/model_switch.hpp features/models/domain/model_switch.cpp
  features/models/domain/provider_config.hpp features/models/domain/provider_config.cpp
  features/models/domain/model_service.hpp features/models/domain/model_service.cpp
  features/models/domain/message.hpp features/models/domain/message.cpp
  features/models/domain/service_selection.hpp features/models/domain/service_selection.cpp
  features/models/domain/short_model_name.hpp features/models/domain/short_model_name.cpp
  features/models/domain/system_prompts.hpp features/models/domain/system_prompts.cpp
  features/models/domain/token_counts.hpp features/models/domain/token_counts.cpp
)

# The picker, the model dialog, the API-key dialog and the set-up wizard.
list(APPEND LIBRARY_QML
  features/models/qml/ApiKeyDialog.qml
  features/models/qml/ApiKeyPageLink.qml
  features/models/qml/InstructionDialog.qml
  features/models/qml/ModelChip.qml
  features/models/qml/ModelListMessage.qml
  features/models/qml/ModelOptionRow.qml
  features/models/qml/ModelPicker.qml
  features/models/qml/ModelSelectionDialog.qml
  features/models/qml/ModelServiceLooks.qml
  features/models/qml/OllamaSetupCard.qml
  features/models/qml/OllamaSetupWizard.qml
  features/models/qml/OllamaStatusPanel.qml
  features/models/qml/ServiceMenu.qml
  features/models/qml/ServiceMenuItem.qml
  features/models/qml/ServiceTrigger.qml
  features/models/qml/SetupChecklistRow.qml
  features/models/qml/IconTextButton.qml
)
list(APPEND LIBRARY_QML_SINGLETONS features/models/qml/ModelServiceLooks.qml)
