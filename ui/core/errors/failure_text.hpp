#pragma once
// The text a caught failure shows: the message of this system's own
// exceptions, what() of any other standard one, "Unknown error" otherwise.
//   catch (...) { banner = asyncErrorText(std::current_exception()); }

#include <QString>
#include <exception>

QString asyncErrorText(std::exception_ptr error);
