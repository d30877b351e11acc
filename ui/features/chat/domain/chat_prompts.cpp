/*
 * Wraps the user's text into prompts for the model and tidies the title that comes back.
 */
#include "features/chat/domain/chat_prompts.hpp"

QString buildPromptWithContext(const QString& content, const QString& block) {
    // A block of white space alone counts as none, so the model gets the user's text without any
    // template.
    if (block.trimmed().isEmpty()) {
        return content;
    }
    return QStringLiteral(
               "<system>\nYou are a helpful AI assistant.\n\n"
               "The following context contains relevant information from the user's workspace.\n"
               "Use this context as background knowledge when answering the user's question.\n\n"
               "IMPORTANT: Do NOT summarize or describe the context unless specifically asked.\n"
               "Answer the user's question naturally, incorporating relevant details from the context when helpful.\n\n"
               "CONTEXT:\n") +
           block + QStringLiteral("\n</system>\n\n<user>\n") + content + QStringLiteral("\n</user>");
}

QString titlePrompt(const QString& firstMessage) {
    return QStringLiteral("Generate a short, descriptive title (3-5 words max) for a conversation that starts with: \"") +
           firstMessage + QStringLiteral("\". Respond with ONLY the title, no quotes, no explanation.");
}

std::optional<QString> cleanTitle(const QString& answer) {
    QString title = answer.trimmed();
    title.remove(QLatin1Char('"')).remove(QLatin1Char('\''));
    // Trimmed again because removing quotes can bare inner spaces: "\" Trip \"" first becomes "
    // Trip ", then "Trip". Apostrophes inside words go too.
    title = title.trimmed();
    // The length is measured after cleaning: 49 characters pass, 50 give no title.
    if (title.isEmpty() || title.size() >= 50) {
        return std::nullopt;
    }
    return title;
}
