/*
 * Checks the chat input's decision functions as plain tables, without a widget or an event loop.
 * One table maps the streaming and context building flags to the hint and the quick actions; the
 * other maps a key, its modifiers and the composition state to an action. Each row is traced, so a
 * failure names the inputs that caused it.
 */
#include <gtest/gtest.h>

#include "features/chat/presentation/chat_input_rules.hpp"
#include "qt_gtest_printers.hpp"

// Streaming wins when both flags are set: the last row shows the same hint as streaming alone.
// Quick actions need both flags to be false.
TEST(ChatInputRules, FormsAndHintsFollowStreamingThenContextBuilding) {
    const struct {
        bool streaming;
        bool contextBuilding;
        const char* hint;
        bool quickActions;
    } cases[] = {
        {false, false, "Type a message...", true},
        {true, false, "AI is thinking... (Type or press Enter to stop)", false},
        {false, true, "Describe what to add to your context...", false},
        {true, true, "AI is thinking... (Type or press Enter to stop)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "streaming " << c.streaming << ", building " << c.contextBuilding);
        EXPECT_EQ(chatInputHint(c.streaming, c.contextBuilding), QString::fromUtf8(c.hint));
        EXPECT_EQ(chatInputShowsQuickActions(c.streaming, c.contextBuilding), c.quickActions);
    }
}

// Composition is checked before Shift: while composing, Enter is ignored with or without it. Other
// keys are passed on even then. The keypad's Enter carries KeypadModifier, which must not count as
// a modifier, so Shift has to be tested as a bit and not by comparing the whole set.
TEST(ChatInputRules, EnterSubmitsShiftEnterAddsALineCompositionKeepsIt) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool composing;
        EnterKeyAction action;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, false, EnterKeyAction::submit},
        {Qt::Key_Enter, Qt::KeypadModifier, false, EnterKeyAction::submit},
        {Qt::Key_Return, Qt::ShiftModifier, false, EnterKeyAction::newline},
        {Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, false, EnterKeyAction::newline},
        {Qt::Key_Return, Qt::NoModifier, true, EnterKeyAction::ignore},
        {Qt::Key_Return, Qt::ShiftModifier, true, EnterKeyAction::ignore},
        {Qt::Key_A, Qt::NoModifier, false, EnterKeyAction::passOn},
        {Qt::Key_A, Qt::NoModifier, true, EnterKeyAction::passOn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << ", composing " << c.composing);
        EXPECT_EQ(enterKeyAction(c.key, c.modifiers, c.composing), c.action);
    }
}
