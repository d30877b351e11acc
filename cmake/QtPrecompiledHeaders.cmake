# Precompiled headers for the targets built on Qt.
#
# Most of the time a UI or host source file takes to compile goes into the Qt,
# QCoro and JSON headers it includes. They are compiled once per build tree
# into a precompiled header that every such target reuses:
#   use_qt_precompiled_headers(<target>)        libraries and programs
#   use_qt_precompiled_headers(<target> TESTS)  GoogleTest executables (adds gtest.h)
# Every library made by add_brevantis_qml_module and every test area made by
# add_test_areas(... PRECOMPILED_HEADERS_FROM qt_test_precompiled_headers ...) already does.
#
# The compiler takes a precompiled header only where the flags match those it
# was made with: the same build type, sanitizer and -fPIC (every Qt target of
# one tree has them), and every macro defined on the donor's command line
# defined the same way. The donors therefore link the Qt modules the
# application library links and nothing with per-directory definitions (such
# as Qt6::Test); a target they do not fit gets an "invalid-pch" warning and
# compiles from the headers, correctly but without the saving.
#
# Source files still include what they use: a build configured with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON compiles them without it.

set(qt_precompiled_headers
  <algorithm> <functional> <memory> <optional> <string> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDebug> <QEventLoop> <QFuture> <QHash> <QList> <QMap>
  <QMetaType> <QObject> <QPointer> <QSet> <QString> <QStringList> <QTimer> <QUrl> <QVariant>
  <QtConcurrentRun> <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest> <QtQml/qqmlregistration.h>
  <QCoro/QCoroTask> <QCoro/QCoroFuture> <nlohmann/json.hpp>)

set(qt_precompiled_headers_libraries Qt6::Core Qt6::Concurrent Qt6::Network Qt6::Qml Qt6::Quick Qt6::QuickControls2
    QCoro6::Core QCoro6::Network nlohmann_json::nlohmann_json)
add_precompiled_headers_donor(qt_precompiled_headers LINK ${qt_precompiled_headers_libraries}
                              HEADERS ${qt_precompiled_headers})
add_precompiled_headers_donor(qt_test_precompiled_headers LINK ${qt_precompiled_headers_libraries} GTest::gtest
                              HEADERS ${qt_precompiled_headers} <gtest/gtest.h>)

function(use_qt_precompiled_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 PCH "TESTS" "" "")
  if(PCH_TESTS)
    target_precompile_headers(${target} REUSE_FROM qt_test_precompiled_headers)
  else()
    target_precompile_headers(${target} REUSE_FROM qt_precompiled_headers)
  endif()
endfunction()
