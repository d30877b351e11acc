#pragma once
// Search settings under which NativeCoreLib finds the real native core of
// this build.

#include <QFileInfo>

#include "bridge/native_library.hpp"

inline LibrarySearch realNativeCoreSearch() {
    return LibrarySearch{QFileInfo(QStringLiteral(QUILLFEN_NATIVE_LIBRARY)).path(), QString()};
}
