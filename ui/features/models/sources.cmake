# Model services, keys, selection and the catalogue.
list(APPEND APP_SOURCES
  features/models/data/claude_provider.hpp features/models/data/claude_provider.cpp
  features/models/data/gemini_provider.hpp features/models/data/gemini_provider.cpp
  features/models/data/gpt_provider.hpp features/models/data/gpt_provider.cpp
  features/models/data/hosted_provider.hpp features/models/data/hosted_provider.cpp
  features/models/data/http_client_exception.hpp features/models/data/http_client_exception.cpp
  features/models/data/json_body.hpp
  features/models/data/key_check.hpp features/models/data/key_check.cpp
  features/models/data/model_repository_impl.hpp features/models/data/model_repository_impl.cpp
  features/models/data/ollama_provider.hpp features/models/data/ollama_provider.cpp
  features/models/data/provider_registry.cpp
  features/models/data/requests_in_flight.hpp features/models/data/requests_in_flight.cpp
  features/models/data/response_stream.hpp features/models/data/response_stream.cpp
  features/models/data/server_sent_events.hpp features/models/data/server_sent_events.cpp
  features/models/data/service_client.hpp features/models/data/service_client.cpp
  features/models/data/service_endpoints.hpp features/models/data/service_endpoints.cpp
  features/models/data/stream_line_reader.hpp features/models/data/stream_line_reader.cpp
  features/models/data/utf8_validation.hpp features/models/data/utf8_validation.cpp
  features/models/data/whole_answer.hpp features/models/data/whole_answer.cpp
  features/models/domain/available_models.hpp features/models/domain/available_models.cpp
  features/models/domain/collect_response.hpp features/models/domain/collect_response.cpp
  features/models/domain/context_budget_calculator.hpp features/models/domain/context_budget_calculator.cpp
  features/models/domain/model_info.hpp
  features/models/domain/model_provider.hpp features/models/domain/model_provider.cpp
  features/models/domain/model_provider_utils.hpp features/models/domain/model_provider_utils.cpp
  features/models/domain/model_repository.hpp
  features/models/domain/model_switch.hpp features/models/domain/model_switch.cpp
  features/models/domain/provider_config.hpp features/models/domain/provider_config.cpp
  features/models/domain/provider_registry.hpp
  features/models/domain/provider_type.hpp features/models/domain/provider_type.cpp
  features/models/domain/stream_handle.hpp
  features/models/domain/system_prompts.hpp features/models/domain/system_prompts.cpp
  features/models/domain/token_counts.hpp features/models/domain/token_counts.cpp
  features/models/presentation/providers/model_providers.hpp features/models/presentation/providers/model_providers.cpp
  features/models/presentation/providers/provider_selection_notifier.hpp features/models/presentation/providers/provider_selection_notifier.cpp
  features/models/presentation/providers/provider_selection_state.hpp features/models/presentation/providers/provider_selection_state.cpp
)
