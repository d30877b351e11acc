/*
 * Writes a document's three summaries by giving generateSummaries the text, the prompts and a
 * callback that sends one prompt to the service. The prompts are shared by all calls, while the
 * service belongs to the writer and is held by each running call as well.
 */
#include "features/context_builder/document_summary_writer.hpp"

// Three pairs in a fixed order: structured summary, paragraph, headline. They are matched by
// position, so reordering them would put a text under the wrong summary. In each pair the first
// part ends with "DOCUMENT:" and a line break and the second starts with a blank line, which
// leaves the place for the document between them. The lengths count four characters to a token
// (1500 / 4 = 375, 500 / 4 = 125, 100 / 4 = 25) and equal the targets in summaryTab, so change
// both together.
const SummaryPrompts& DocumentSummaryWriter::prompts() {
    static const SummaryPrompts texts{
        {QStringLiteral(
             "Create a comprehensive, structured summary of this document.\n\n"
             "Target length: ~1500 characters (~375 tokens)\n\n"
             "Your summary should:\n"
             "1. **Lead with Core Purpose**: What is this document about and why does it exist?\n"
             "2. **Key Information**:\n"
             "   - Main topics, themes, and concepts\n"
             "   - Critical technical details (APIs, architectures, specifications)\n"
             "   - Important decisions, trade-offs, or recommendations\n"
             "   - Concrete examples or use cases\n"
             "3. **Structure**:\n"
             "   - Use markdown headings and bullet points\n"
             "   - Group related information\n"
             "   - Prioritize actionable and specific details over generalities\n"
             "4. **Relationships**: How do concepts connect? What depends on what?\n\n"
             "Write for someone who needs to quickly understand what this document contains and when they should "
             "refer to it.\n\n"
             "DOCUMENT:\n"),
         QStringLiteral("\n\nProvide ONLY the structured summary, no meta-commentary.")},
        {QStringLiteral(
             "Create a concise, informative paragraph summarizing this document.\n\n"
             "Target length: ~500 characters (~125 tokens)\n\n"
             "Your summary paragraph should answer:\n"
             "1. **What**: What is this document about? (specific topic/domain)\n"
             "2. **Why**: What purpose does it serve? What problem does it address?\n"
             "3. **Key Points**: 2-3 most important takeaways, decisions, or facts\n"
             "4. **When Useful**: When would someone need to reference this?\n\n"
             "Write in clear prose (not bullet points). Be specific and concrete\u2014mention actual technologies, "
             "patterns, requirements, or decisions rather than abstract descriptions.\n\n"
             "DOCUMENT:\n"),
         QStringLiteral("\n\nProvide ONLY the summary paragraph, no meta-commentary or preamble.")},
        {QStringLiteral(
             "Create a descriptive one-sentence summary of this document.\n\n"
             "Target length: ~100 characters (~25 tokens)\n\n"
             "Your headline should:\n"
             "- Capture the specific topic/domain (not just \"document about X\")\n"
             "- Include the key concept, technology, or focus\n"
             "- Be informative enough that someone can decide if they need to read more\n\n"
             "Format: [Domain/Topic]: [Specific Focus/Key Point]\n\n"
             "Example formats:\n"
             "- \"") +
             QStringLiteral("Qt Quick State: Notifier-based architecture patterns and best practices for shared state") +
             QStringLiteral("\"\n"
                            "- \"Authentication System: JWT implementation with refresh token rotation\"\n"
                            "- \"API Design: RESTful endpoints for user profile management\"\n\n"
                            "DOCUMENT:\n"),
         QStringLiteral("\n\nProvide ONLY the headline sentence, no meta-commentary.")}};
    // The static is built on the first call and lives until the program ends, so the reference
    // stays valid while a caller is suspended.
    return texts;
}

QCoro::Task<DocumentSummaries> DocumentSummaryWriter::execute(ContextDocument document) {
    // The coroutine takes its own share of the service, so the service outlives a writer that is
    // destroyed while the answers are awaited.
    const std::shared_ptr<SimpleAIService> service = service_;
    const TextGeneration generate = [service](QString prompt) { return service->generateText(std::move(prompt)); };
    // The document was taken by value and lies in the coroutine's frame, so its content stays in
    // place across the wait. An exception thrown while waiting passes to whoever awaits execute,
    // and no partial set of summaries is returned.
    const DocumentSummaries summaries =
        co_await generateSummaries(document.content, QStringLiteral("Document cannot be empty"), prompts(), generate);
    co_return summaries;
}
