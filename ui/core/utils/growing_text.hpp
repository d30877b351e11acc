#pragma once
// A text that grows by appends, like an answer arriving in chunks, whose
// copies are cheap: they share one buffer, each copy sees the text as it was
// when the copy was made, and appending to the newest copy adds only the new
// characters (a QString held elsewhere would make every append copy the
// whole text). Only an append to an older copy copies its text first.
// For the UI thread only: copies share the buffer without a lock.
//   GrowingText answer;            answer.append(u"Hel");
//   const GrowingText shown = answer;   answer.append(u"lo");
//   shown.view() == u"Hel", answer.view() == u"Hello"

#include <QString>
#include <QStringView>
#include <memory>

class GrowingText {
public:
    GrowingText() = default;
    // Read as text wherever a QString is expected (the copy is made then).
    GrowingText(const QString& text) : size_(text.size()) {  // NOLINT(google-explicit-constructor)
        if (!text.isEmpty()) {
            buffer_ = std::make_shared<QString>(text);
        }
    }
    operator QString() const { return toString(); }  // NOLINT(google-explicit-constructor)

    // A first piece is taken as it came, sharing its characters: an answer
    // of megabytes that arrives as one chunk is not copied here (a fresh
    // copy of 15 MB held the window for over 100 ms).
    void append(const QString& more) {
        if (isEmpty() && !more.isEmpty()) {
            buffer_ = std::make_shared<QString>(more);
            size_ = more.size();
            return;
        }
        append(QStringView(more));
    }
    void append(QStringView more) {
        if (more.isEmpty()) {
            return;
        }
        if (!buffer_ || buffer_->size() != size_) {
            // Another copy has appended past this one (or there is no buffer yet).
            buffer_ = std::make_shared<QString>(view().toString());
        }
        buffer_->append(more);
        size_ = buffer_->size();
    }

    // Valid until the next append to any copy.
    QStringView view() const { return buffer_ ? QStringView(buffer_->constData(), size_) : QStringView(); }
    // The newest copy hands out its buffer, shared rather than copied: a whole
    // answer of megabytes is stored without a second copy of it. An append
    // while that string lives copies the text once, as this would have.
    QString toString() const {
        return buffer_ && buffer_->size() == size_ ? *buffer_ : view().toString();
    }
    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }

    friend bool operator==(const GrowingText& a, const GrowingText& b) {
        return a.size_ == b.size_ && (a.buffer_ == b.buffer_ || a.view() == b.view());
    }

private:
    std::shared_ptr<QString> buffer_;
    qsizetype size_ = 0;
};
