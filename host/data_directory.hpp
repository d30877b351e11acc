#pragma once
// The document store's root is the working directory, so the host makes the
// user's data directory (XDG, private to the user) the working directory
// before the application starts: conversations land there, whatever
// directory the program was started from. Gives its path; throws
// PlainException when it cannot be made or entered.

#include <QString>

QString enterDataDirectory();
