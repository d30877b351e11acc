#pragma once
// The chat input's rules: which form it takes and what Enter does.
//   streaming form: an answer is being prepared or streamed; Enter and the
//     button stop it; no quick actions.
//   context-building form: a mode strip instead of the quick actions.
//   chat form: quick actions above the field.
// The hint follows the flags in the order streaming, context building, plain.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

QString chatInputHint(bool streaming, bool contextBuilding);
bool chatInputShowsQuickActions(bool streaming, bool contextBuilding);

// What a key press in the field does. Enter and the keypad's Enter submit
// (send, or stop in the streaming form); Shift+Enter adds a line; while an
// input method is composing, Enter neither sends nor adds a line (the input
// method commits its text); other keys go on to the field.
enum class EnterKeyAction { passOn, submit, newline, ignore };
EnterKeyAction enterKeyAction(int key, Qt::KeyboardModifiers modifiers, bool composing);

class ChatInputRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum KeyAction { PassOn, Submit, Newline, Ignore };
    Q_ENUM(KeyAction)

    explicit ChatInputRules(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString hint(bool streaming, bool contextBuilding) const {
        return chatInputHint(streaming, contextBuilding);
    }
    Q_INVOKABLE bool showsQuickActions(bool streaming, bool contextBuilding) const {
        return chatInputShowsQuickActions(streaming, contextBuilding);
    }
    Q_INVOKABLE KeyAction keyAction(int key, int modifiers, bool composing) const;
};
