#include "core/presentation/masked_text_accessibility.hpp"

#include <QAccessible>
#include <QVariant>

namespace {

// QQuickTextInput::Normal: every other echo mode hides the text.
bool hidesItsText(const QObject* input) { return input != nullptr && input->property("echoMode").toInt() != 0; }

// Qt Quick's interface of a text input with the text it hands out replaced
// by what the field shows while it hides its text; all else is Qt Quick's.
class MaskedTextInput final : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    explicit MaskedTextInput(QAccessibleInterface* quick) : quick_(quick), quickId_(QAccessible::uniqueId(quick)) {}
    ~MaskedTextInput() override { QAccessible::deleteAccessibleInterface(quickId_); }

    bool isValid() const override { return quick_->isValid(); }
    QObject* object() const override { return quick_->object(); }
    QWindow* window() const override { return quick_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        return quick_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return quick_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return quick_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return quick_->parent(); }
    QAccessibleInterface* child(int index) const override { return quick_->child(index); }
    int childCount() const override { return quick_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return quick_->indexOfChild(child); }
    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Value && hidesItsText(object()) ? shown() : quick_->text(type);
    }
    void setText(QAccessible::Text type, const QString& text) override { quick_->setText(type, text); }
    QRect rect() const override { return quick_->rect(); }
    QAccessible::Role role() const override { return quick_->role(); }
    QAccessible::State state() const override { return quick_->state(); }
    QColor foregroundColor() const override { return quick_->foregroundColor(); }
    QColor backgroundColor() const override { return quick_->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return quickText() != nullptr ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        }
        return quick_->interface_cast(type);
    }

    void selection(int index, int* start, int* end) const override { quickText()->selection(index, start, end); }
    int selectionCount() const override { return quickText()->selectionCount(); }
    void addSelection(int start, int end) override { quickText()->addSelection(start, end); }
    void removeSelection(int index) override { quickText()->removeSelection(index); }
    void setSelection(int index, int start, int end) override { quickText()->setSelection(index, start, end); }
    int cursorPosition() const override { return quickText()->cursorPosition(); }
    void setCursorPosition(int position) override { quickText()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return hidesItsText(object()) ? shown().mid(start, end - start) : quickText()->text(start, end);
    }
    int characterCount() const override {
        return hidesItsText(object()) ? static_cast<int>(shown().size()) : quickText()->characterCount();
    }
    QRect characterRect(int offset) const override { return quickText()->characterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override { return quickText()->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { quickText()->scrollToSubstring(start, end); }
    QString attributes(int offset, int* start, int* end) const override {
        return quickText()->attributes(offset, start, end);
    }

private:
    QString shown() const { return object() != nullptr ? object()->property("displayText").toString() : QString(); }
    QAccessibleTextInterface* quickText() const { return quick_->textInterface(); }

    QAccessibleInterface* quick_;
    QAccessible::Id quickId_;
};

bool askingQtQuick = false;

// Asks the factories below this one (Qt Quick's) for a text input's
// interface and wraps it. Qt keeps both: the wrapper under the item, Qt
// Quick's own under its id, released with the wrapper.
QAccessibleInterface* maskedTextInputFactory(const QString&, QObject* object) {
    if (askingQtQuick || object == nullptr || !object->inherits("QQuickTextInput")) {
        return nullptr;
    }
    askingQtQuick = true;
    QAccessibleInterface* quick = QAccessible::queryAccessibleInterface(object);
    askingQtQuick = false;
    return quick != nullptr ? new MaskedTextInput(quick) : nullptr;
}

// The text input a notification is about, when that input hides its text.
QObject* hidingInput(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (object == nullptr && event->accessibleInterface() != nullptr) object = event->accessibleInterface()->object();
    return object != nullptr && object->inherits("QQuickTextInput") && hidesItsText(object) ? object : nullptr;
}

// As many mask characters as `text` has characters.
QString masked(const QObject* input, const QString& text) {
    const QString mask = input->property("passwordCharacter").toString();
    return QString(text.size(), mask.isEmpty() ? QChar(0x2022) : mask.front());
}

// An insertion or removal like `change`, of as many mask characters as `text` has.
template <typename Change>
std::unique_ptr<QAccessibleEvent> withMaskedText(QObject* input, const Change* change, const QString& text) {
    auto shown = std::make_unique<Change>(input, change->changePosition(), masked(input, text));
    shown->setCursorPosition(change->cursorPosition());
    return shown;
}

QAccessible::UpdateHandler nextHandler = nullptr;

// Hands a notification on to whoever had it before: a handler installed
// earlier, or else Qt's own delivery to the platform (the accessibility bus).
void passOn(QAccessibleEvent* event) {
    if (nextHandler != nullptr) {
        nextHandler(event);
        return;
    }
    // Qt delivers to the platform only while no handler is installed; whatever
    // is installed now (this one, or one that chains to it) comes back after.
    const QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(installed);
}

void maskingUpdateHandler(QAccessibleEvent* event) {
    const std::unique_ptr<QAccessibleEvent> masked = maskedForAssistiveTechnology(event);
    passOn(masked ? masked.get() : event);
}

}  // namespace

std::unique_ptr<QAccessibleEvent> maskedForAssistiveTechnology(QAccessibleEvent* event) {
    QObject* input = hidingInput(event);
    if (input == nullptr) return nullptr;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        return withMaskedText(input, inserted, inserted->textInserted());
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        return withMaskedText(input, removed, removed->textRemoved());
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        auto shown = std::make_unique<QAccessibleTextUpdateEvent>(
            input, updated->changePosition(), masked(input, updated->textRemoved()),
            masked(input, updated->textInserted()));
        shown->setCursorPosition(updated->cursorPosition());
        return shown;
    }
    case QAccessible::ValueChanged:
        return std::make_unique<QAccessibleValueChangeEvent>(input, input->property("displayText"));
    default:
        return nullptr;
    }
}

void maskHiddenTextForAssistiveTechnology() {
    // Installed again, it becomes the last installed, which Qt asks first.
    QAccessible::removeFactory(maskedTextInputFactory);
    QAccessible::installFactory(maskedTextInputFactory);
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(maskingUpdateHandler);
    if (before != maskingUpdateHandler) nextHandler = before;
}
