# Errors, the document store, the platform's services, the scheduler behind
# every timer, the logging category of the user's own text and small text
# helpers.
list(APPEND LIBRARY_SOURCES
  core/errors/argument_error.hpp
  core/errors/document_decode_error.hpp
  core/errors/error_body.hpp
  core/errors/error_text.hpp core/errors/error_text.cpp
  core/errors/failure_text.hpp core/errors/failure_text.cpp
  core/errors/plain_exception.hpp
  core/errors/provider_exception.hpp core/errors/provider_exception.cpp
  core/errors/quillfen_exception.hpp core/errors/quillfen_exception.cpp
  core/errors/secret_free_text.hpp core/errors/secret_free_text.cpp
  core/errors/state_error.hpp
  core/errors/validation_exception.hpp core/errors/validation_exception.cpp
  core/logging/user_text_log.hpp core/logging/user_text_log.cpp
  core/platform/platform_registry.hpp core/platform/platform_registry.cpp
  core/platform/platform_services.hpp
  core/platform/private_directory.hpp core/platform/private_directory.cpp
  core/platform/usage_analytics.hpp
  core/services/secure_key_store.hpp
  core/services/secure_storage_keychain.hpp core/services/secure_storage_keychain.cpp
  core/store/collection_index.hpp
  core/store/damaged_documents.hpp core/store/damaged_documents.cpp
  core/store/deletion_log.hpp core/store/deletion_log.cpp
  core/store/deletion_mark.hpp
  core/store/document_store.hpp core/store/document_store.cpp
  core/store/file_descriptor.hpp
  core/store/json.hpp
  core/store/json_fields.hpp
  core/store/local_store.hpp core/store/local_store.cpp
  core/store/prepared_write.hpp core/store/prepared_write.cpp
  core/store/read_document.hpp core/store/read_document.cpp
  core/store/remove_documents.hpp core/store/remove_documents.cpp
  core/store/store_error.hpp
  core/store/store_faults.hpp
  core/store/write_rule.hpp
  core/time/scheduler.hpp core/time/scheduler.cpp
  core/utils/clock_time_text.hpp
  core/utils/date_time_text.hpp core/utils/date_time_text.cpp
  core/utils/growing_text.hpp
  core/utils/off_thread.hpp
  core/utils/once_per_turn.hpp
  core/utils/optional_text.hpp
  core/utils/ordered_map.hpp
  core/utils/path_component.hpp
  core/utils/real_text.hpp core/utils/real_text.cpp
  core/utils/shown_name.hpp core/utils/shown_name.cpp
  core/utils/token_estimate.hpp core/utils/token_estimate.cpp
)

# The window's snack bars and questions, safe markdown, the keyed list model,
# what the screens take from the application, and the theme.
list(APPEND LIBRARY_SOURCES
  core/presentation/clipboard.hpp
  core/presentation/dialogs.hpp core/presentation/dialogs.cpp
  core/presentation/external_links.hpp core/presentation/external_links.cpp
  core/presentation/from_application.hpp
  core/presentation/keyed_diff.hpp
  core/presentation/keyed_list_model.hpp core/presentation/keyed_list_model.cpp
  core/presentation/local_only_network_access.hpp core/presentation/local_only_network_access.cpp
  core/presentation/growing_markdown.hpp core/presentation/growing_markdown.cpp
  core/presentation/markdown_cuts.hpp core/presentation/markdown_cuts.cpp
  core/presentation/kept_line_breaks.hpp core/presentation/kept_line_breaks.cpp
  core/presentation/plain_blocks.hpp core/presentation/plain_blocks.cpp
  core/presentation/markdown_document.hpp core/presentation/markdown_document.cpp
  core/presentation/markdown_text.hpp core/presentation/markdown_text.cpp
  core/presentation/software_ripple_layers.hpp core/presentation/software_ripple_layers.cpp
  core/presentation/masked_text_accessibility.hpp core/presentation/masked_text_accessibility.cpp
  core/presentation/snack_bars.hpp core/presentation/snack_bars.cpp
  core/theme/contrast.hpp core/theme/contrast.cpp
  core/theme/system_appearance.hpp core/theme/system_appearance.cpp
)
list(APPEND LIBRARY_QML
  core/presentation/qml/BubblePath.qml
  core/presentation/qml/BubbleShape.qml
  core/presentation/qml/CentredFlow.qml
  core/presentation/qml/DialogFooter.qml
  core/presentation/qml/DialogHost.qml
  core/presentation/qml/DialogSurface.qml
  core/presentation/qml/DialogTextButton.qml
  core/presentation/qml/EndScroll.qml
  core/presentation/qml/FilledButton.qml
  core/presentation/qml/Icon.qml
  core/presentation/qml/IconButton.qml
  core/presentation/qml/IconText.qml
  core/presentation/qml/MarkdownSegment.qml
  core/presentation/qml/MarkdownView.qml
  core/presentation/qml/NoticeBox.qml
  core/presentation/qml/OutlinedButton.qml
  core/presentation/qml/Scrim.qml
  core/presentation/qml/SnackBarHost.qml
  core/theme/qml/Theme.qml
)
list(APPEND LIBRARY_QML_SINGLETONS core/theme/qml/Theme.qml)

# Whether the network is reached, and the helpers of state read asynchronously.
list(APPEND LIBRARY_SOURCES
  core/services/connectivity_probe.hpp core/services/connectivity_probe.cpp
  core/services/connectivity_service.hpp core/services/connectivity_service.cpp
  core/state/async_value.hpp
  core/state/next_event_loop_turn.hpp
  core/state/once_latch.hpp
  core/state/turns_by_key.hpp core/state/turns_by_key.cpp
)
