# The context builder page: its conversation with the model, the document it
# builds and merges, the document panel's summaries, and saving the document
# as a context source.
list(APPEND LIBRARY_SOURCES
  features/context_builder/builder_answer.hpp features/context_builder/builder_answer.cpp
  features/context_builder/builder_answer_stream.hpp features/context_builder/builder_answer_stream.cpp
  features/context_builder/built_source_saver.hpp features/context_builder/built_source_saver.cpp
  features/context_builder/context_builder.hpp features/context_builder/context_builder.cpp
  features/context_builder/context_document.hpp
  features/context_builder/document_figures.hpp features/context_builder/document_figures.cpp
  features/context_builder/document_panel_summaries.hpp features/context_builder/document_panel_summaries.cpp
  features/context_builder/document_summaries.hpp
  features/context_builder/source_summary_writer.hpp features/context_builder/source_summary_writer.cpp
  features/context_builder/document_summary_writer.hpp features/context_builder/document_summary_writer.cpp
  features/context_builder/merge_prompt.hpp features/context_builder/merge_prompt.cpp
  features/context_builder/simple_ai_service.hpp features/context_builder/simple_ai_service.cpp
  features/context_builder/summary_requests.hpp features/context_builder/summary_requests.cpp
  features/context_builder/context_document_updater.hpp features/context_builder/context_document_updater.cpp
)
list(APPEND LIBRARY_QML
  features/context_builder/qml/ContextBuilderEmptyState.qml
  features/context_builder/qml/ContextBuilderMessageList.qml
  features/context_builder/qml/ContextBuilderTopBar.qml
  features/context_builder/qml/ContextDocumentPanel.qml
  features/context_builder/qml/DocumentContentTab.qml
  features/context_builder/qml/DocumentEmptyState.qml
  features/context_builder/qml/DocumentPanelFooter.qml
  features/context_builder/qml/DocumentPanelHeader.qml
  features/context_builder/qml/DocumentStatusStrip.qml
  features/context_builder/qml/DocumentSummaryTab.qml
  features/context_builder/qml/EmptyStateStep.qml
  features/context_builder/qml/HeaderToolButton.qml
)
