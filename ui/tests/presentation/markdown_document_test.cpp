// However long a message is, its view is handed a step's worth of it at a
// time: the conversion and the layout of one step are bounded, and the whole
// text arrives over the next turns of the event loop.

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <utility>

#include "core/presentation/markdown_document.hpp"
#include "qt_gtest_printers.hpp"

namespace {

constexpr int kindRole = static_cast<int>(MarkdownSegmentRow::Role::kind);
constexpr int htmlRole = static_cast<int>(MarkdownSegmentRow::Role::html);
constexpr int textRole = static_cast<int>(MarkdownSegmentRow::Role::text);

// The characters of the rows a view would lay out: inserted or changed.
class HandedOver {
public:
    explicit HandedOver(const MarkdownDocument& document) {
        QObject::connect(&document, &QAbstractItemModel::rowsInserted, [this, &document](auto, int first, int last) {
            add(document, first, last);
        });
        QObject::connect(&document, &QAbstractItemModel::dataChanged,
                         [this, &document](const QModelIndex& from, const QModelIndex& to) {
                             add(document, from.row(), to.row());
                         });
    }
    qsizetype take() { return std::exchange(chars_, 0); }

private:
    void add(const MarkdownDocument& document, int first, int last) {
        for (int row = first; row <= last; ++row) {
            const QModelIndex at = document.index(row);
            chars_ += document.data(at, at.data(kindRole) == "text" ? htmlRole : textRole).toString().size();
        }
    }
    qsizetype chars_ = 0;
};

QString shownText(const MarkdownDocument& document) {
    QString text;
    for (int row = 0; row < document.rowCount(); ++row) {
        text += document.data(document.index(row), textRole).toString();
    }
    return text;
}

}  // namespace

TEST(MarkdownDocument, ShowsAHugeMessageAStepAtATime) {
    const MarkdownLimits limits;
    const qsizetype mostPerStep = MarkdownDocument::charsPerStep + limits.plainBlockChars;
    const struct {
        const char* name;
        QString markdown;
    } messages[] = {
        {"one unbroken line of a megabyte", QString(1024 * 1024, u'x')},
        {"a page of markup", QStringLiteral("<div class=\"row\"><span>cell</span></div>\n").repeated(25000)},
    };
    for (const auto& message : messages) {
        SCOPED_TRACE(message.name);
        MarkdownDocument document(nullptr, limits);
        HandedOver handedOver(document);
        document.setMarkdown(message.markdown);
        EXPECT_FALSE(document.complete());
        EXPECT_LE(handedOver.take(), mostPerStep) << "at once";
        int steps = 0;
        while (!document.complete() && steps < 10000) {
            QCoreApplication::processEvents();
            ASSERT_LE(handedOver.take(), mostPerStep) << "in step " << steps;
            ++steps;
        }
        ASSERT_TRUE(document.complete());
        // All of it is shown in the end, as plain text (blocks drop the line
        // break they end with).
        const QString shown = shownText(document);
        EXPECT_EQ(shown.size() - shown.count(u'\n'), message.markdown.size() - message.markdown.count(u'\n'));
    }
}

TEST(MarkdownDocument, ShowsAShortMessageAtOnce) {
    MarkdownDocument document;
    document.setMarkdown(QStringLiteral("# Title\n\nSome *words*.\n\n```\ncode\n```\n"));
    EXPECT_TRUE(document.complete());
    ASSERT_EQ(document.rowCount(), 2);
    EXPECT_EQ(document.data(document.index(1), textRole), "code");
}
