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

}  // namespace

void maskHiddenTextForAssistiveTechnology() {
    // Installed again, it becomes the last installed, which Qt asks first.
    QAccessible::removeFactory(maskedTextInputFactory);
    QAccessible::installFactory(maskedTextInputFactory);
}
