#pragma once
// What the native-core client raises. A native function's own error and a
// fault caught inside the core each have their exception; the others say
// that the bridge itself is in the wrong state or got bytes it cannot read.

#include <QString>
#include <stdexcept>

// An error result of a native function; carries the core's error text.
class NativeCoreException : public std::runtime_error {
public:
    explicit NativeCoreException(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }
    QString toString() const { return QStringLiteral("NativeCoreException(") + text_ + QLatin1Char(')'); }

private:
    QString text_;
};

// A fault caught inside the core during a call, or a synchronous call that
// returned nothing to decode.
class NativeCorePanicException : public std::runtime_error {
public:
    explicit NativeCorePanicException(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }
    QString toString() const { return QStringLiteral("NativeCorePanicException(") + text_ + QLatin1Char(')'); }

private:
    QString text_;
};

// The bridge used in a state that does not allow it: not started, started
// twice, or out of step with the loaded core.
class NativeBridgeStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The native library or one of its entry points could not be found.
class NativeLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A result message that cannot be decoded: truncated, not UTF-8, an unknown
// result kind or tier, or a stream-closed message where a value was due.
class NativeDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
