/*
 * Rethrows the captured exception to sort it by type.
 */
#include "core/errors/failure_text.hpp"

#include "core/errors/plain_exception.hpp"
#include "core/errors/quillfen_exception.hpp"

// error must not be null, since rethrowing a null exception_ptr is undefined. The specific types
// come before std::exception, their base, which would otherwise catch them first.
QString asyncErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const QuillfenException& failure) {
        return failure.toString();
    } catch (const PlainException& failure) {
        return failure.toString();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
