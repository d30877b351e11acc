import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// A conversation with markdown and code, the last answer hovered-free.
Page {
    background: Rectangle { color: Theme.background }

    FakeChat { id: chat }

    TestChatColumn {
        anchors.fill: parent
        chat: chat
    }

    Component.onCompleted: {
        chat.addMessage("user", "How do I read a file line by line in **C++**?", "", -1, "09:05")
        chat.addMessage("assistant", "Use `std::getline` on an `std::ifstream`:\n\n```cpp\n#include <fstream>\n#include <string>\n\nstd::ifstream in(\"notes.txt\");\nfor (std::string line; std::getline(in, line);) {\n    process(line);\n}\n```\n\n"
                        + "## Why this works\n\n- `getline` stops at each line feed\n- the loop ends at the end of the file\n\n> Check `in.is_open()` first if the file may be missing.",
                        "claude-haiku-4-5-20251001", 182, "09:06")
        chat.addMessage("user", "And in Python?", "", -1, "15:07")
        chat.addMessage("assistant", "```python\nwith open(\"notes.txt\") as f:\n    for line in f:\n        process(line)\n```", "llama3.2", 41, "15:07")
    }
}
