// What assistive technology reads of a key field: its mask characters while
// it hides the key, the key once the user asks to see it.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

#include "core/presentation/masked_text_accessibility.hpp"
#include "qt_gtest_printers.hpp"

namespace {

const QString key = QStringLiteral("sk-ant-e2e0secret0key");
const QString bullets = QString(key.size(), QChar(0x2022));

// The texts a change notification carries, as the platform's bridge to the
// accessibility bus would send them.
QStringList carried(QAccessibleEvent* event) {
    QStringList heard;
    switch (event->type()) {
    case QAccessible::TextInserted:
        heard << static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
        break;
    case QAccessible::TextRemoved:
        heard << static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
        break;
    case QAccessible::TextUpdated:
        heard << static_cast<QAccessibleTextUpdateEvent*>(event)->textRemoved()
              << static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
        break;
    case QAccessible::ValueChanged:
        heard << static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
        break;
    default:
        break;
    }
    return heard;
}

class MaskedTextAccessibility : public ::testing::Test {
protected:
    void SetUp() override {
        QAccessible::setActive(true);
        maskHiddenTextForAssistiveTechnology();
        QQmlComponent component(&engine);
        component.setData(QByteArrayLiteral("import QtQuick\nimport QtQuick.Controls\n"
                                            "TextField { Accessible.name: \"Claude API Key\"\n"
                                            "            echoMode: TextInput.Password; passwordCharacter: \"\u2022\" }"),
                          QUrl());
        field.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_NE(field, nullptr) << component.errorString().toStdString();
        field->setParentItem(window.contentItem());
        field->setProperty("text", key);
        field->forceActiveFocus();
    }

    QAccessibleInterface* accessible() const { return QAccessible::queryAccessibleInterface(field.get()); }

    // Everything a reader can ask for the text, in one list.
    QStringList readings() const {
        QAccessibleInterface* face = accessible();
        QAccessibleTextInterface* text = face->textInterface();
        int start = 0;
        int end = 0;
        return {face->text(QAccessible::Name),
                face->text(QAccessible::Description),
                face->text(QAccessible::Value),
                text->text(0, text->characterCount()),
                text->textAtOffset(0, QAccessible::LineBoundary, &start, &end),
                text->textAfterOffset(0, QAccessible::CharBoundary, &start, &end)};
    }

    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> field;
};

TEST_F(MaskedTextAccessibility, AHiddenKeyReadsAsItsMask) {
    ASSERT_NE(accessible(), nullptr);
    ASSERT_NE(accessible()->textInterface(), nullptr);
    EXPECT_EQ(accessible()->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible()->state().passwordEdit);
    EXPECT_EQ(accessible()->text(QAccessible::Name), QStringLiteral("Claude API Key"));
    EXPECT_EQ(accessible()->text(QAccessible::Value), bullets);
    EXPECT_EQ(accessible()->textInterface()->characterCount(), key.size());
    for (const QString& reading : readings()) {
        EXPECT_FALSE(reading.contains(QStringLiteral("secret"))) << reading.toStdString();
    }
}

TEST_F(MaskedTextAccessibility, AShownKeyReadsAsItIs) {
    field->setProperty("echoMode", 0);
    EXPECT_EQ(accessible()->text(QAccessible::Value), key);
    EXPECT_EQ(accessible()->textInterface()->text(0, 6), QStringLiteral("sk-ant"));
    field->setProperty("echoMode", 2);
    EXPECT_EQ(accessible()->text(QAccessible::Value), bullets);
}

// What goes out of the notifications Qt Quick sends for a text input's
// changes, as it sends them: with the text itself.
QStringList announced(QObject* field) {
    QAccessibleTextUpdateEvent updated(field, 0, QString(), key);
    QAccessibleTextInsertEvent inserted(field, 3, QStringLiteral("secret"));
    QAccessibleTextRemoveEvent removed(field, 3, QStringLiteral("secret"));
    QAccessibleValueChangeEvent value(field, key);
    QStringList heard;
    for (QAccessibleEvent* event : std::initializer_list<QAccessibleEvent*>{&updated, &inserted, &removed, &value}) {
        const std::unique_ptr<QAccessibleEvent> masked = maskedForAssistiveTechnology(event);
        heard << carried(masked ? masked.get() : event);
    }
    return heard;
}

TEST_F(MaskedTextAccessibility, ChangesToAHiddenKeyAreAnnouncedAsMaskCharacters) {
    EXPECT_EQ(announced(field.get()),
              (QStringList{QString(), bullets, QString(6, QChar(0x2022)), QString(6, QChar(0x2022)), bullets}));
}

TEST_F(MaskedTextAccessibility, ChangesToAShownKeyAreAnnouncedAsTheyAre) {
    field->setProperty("echoMode", 0);
    EXPECT_EQ(announced(field.get()), (QStringList{QString(), key, QStringLiteral("secret"), QStringLiteral("secret"), key}));
}

TEST_F(MaskedTextAccessibility, TheFieldStaysInItsPlaceInTheTree) {
    QAccessibleInterface* parent = accessible()->parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->child(parent->indexOfChild(accessible())), accessible());
}

}  // namespace
