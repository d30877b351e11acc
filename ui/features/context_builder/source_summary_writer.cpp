/*
 * Supplies the prompts and the model call for summarising a source, and leaves the running of the
 * three requests to generateSummaries. Each request goes through trimmedAnswer, which gathers the
 * provider's response into one string and strips the white space around it. The provider is held
 * by shared pointer along the whole path, because the requests are suspended while they wait.
 */
#include "features/context_builder/source_summary_writer.hpp"

#include "features/models/data/collect_response.hpp"

namespace {

// Takes the provider by value, so the coroutine's own frame keeps it alive while collectResponse
// works on the reference to it.
QCoro::Task<QString> trimmedAnswer(std::shared_ptr<ModelProvider> provider, QString prompt) {
    const QString answer = co_await collectResponse(*provider, {}, std::move(prompt));
    // Trimmed before generateSummaries sees it, so the character and token counts leave out the
    // surrounding white space.
    co_return answer.trimmed();
}

}  // namespace

const SummaryPrompts& SourceSummaryWriter::prompts() {
    // Built on the first call and shared afterwards. The order is detailed, brief, headline, as in
    // SummaryPrompts; since the fields have the same type, a swapped pair would still compile.
    static const SummaryPrompts texts{
        {QStringLiteral("Analyze this document and create a detailed summary.\n\n"
                        "Target length: ~1500 characters (~375 tokens)\n\n"
                        "Include:\n"
                        "- Main topics and themes\n"
                        "- Key technical details\n"
                        "- Important decisions or conclusions\n"
                        "- Relationships between concepts\n"
                        "- Examples where relevant\n\n"
                        "Format as clear, structured markdown. Preserve important specifics.\n\n"
                        "DOCUMENT:\n"),
         QStringLiteral("\n\nProvide ONLY the summary, no meta-commentary.")},
        {QStringLiteral("Create a brief, narrative summary of this document.\n\n"
                        "Target length: ~500 characters (~125 tokens)\n\n"
                        "Write a concise paragraph that captures:\n"
                        "- What this document is about (core topic)\n"
                        "- The main insights or takeaways\n"
                        "- Any critical information worth remembering\n\n"
                        "Write in prose format (not bullet points). Be specific but concise.\n\n"
                        "DOCUMENT:\n"),
         QStringLiteral("\n\nProvide ONLY the summary paragraph, no meta-commentary.")},
        {QStringLiteral("Create a one-sentence headline summary of this document.\n\n"
                        "Target length: ~100 characters (~25 tokens)\n\n"
                        "Capture the essence: What is this document about?\n\n"
                        "DOCUMENT:\n"),
         QStringLiteral("\n\nProvide ONLY the headline, no meta-commentary.")}};
    return texts;
}

QCoro::Task<DocumentSummaries> SourceSummaryWriter::execute(QString content) {
    // A local copy, so that nothing after this line depends on the writer still existing.
    const std::shared_ptr<ModelProvider> provider = provider_;
    // A plain lambda that passes the provider on as an argument. Were the lambda itself a
    // coroutine, its capture would live in the lambda object and not in the coroutine's frame.
    const TextGeneration generate = [provider](QString prompt) { return trimmedAnswer(provider, std::move(prompt)); };
    const DocumentSummaries summaries =
        co_await generateSummaries(std::move(content), QStringLiteral("Content cannot be empty"), prompts(), generate);
    co_return summaries;
}
