#include "core/presentation/kept_line_breaks.hpp"

namespace {

// The fence a line opens or closes ("```" or "~~~", or longer), or nothing.
QStringView fenceOf(QStringView line) {
    const QStringView rest = line.trimmed();
    if (!rest.startsWith(u"```") && !rest.startsWith(u"~~~")) {
        return {};
    }
    qsizetype length = 0;
    while (length < rest.size() && rest[length] == rest[0]) {
        ++length;
    }
    return rest.first(length);
}

}  // namespace

QString withKeptLineBreaks(const QString& text) {
    QString kept;
    kept.reserve(text.size() + text.count(u'\n') * 2);
    QString openFence;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n') {
            continue;
        }
        const QStringView line = QStringView(text).sliced(lineStart, i - lineStart);
        const QStringView fence = fenceOf(line);
        kept += line;
        if (openFence.isEmpty() && !fence.isEmpty()) {
            openFence = fence.toString();
        } else if (!openFence.isEmpty()) {
            // A fence of the same sign, at least as long, with nothing after it closes.
            if (fence.size() >= openFence.size() && fence[0] == openFence[0] && line.trimmed() == fence) {
                openFence.clear();
            }
        } else if (!line.trimmed().isEmpty()) {
            kept += QStringLiteral("  ");
        }
        kept += u'\n';
        lineStart = i + 1;
    }
    kept += QStringView(text).sliced(lineStart);
    return kept;
}
