/*
 * Derives the hint, the quick actions' visibility and the meaning of Enter purely from the
 * arguments, with no stored state. ChatInputRules offers the same free functions to QML, so both
 * sides follow one set of rules.
 */
#include "features/chat/presentation/chat_input_rules.hpp"

QString chatInputHint(bool streaming, bool contextBuilding) {
    if (streaming) {
        return QStringLiteral("AI is thinking... (Type or press Enter to stop)");
    }
    if (contextBuilding) {
        return QStringLiteral("Describe what to add to your context...");
    }
    return QStringLiteral("Type a message...");
}

bool chatInputShowsQuickActions(bool streaming, bool contextBuilding) {
    return !streaming && !contextBuilding;
}

EnterKeyAction enterKeyAction(int key, Qt::KeyboardModifiers modifiers, bool composing) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return EnterKeyAction::passOn;
    }
    // Tested before Shift, so Shift+Enter during composition is ignored as well.
    if (composing) {
        return EnterKeyAction::ignore;
    }
    return modifiers.testFlag(Qt::ShiftModifier) ? EnterKeyAction::newline : EnterKeyAction::submit;
}

// QML hands the modifiers over as a plain int; they become flags again before enterKeyAction
// decides, and its result is translated to the enum that QML knows.
ChatInputRules::KeyAction ChatInputRules::keyAction(int key, int modifiers, bool composing) const {
    switch (enterKeyAction(key, Qt::KeyboardModifiers(modifiers), composing)) {
    case EnterKeyAction::submit:
        return Submit;
    case EnterKeyAction::newline:
        return Newline;
    case EnterKeyAction::ignore:
        return Ignore;
    case EnterKeyAction::passOn:
        break;
    }
    return PassOn;
}
